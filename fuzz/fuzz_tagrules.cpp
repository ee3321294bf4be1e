// The input rules on any text: the tag-name normalisation settles in one pass and leaves only
// A-Z, 0-9 and _, and the input check names a line break exactly where there is one.

#include "model/inputrules.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", what, text.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvel;
    // Raw UTF-16 units (unpaired surrogates included), split into three texts at U+0001.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const QStringList parts = text.split(QChar(1));
    const QString caption = parts.value(0);
    const QString tagName = parts.value(1);
    const QString defaultValue = parts.value(2);

    const QString settled = normalizeTagName(tagName);
    if (normalizeTagName(settled) != settled)
        fail("normalising twice changes the tag name", tagName);
    if (settled.size() > tagName.size())
        fail("the tag name grew", tagName);
    for (const QChar c : settled) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            fail("the tag name keeps a character it may not", tagName);
    }

    const int kind = size > 0 ? int(data[0]) - 1 : -1;
    const int dataType = size > 1 ? int(data[1]) - 1 : -1;
    (void)couplingForKind(kind);
    const QString message = checkElement(caption, tagName, kind, dataType, defaultValue);
    const struct
    {
        const QString &text;
        const char16_t *line;
    } fields[] = {
        {caption, u"Name of form imput box must not hold a line break !"},
        {tagName, u"Form tag name must not hold a line break !"},
        {defaultValue, u"Default value must not hold a line break !"},
    };
    for (const auto &field : fields) {
        const bool reported = message.split(u'\n').contains(QStringView(field.line));
        const bool expected = !field.text.isEmpty() && hasLineBreak(field.text);
        if (reported != expected)
            fail("the input check misreports a line break", field.text);
    }
    // The same text as a form name.
    const bool refusedName =
        checkPreconditions(caption, {FormElement()}) == u"Form name must not hold a line break !";
    if (refusedName != (!caption.isEmpty() && hasLineBreak(caption)))
        fail("the form name check misreports a line break", caption);
    return 0;
}
