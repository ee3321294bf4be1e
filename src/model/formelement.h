#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace tarvel {

// What kind of input an element is. A form file may hold a number past the catalogue
// (9 or 255): it stays representable and generates a row without an input. Select,
// Choices, Date and File exist in the modern page style only.
enum class ElementKind : std::uint8_t
{
    Text,
    Password,
    TextArea,
    Checkbox,
    Radio,
    Select,  // a drop-down list of the options; one is picked
    Choices, // a group of check boxes over the options; any are ticked
    Date,    // a calendar date, sent and kept as YYYY-MM-DD
    File,    // the upload of one file
};

// What a submitted value is checked and converted as. Numbers past the catalogue (8 or
// 200) stay representable too and get no check.
enum class DataType : std::uint8_t
{
    String,
    Integer,
    Float,
    Www,
    Email,
    Phone,
    Boolean,
    Ip,
};

// The least or the most value an element takes: a number for the Integer and Float data
// types, a YYYY-MM-DD date for a Date element. An empty text is no bound.
struct Bound
{
    QString text;
    bool isNumber = false; // a JSON number in the form file, else a string

    bool isSet() const { return !text.isEmpty(); }
    friend bool operator==(const Bound &, const Bound &) = default;
};

// The settings of an element's own kind: a Select's or Choices' options, the bounds of a
// number or a date, a File's accepted types and size, a Radio's group caption.
struct KindSettings
{
    QStringList options = {}; // a Select's or Choices' texts, in list order
    Bound minimum = {}, maximum = {};
    QStringList accept = {}; // a File's file name extensions (".pdf"); none takes any file
    // A File's largest size in bytes; 0 gives defaultMaxUploadSize.
    int maxSize = 0;
    QString legend = {}; // a Radio's caption of its group; the group's first radio with one gives it

    friend bool operator==(const KindSettings &, const KindSettings &) = default;
};

// An element's kind settings, held apart and shared by copies until one is changed. Most
// elements have none and hold a null pointer only: at 100,000 elements the settings held
// in place took 14 MB.
class OwnSettings
{
public:
    const KindSettings &get() const { return d ? *d : none(); }
    KindSettings &edit()
    {
        if (!d)
            d = std::make_shared<KindSettings>();
        else if (d.use_count() > 1)
            d = std::make_shared<KindSettings>(*d);
        return *d;
    }
    friend bool operator==(const OwnSettings &a, const OwnSettings &b)
    {
        return a.d == b.d || a.get() == b.get();
    }

private:
    static const KindSettings &none()
    {
        static const KindSettings empty;
        return empty;
    }
    std::shared_ptr<KindSettings> d;
};

// One form element as the author entered it.
struct FormElement
{
    QString tagName;      // the input's name attribute and its $_POST key
    QString caption;      // the row's visible text and the name in error messages
    QString defaultValue; // may be empty
    ElementKind kind = ElementKind::Text;
    DataType dataType = DataType::String;
    bool required = false; // the field has to be filled out
    // The most characters the field takes (modern pages); 0 gives the kind's default:
    // defaultMaxLength below.
    int maxLength = 0;
    OwnSettings settings = {};

    // The settings of its kind, to read; to change (a copy's are its own from then on).
    const KindSettings &own() const { return settings.get(); }
    KindSettings &editOwn() { return settings.edit(); }

    friend bool operator==(const FormElement &, const FormElement &) = default;
};

// The field lengths a modern page allows when an element sets none, and the most an
// element may set.
inline constexpr int defaultLineMaxLength = 1000;
inline constexpr int defaultTextAreaMaxLength = 20000;
inline constexpr int largestMaxLength = 1000000;
// The largest upload a File element takes when it sets none.
inline constexpr int defaultMaxUploadSize = 5 * 1024 * 1024;
inline int effectiveMaxLength(const FormElement &element)
{
    if (element.maxLength > 0)
        return element.maxLength;
    return element.kind == ElementKind::TextArea ? defaultTextAreaMaxLength : defaultLineMaxLength;
}

// The ordered element list, held by value.
using ElementList = QList<FormElement>;

// What picking a kind does to the data type list: the type it selects (none: the list is
// cleared) and whether the list stays enabled.
struct DataTypeCoupling
{
    std::optional<DataType> dataType;
    bool enabled = true;
    friend bool operator==(const DataTypeCoupling &, const DataTypeCoupling &) = default;
};

// The catalogues: one row per kind and per data type, in list order. Each text begins with
// the code letter that stands for it in the element list. A kind the classic page style
// has no markup for is the modern style's only.
struct ElementKindEntry
{
    ElementKind kind;
    QStringView text;
    DataTypeCoupling coupling;
    bool modernOnly = false;
    // The kind's name in messages: the list text after its code letter ("Select").
    constexpr QStringView name() const { return text.sliced(4); }
};
struct DataTypeEntry
{
    DataType dataType;
    QStringView text;
};

inline constexpr ElementKindEntry elementKindCatalogue[] = {
    {ElementKind::Text, u"T - Text", {std::nullopt, true}},
    {ElementKind::Password, u"P - Password", {DataType::String, false}},
    {ElementKind::TextArea, u"A - TextArea", {DataType::String, false}},
    {ElementKind::Checkbox, u"C - Checkbox", {DataType::Boolean, false}},
    {ElementKind::Radio, u"R - Radio", {DataType::Boolean, false}},
    {ElementKind::Select, u"S - Select", {DataType::String, false}, true},
    {ElementKind::Choices, u"M - Choices", {DataType::String, false}, true},
    {ElementKind::Date, u"D - Date", {DataType::String, false}, true},
    {ElementKind::File, u"F - File", {DataType::String, false}, true},
};
// "IP adress": kept on purpose, as the list has always said it; do not correct
inline constexpr DataTypeEntry dataTypeCatalogue[] = {
    {DataType::String, u"S - String (Text)"}, {DataType::Integer, u"I - Integer number"},
    {DataType::Float, u"F - Float number"},   {DataType::Www, u"W - WWW - Url location"},
    {DataType::Email, u"E - E-mail"},         {DataType::Phone, u"P - Phone number"},
    {DataType::Boolean, u"B - Boolean"},      {DataType::Ip, u"A - IP adress"},
};

// The catalogue's entry for a kind or data type, or nothing for a number past it.
const ElementKindEntry *catalogueEntry(ElementKind kind);
const DataTypeEntry *catalogueEntry(DataType dataType);

// The catalogue texts in list order, for the drop-down lists.
QStringList elementKindTexts();
QStringList dataTypeTexts();

// The code letter of a kind or data type, or '?' for a number past the catalogue.
QChar codeLetter(ElementKind kind);
QChar codeLetter(DataType dataType);

// List operations. Positions must be valid (0 <= position < size).
// Exchange with the previous record, or with the last one from position 0. Returns the target.
qsizetype moveUp(ElementList &elements, qsizetype position);
// Exchange with the next record, or with the first one from the last position. Returns the target.
qsizetype moveDown(ElementList &elements, qsizetype position);

// The text that stands for a record in the element list: "! - " for a required record, the
// caption, a tab, the kind's code letter, " - " and the data type's code letter.
QString listLine(const FormElement &element);

} // namespace tarvel
