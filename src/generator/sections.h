#pragma once

// The sections of a page script, in the order the page is written. Each appends its lines.

#include "pagetemplate.h"

#include "model/formelement.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace tarvel::page {

// The page-wide options as the sections use them.
struct PageOptions
{
    bool useCss = true;
    bool javascriptAlerts = false;   // alert mode 1; every other mode writes HTML text
    bool redirectAfterSubmit = true; // after-submit mode 0; every other mode closes the window
    std::array<QByteArrayView, pageSlotCount> pageValues; // form name, colour, font, size, ...
    Values values() const { return Values::ofPage(pageValues.data()); }
};

// The elements with their values converted to UTF-8 and escaped for every literal they
// land in, each once, kept in one buffer.
class PreparedElements
{
public:
    struct Element
    {
        ElementKind kind = ElementKind::Text;
        DataType dataType = DataType::String;
        bool required = false;
        bool hasDefault = false;
    };

    explicit PreparedElements(const ElementList &elements);

    qsizetype size() const { return qsizetype(entries.size()); }
    const Element &at(qsizetype i) const { return entries[std::size_t(i)].element; }
    // The placeholder values of element i.
    Values values(qsizetype i) const
    {
        return Values::ofElement(bytes.constData(), entries[std::size_t(i)].spans.data());
    }
    // The bytes all the values take, for sizing the page buffer.
    qsizetype valueBytes() const { return bytes.size(); }

private:
    using Span = ValueSpan;
    struct Entry
    {
        Element element;
        std::array<Span, elementSlotCount> spans; // from Slot::Tag on
    };
    Span store(const QByteArray &value);
    // An escaped form of a value stored at `original`: escaping only ever lengthens a value,
    // so one of the same length is the value itself and is not stored again.
    Span storeEscaped(const QByteArray &escaped, const Span &original);

    QByteArray bytes;
    std::vector<Entry> entries;
};

void writeSetupBlock(Writer &out, const PageOptions &options);
void writePageHead(Writer &out, const PageOptions &options);
void writeBodyOpening(Writer &out, const PageOptions &options);
void writeScriptOpening(Writer &out);
void writeSubmissionChecks(Writer &out, const PreparedElements &elements);
void writeSuccessSection(Writer &out, const PreparedElements &elements, const PageOptions &options);
void writeFailureSection(Writer &out, const PageOptions &options);
void writeDefaultValues(Writer &out, const PreparedElements &elements);
void writeFormMarkup(Writer &out, const PreparedElements &elements, const PageOptions &options);

} // namespace tarvel::page
