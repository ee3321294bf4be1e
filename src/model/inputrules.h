#pragma once

#include <QString>

namespace tarvel {

// The tag name as the tag-name input leaves it once typing settles: a to z upper-cased,
// A to Z and 0 to 9 kept, a blank or underscore turned into "_", anything else dropped.
QString normaliseTagName(const QString &text);

// What picking a kind does to the data type list: the entry it selects (-1 for none)
// and whether the list stays enabled.
struct DataTypeCoupling
{
    int dataType = -1;
    bool enabled = true;
    friend bool operator==(const DataTypeCoupling &, const DataTypeCoupling &) = default;
};
DataTypeCoupling couplingForKind(int kind);

// The input check ("kontrola" is Czech for check). Kind and data type are list positions,
// -1 when nothing is selected. Returns an empty text when the inputs may be taken, else
// one line per failure, separated by "\n".
QString kontrola(const QString &caption, const QString &tagName, int kind, int dataType);

} // namespace tarvel
