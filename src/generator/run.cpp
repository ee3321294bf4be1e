#include "run.h"

#include "generator.h"

#include <QCoreApplication>

namespace tarvel {

QString checkPreconditions(const QString &formName, const ElementList &elements)
{
    if (elements.isEmpty() || formName.isEmpty())
        return QStringLiteral("Form name or form elements are not filled out !");
    return {};
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString findCompanionScript(const QString &)
{
    return {};
}

RunResult runGeneration(const QString &, const ElementList &, const PageSettings &,
                        const QString &, const QString &)
{
    return {};
}

} // namespace tarvel
