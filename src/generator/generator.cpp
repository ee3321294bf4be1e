#include "generator.h"

namespace tarvel {

QStringList PageScript::lines() const
{
    QStringList result = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

PageScript generatePage(const QString &, const ElementList &, const PageSettings &)
{
    return {};
}

} // namespace tarvel
