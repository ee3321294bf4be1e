#include "generator.h"

#include "escape.h"
#include "sections.h"
#include "weblinks.h"

#include <iterator>

namespace tarvel {

namespace {

// Empty when no alignment is selected.
QByteArray alignmentText(int alignment)
{
    if (alignment < 0 || alignment >= int(std::size(alignmentTexts)))
        return {};
    return alignmentTexts[alignment].toUtf8();
}

// A generous guess of the page size: the fixed lines, the lines of a typical element, and
// every value written a few times over.
qsizetype estimatedPageBytes(const page::PreparedElements &elements)
{
    return 4096 + elements.size() * 1000 + elements.valueBytes() * 3;
}

} // namespace

QStringList PageScript::lines() const
{
    QStringList result = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

PageScript generatePage(const Form &form)
{
    const QString &formName = form.formName;
    const ElementList &elements = form.elements;
    const PageSettings &settings = form.settings;
    using page::Slot;

    PageScript script;
    script.alertModeDefaulted = settings.alertMode != 0 && settings.alertMode != 1;

    // The page values, each converted and escaped once; the views below point into them.
    const QByteArray formNamePhp = escape::phpDoubleQuoted(formName.toUtf8());
    const QByteArray colorPhp = escape::phpDoubleQuoted(settings.pageColor.toUtf8());
    const QByteArray fontPhp = escape::phpDoubleQuoted(settings.fontName.toUtf8());
    const QByteArray size = QByteArray::number(settings.fontSize);
    const QByteArray align = alignmentText(settings.alignment);
    const QByteArray productPage = QStringView(weblinks::productPage).toUtf8();

    page::PageOptions options;
    options.useCss = settings.useCss;
    options.javascriptAlerts = settings.alertMode == 1;
    options.redirectAfterSubmit = settings.afterSubmit == 0;
    auto &values = options.pageValues;
    values[std::size_t(Slot::FormNamePhp)] = formNamePhp;
    values[std::size_t(Slot::ColorPhp)] = colorPhp;
    values[std::size_t(Slot::FontPhp)] = fontPhp;
    values[std::size_t(Slot::Size)] = size;
    values[std::size_t(Slot::Align)] = align;
    values[std::size_t(Slot::ProductPage)] = productPage;

    const page::PreparedElements prepared(elements);
    page::Writer out(script.text, estimatedPageBytes(prepared));
    page::writeSetupBlock(out, options);
    page::writePageHead(out, options);
    page::writeBodyOpening(out, options);
    page::writeScriptOpening(out);
    page::writeSubmissionChecks(out, prepared);
    page::writeSuccessSection(out, prepared, options);
    page::writeFailureSection(out, options);
    page::writeDefaultValues(out, prepared);
    page::writeFormMarkup(out, prepared, options);
    out.finish();
    script.lineCount = out.lineCount();
    return script;
}

} // namespace tarvel
