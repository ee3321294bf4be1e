/*
 * Turns a form into the text of a PHP page, either held in memory with its line count or passed to
 * a sink as it is written. Both ways run the same writeSections, which leaves a modern page to its
 * own generator and otherwise fills one set of options and values that the classic sections share.
 * The writer gathers the output and must be finished after the last section.
 */
#include "generator.h"

#include "modern.h"
#include "sections.h"
#include "weblinks.h"

#include <iterator>

namespace tarvel {

namespace {

// Empty when no alignment is selected.
QStringView alignmentText(int alignment)
{
    // A number past the table gives the empty view too, just as a negative one does.
    if (alignment < 0 || alignment >= int(std::size(alignmentTexts)))
        return {};
    return alignmentTexts[alignment];
}

// Writes every section of the page for a form.
qsizetype writeSections(const Form &form, page::Writer &out)
{
    const PageSettings &settings = form.settings;
    if (settings.pageStyle == modernPageStyle)
        return page::modern::writeSections(form, out);
    using page::Value;
    const QString size = QString::number(settings.fontSize);

    page::PageOptions options;
    options.useCss = settings.useCss;
    // Any mode other than 1 gives HTML messages, so a stored 2 acts as 0; alertModeDefaults
    // reports that case.
    options.javascriptAlerts = settings.alertMode == 1;
    options.redirectAfterSubmit = settings.afterSubmit == 0;
    auto &values = options.values;
    values[std::size_t(Value::FormName)] = form.formName;
    values[std::size_t(Value::Color)] = settings.pageColor;
    values[std::size_t(Value::Font)] = settings.fontName;
    values[std::size_t(Value::Size)] = size;
    values[std::size_t(Value::Align)] = alignmentText(settings.alignment);
    values[std::size_t(Value::ProductPage)] = weblinks::productPage;

    const ElementList &elements = form.elements;
    // Set before any section is written, since it decides how the writer escapes PhpMessage
    // values.
    out.setMessagesAreHtml(!options.javascriptAlerts);
    page::writeSetupBlock(out, options);
    page::writePageHead(out, options);
    page::writeBodyOpening(out, options);
    page::writeScriptOpening(out);
    page::writeSubmissionChecks(out, elements, options);
    page::writeSuccessSection(out, elements, options);
    page::writeFailureSection(out, options);
    page::writeDefaultValues(out, elements, options);
    // Comes last: its closing lines end a PHP block opened before the form, then the body and the
    // document.
    page::writeFormMarkup(out, elements, options);
    return out.lineCount();
}

} // namespace

QStringList PageScript::lines() const
{
    // Text ending in a line break splits into one empty piece too many: "a\r\nb\r\n" gives a, b
    // and an empty string, which is dropped. Empty text gives no lines.
    QStringList result = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

bool alertModeDefaults(const PageSettings &settings)
{
    // The modern page shows its messages in the page: it has no alert mode.
    return settings.pageStyle != modernPageStyle && settings.alertMode != 0 &&
           settings.alertMode != 1;
}

PageScript generatePage(const Form &form)
{
    PageScript script;
    script.alertModeDefaulted = alertModeDefaults(form.settings);
    page::Writer out;
    script.lineCount = writeSections(form, out);
    out.finish();
    script.text = out.takeText();
    return script;
}

bool writePage(const Form &form, const PageSink &sink)
{
    page::Writer out(sink);
    writeSections(form, out);
    return out.finish();
}

} // namespace tarvel
