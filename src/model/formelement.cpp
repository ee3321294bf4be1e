/*
 * Looks kinds and data types up in the constexpr catalogues and reorders and prints the element
 * list. An enumerator's number is its row index, so the catalogues must stay in enumerator order.
 * A number past the last row gives a null entry, which codeLetter turns into '?', so listLine
 * still prints a line for such an element.
 */
#include "formelement.h"

#include <QtGlobal>

#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// Row i of each catalogue describes the enumerator with the value i.
constexpr bool cataloguesInOrder()
{
    for (std::size_t i = 0; i < std::size(elementKindCatalogue); ++i)
        if (std::size_t(elementKindCatalogue[i].kind) != i)
            return false;
    for (std::size_t i = 0; i < std::size(dataTypeCatalogue); ++i)
        if (std::size_t(dataTypeCatalogue[i].dataType) != i)
            return false;
    return true;
}
// A row added out of order stops the build here; otherwise lookups would return another row's text
// and coupling.
static_assert(cataloguesInOrder());

template <typename Entry, std::size_t N>
const Entry *entryAt(const Entry (&catalogue)[N], std::size_t index)
{
    return index < N ? &catalogue[index] : nullptr;
}

template <typename Entry, std::size_t N> QStringList textsOf(const Entry (&catalogue)[N])
{
    QStringList texts;
    texts.reserve(qsizetype(N));
    for (const Entry &entry : catalogue)
        texts.append(entry.text.toString());
    return texts;
}

template <typename Entry> QChar codeOf(const Entry *entry)
{
    return entry ? entry->text.front() : u'?';
}

} // namespace

const ElementKindEntry *catalogueEntry(ElementKind kind)
{
    return entryAt(elementKindCatalogue, std::size_t(kind));
}

const DataTypeEntry *catalogueEntry(DataType dataType)
{
    return entryAt(dataTypeCatalogue, std::size_t(dataType));
}

QStringList elementKindTexts()
{
    return textsOf(elementKindCatalogue);
}

QStringList dataTypeTexts()
{
    return textsOf(dataTypeCatalogue);
}

QChar codeLetter(ElementKind kind)
{
    return codeOf(catalogueEntry(kind));
}

QChar codeLetter(DataType dataType)
{
    return codeOf(catalogueEntry(dataType));
}

// An exchange, not a rotation: moving up from position 0 in A, B, C gives C, B, A and returns 2. A
// single record is swapped with itself.
qsizetype moveUp(ElementList &elements, qsizetype position)
{
    Q_ASSERT(position >= 0 && position < elements.size());
    const qsizetype target = position == 0 ? elements.size() - 1 : position - 1;
    elements.swapItemsAt(position, target);
    return target;
}

qsizetype moveDown(ElementList &elements, qsizetype position)
{
    Q_ASSERT(position >= 0 && position < elements.size());
    const qsizetype target = position == elements.size() - 1 ? 0 : position + 1;
    elements.swapItemsAt(position, target);
    return target;
}

// A required Text element of type Integer with the caption Age gives "! - Age", a tab, then "T -
// I".
QString listLine(const FormElement &element)
{
    QString line;
    if (element.required)
        line += u"! - "_s;
    line += element.caption;
    line += u'\t';
    line += codeLetter(element.kind);
    line += u" - "_s;
    line += codeLetter(element.dataType);
    return line;
}

} // namespace tarvel
