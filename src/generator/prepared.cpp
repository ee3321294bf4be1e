/*
 * Turns the texts of each form element into UTF-8 and escaped forms once, all appended to one byte
 * buffer. The constructor fills one entry per element, whose spans, indexed by slot, give offset
 * and length in that buffer.
 */
#include "escape.h"
#include "sections.h"

namespace tarvel::page {

PreparedElements::PreparedElements(const ElementList &elements)
{
    entries.resize(std::size_t(elements.size()));
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &source = elements[i];
        Entry &entry = entries[std::size_t(i)];
        entry.element = {source.kind, source.dataType, source.required,
                         !source.defaultValue.isEmpty()};
        auto span = [&entry](Slot slot) -> Span & {
            return entry.spans[std::size_t(slot) - firstElementSlot];
        };

        span(Slot::Tag) = store(source.tagName.toUtf8());
        // EchoTag is written around the tag and needs no bytes of its own.

        const QByteArray caption = source.caption.toUtf8();
        const Span captionAsTyped = span(Slot::Caption) = store(caption);
        span(Slot::CaptionPhp) = storeEscaped(escape::phpDoubleQuoted(caption), captionAsTyped);
        span(Slot::CaptionComment) = storeEscaped(escape::phpLineComment(caption), captionAsTyped);

        const QByteArray defaultValue = source.defaultValue.toUtf8();
        // The plain default has no slot; its span is only the base that the four escaped forms
        // below share when escaping leaves them the same length.
        const Span defaultAsTyped = store(defaultValue);
        span(Slot::DefaultPhp) =
            storeEscaped(escape::phpDoubleQuoted(defaultValue), defaultAsTyped);
        span(Slot::DefaultSingle) =
            storeEscaped(escape::phpSingleQuoted(defaultValue), defaultAsTyped);
        span(Slot::DefaultHtml) = storeEscaped(escape::htmlAttribute(defaultValue), defaultAsTyped);
        span(Slot::DefaultOperand) =
            storeEscaped(escape::valueCheckOperand(defaultValue), defaultAsTyped);
    }
}

PreparedElements::Span PreparedElements::store(const QByteArray &value)
{
    // The offset must be taken before the append: with 10 bytes held, a 4-byte value gets {10, 4}.
    // Offsets stay valid when the buffer grows.
    const Span span{bytes.size(), value.size()};
    bytes.append(value);
    return span;
}

PreparedElements::Span PreparedElements::storeEscaped(const QByteArray &escaped,
                                                      const Span &original)
{
    // Only lengths are compared, so this relies on an escape that alters a text also changing its
    // length.
    return escaped.size() == original.length ? original : store(escaped);
}

} // namespace tarvel::page
