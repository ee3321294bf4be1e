// The page generator on any form: a form file when the bytes read as one, else a form made
// from the bytes directly (any texts, kinds, data types and settings). The page written in
// chunks is the page built whole; and where the page shows its messages as HTML, no text
// of the author's opens PHP: the page holds exactly as many <? as the page of the same
// form with every < in its captions, form name, colour and font taken out. A form that
// passes the input check has exactly as many lines as the same form with one-letter texts.

#include "document/formfile.h"
#include "generator/generator.h"
#include "model/inputrules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tarvel;
using namespace Qt::StringLiterals;

namespace {

QString text(FuzzedDataProvider &data)
{
    const std::string bytes = data.ConsumeRandomLengthString(64);
    if (data.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Raw UTF-16 units, unpaired surrogates and all.
    QString units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += QChar(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    return units;
}

Form formFrom(FuzzedDataProvider &data)
{
    Form form;
    form.formName = text(data);
    form.settings.useCss = data.ConsumeBool();
    form.settings.pageColor = text(data);
    form.settings.fontName = text(data);
    form.settings.fontSize = data.ConsumeIntegral<int>();
    form.settings.alignment = data.ConsumeIntegralInRange(-2, 4);
    form.settings.alertMode = data.ConsumeIntegralInRange(-2, 3);
    form.settings.afterSubmit = data.ConsumeIntegralInRange(-2, 3);
    const int count = data.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        FormElement element;
        element.caption = text(data);
        element.tagName = text(data);
        if (data.ConsumeBool())
            element.tagName = normalizeTagName(element.tagName);
        element.defaultValue = data.ConsumeBool() ? text(data) : QString();
        element.kind = ElementKind(data.ConsumeIntegral<std::uint8_t>() % 7);
        element.dataType = DataType(data.ConsumeIntegral<std::uint8_t>() % 10);
        element.required = data.ConsumeBool();
        form.elements.append(element);
    }
    return form;
}

[[noreturn]] void fail(const char *what, const Form &form)
{
    std::fprintf(stderr, "%s\n%s\n", what, writeFormFile(form).constData());
    std::abort();
}

QString withoutOpening(QString text)
{
    return text.replace(u'<', u'(');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const FormFileReading reading =
        readFormFile(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    FuzzedDataProvider data(bytes, size);
    const Form form = reading.ok() ? reading.form : formFrom(data);

    const PageScript page = generatePage(form);
    QByteArray written;
    const bool whole = writePage(form, [&written](QByteArrayView chunk) {
        written += chunk;
        return true;
    });
    if (!whole || written != page.text)
        fail("the page written in chunks differs from the page built whole", form);

    if (form.settings.alertMode != 1) {
        Form guarded = form;
        guarded.formName = withoutOpening(form.formName);
        guarded.settings.pageColor = withoutOpening(form.settings.pageColor);
        guarded.settings.fontName = withoutOpening(form.settings.fontName);
        for (FormElement &element : guarded.elements)
            element.caption = withoutOpening(element.caption);
        if (page.text.count("<?") != generatePage(guarded).text.count("<?"))
            fail("a text of the author's opens PHP", form);
    }

    if (checkForm(form).isEmpty() && !hasLineBreak(form.settings.pageColor) &&
        !hasLineBreak(form.settings.fontName)) {
        bool normalised = true;
        Form plain = form;
        plain.formName = u"F"_s;
        plain.settings.pageColor = u"c"_s;
        plain.settings.fontName = u"f"_s;
        for (FormElement &element : plain.elements) {
            normalised = normalised && normalizeTagName(element.tagName) == element.tagName;
            element.caption = u"c"_s;
            if (!element.defaultValue.isEmpty())
                element.defaultValue = u"d"_s;
        }
        if (normalised && (generatePage(plain).lineCount != page.lineCount ||
                           page.text.count("\r\n") != page.lineCount))
            fail("a text of the author's adds or removes a line of the page", form);
    }
    return 0;
}
