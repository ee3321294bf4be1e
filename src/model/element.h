#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tarvel {

// One form element as the author entered it ("prvek" is Czech for element).
struct Tprvek
{
    QString tagName;           // the input's name attribute and its $_POST key
    QString caption;           // the row's visible text and the name in error messages
    QString defaultValue;      // may be empty
    std::uint8_t kind = 0;     // index into elementKinds
    std::uint8_t dataType = 0; // index into dataTypes
    std::uint8_t required = 0; // 1 when the field has to be filled out

    friend bool operator==(const Tprvek &, const Tprvek &) = default;
};

// The ordered element list, held by value.
using ElementList = QList<Tprvek>;

// Element kind indexes of elementKinds.
enum ElementKind : std::uint8_t
{
    KindText,
    KindPassword,
    KindTextArea,
    KindCheckbox,
    KindRadio
};
// Data type indexes of dataTypes.
enum DataType : std::uint8_t
{
    TypeString,
    TypeInteger,
    TypeFloat,
    TypeWww,
    TypeEmail,
    TypePhone,
    TypeBoolean,
    TypeIp
};

// The two catalogues, in index order; each text begins with its code letter.
const QStringList &elementKinds();
const QStringList &dataTypes();

// The first character of a catalogue text, or '?' for an index outside the catalogue.
QChar codeLetter(const QStringList &catalogue, int index);

// List operations. Positions must be valid (0 <= position < size).
void appendElement(ElementList &elements, const Tprvek &element);
void replaceElement(ElementList &elements, qsizetype position, const Tprvek &element);
void removeElement(ElementList &elements, qsizetype position);
// Exchange with the previous record, or with the last one from position 0. Returns the target.
qsizetype moveUp(ElementList &elements, qsizetype position);
// Exchange with the next record, or with the first one from the last position. Returns the target.
qsizetype moveDown(ElementList &elements, qsizetype position);

// The text that stands for a record in the list box: "! - " for a required record, the
// caption, a tab, the kind's code letter, " - " and the data type's code letter.
QString listLine(const Tprvek &element);

} // namespace tarvel
