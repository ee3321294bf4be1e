/*
 * Holds the lists of element kinds and data types, the edits on an element list, and the text line
 * that shows an element. An element stores its kind and type as indexes into the two lists, and
 * listLine turns them into letters through codeLetter.
 */
#include "element.h"

#include <QtGlobal>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarvel {

// The order is part of the meaning: an element's kind is a position here, and the first character
// of each text is its code letter.
const QStringList &elementKinds()
{
    static const QStringList kinds{u"T - Text"_s, u"P - Password"_s, u"A - TextArea"_s,
                                   u"C - Checkbox"_s, u"R - Radio"_s};
    return kinds;
}

const QStringList &dataTypes()
{
    static const QStringList types{u"S - String (Text)"_s, u"I - Integer number"_s,
                                   u"F - Float number"_s,  u"W - WWW - Url location"_s,
                                   u"E - E-mail"_s,        u"P - Phone number"_s,
                                   u"B - Boolean"_s,       u"A - IP adress"_s};
    return types;
}

// An index outside the list gives "?" instead of failing; index 1 of the kinds gives "P".
QChar codeLetter(const QStringList &catalogue, int index)
{
    if (index < 0 || index >= catalogue.size())
        return u'?';
    return catalogue.at(index).at(0);
}

void appendElement(ElementList &elements, const Tprvek &element)
{
    elements.append(element);
}

void replaceElement(ElementList &elements, qsizetype position, const Tprvek &element)
{
    // Q_ASSERT is compiled out of release builds by default, so callers must pass a valid
    // position.
    Q_ASSERT(position >= 0 && position < elements.size());
    elements[position] = element;
}

void removeElement(ElementList &elements, qsizetype position)
{
    Q_ASSERT(position >= 0 && position < elements.size());
    elements.removeAt(position);
}

// Swaps two elements and returns the new position. From the top it swaps with the last, so a, b, c
// becomes c, b, a and 2 is returned; the others do not shift.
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

// A required text field of string type captioned Name gives "! - Name", a tab, then "T - S".
QString listLine(const Tprvek &element)
{
    QString line;
    if (element.required == 1)
        line += u"! - "_s;
    line += element.caption;
    line += u'\t';
    line += codeLetter(elementKinds(), element.kind);
    line += u" - "_s;
    line += codeLetter(dataTypes(), element.dataType);
    return line;
}

} // namespace tarvel
