/*
 * Decides which author input may be kept and words the refusals. The check functions answer with a
 * text or a list that is empty when nothing is wrong, and the functions keep no state between
 * calls. The text checks share unitsToCheck, which skips the harmless start of a text.
 * settingsTakenBy is the one table of which kind takes which settings: elementSettingProblems
 * reports settings outside it and withSettingsTaken drops them, so the two agree as long as both
 * read it.
 */
#include "inputrules.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// The messages' translation context: the windows install a catalogue, the command line
// does not and stays English.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(tarvel::InputRules)
};

} // namespace

QString normalizeTagName(const QString &text)
{
    // The characters the loop below would keep unchanged. A text made only of these, the empty one
    // included, is already in its final form.
    const auto settled = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    if (std::all_of(text.begin(), text.end(), settled))
        return text; // shared, not copied
    // "e-mail 2" becomes "EMAIL_2": the hyphen is dropped and the blank turns into an underscore.
    // Only a to z are upper-cased; an accented letter is dropped, not replaced by its base letter.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            result += QChar(u - u'a' + u'A');
        else if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            result += c;
        else if (u == u' ' || u == u'_')
            result += u'_';
    }
    return result;
}

DataTypeCoupling couplingForKind(int kindPosition)
{
    // The range is checked before the cast because ElementKind has eight bits: position 256 would
    // wrap to 0 and pass as Text. The default coupling names no data type and leaves the list
    // enabled.
    if (kindPosition < 0 || kindPosition >= int(std::size(elementKindCatalogue)))
        return {};
    const ElementKindEntry *entry = catalogueEntry(ElementKind(kindPosition));
    return entry ? entry->coupling : DataTypeCoupling{};
}

namespace {

// The units past the leading run of eight-unit blocks that hold neither a line break nor a
// control character, taken eight at a time: below 0x20, DEL to U+009F, U+2028 and U+2029
// start the units that the character checks look at one by one. Almost every text is such a
// run, and its last few units.
QStringView unitsToCheck(QStringView text)
{
    using Units = std::uint16_t __attribute__((vector_size(16)));
    // i moves on by whole clean blocks only. A clean text of 20 units returns its last 4; a hit in
    // the first block, or a text shorter than 8 units, returns the whole text.
    qsizetype i = 0;
    for (; text.size() - i >= 8; i += 8) {
        Units v;
        // Copied rather than read through a cast pointer, since a view may start at an address
        // that is not aligned for a vector.
        std::memcpy(&v, text.utf16() + i, sizeof v);
        // The subtraction wraps in 16 bits, so one comparison covers 0x7F to 0x9F: 'A' gives 0x41
        // - 0x7F = 0xFFC2, well above 0x20. Setting the lowest bit makes U+2028 equal U+2029. A
        // tab counts as a hit too, which only ends the skipping; the callers decide what is
        // refused.
        const auto hit =
            (v < 0x20) | (v - std::uint16_t(0x7F) <= 0x20) | ((v | 1) == std::uint16_t(0x2029));
        // A lane that matched is all ones and the others are zero, so the two 64-bit halves
        // together tell whether any of the eight units matched.
        std::uint64_t lanes[2];
        std::memcpy(lanes, &hit, sizeof lanes);
        if (lanes[0] | lanes[1])
            break;
    }
    return text.sliced(i);
}

} // namespace

bool hasLineBreak(QStringView text)
{
    for (const QChar c : unitsToCheck(text)) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return true;
        default:
            break;
        }
    }
    return false;
}

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : unitsToCheck(text)) {
        const char16_t u = c.unicode();
        // Line breaks are left out here because hasLineBreak reports them, which lets callers give
        // each its own message. A new exclusion or addition must also fit the ranges that
        // unitsToCheck stops at, or it would be skipped unseen.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F ||
            (u >= 0x80 && u <= 0x9F && u != 0x0085))
            return true;
    }
    return false;
}

QString checkElement(const QString &caption, const QString &tagName, int kind, int dataType,
                     const QString &defaultValue)
{
    QString message;
    // Joins the failures with a line feed between them and none at the end. Each field adds one
    // line at most, as its checks are chained with else, while different fields add up: an empty
    // caption with kind -1 gives two lines.
    const auto fail = [&message](QStringView line) {
        if (!message.isEmpty())
            message += u'\n';
        message += line;
    };
    if (caption.isEmpty())
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box is not complete !"));
    else if (hasLineBreak(caption))
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box must not hold a line break !"));
    else if (hasControlCharacter(caption))
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box must not hold a control character !"));
    if (tagName.isEmpty())
        fail(Messages::tr("Form tag name is not filled out !"));
    else if (hasLineBreak(tagName))
        fail(Messages::tr("Form tag name must not hold a line break !"));
    else if (hasControlCharacter(tagName))
        fail(Messages::tr("Form tag name must not hold a control character !"));
    if (kind < 0)
        fail(Messages::tr("Form element is not filled out !"));
    if (dataType < 0)
        fail(Messages::tr("Data type variety is not filled out !"));
    if (hasLineBreak(defaultValue))
        fail(Messages::tr("Default value must not hold a line break !"));
    else if (hasControlCharacter(defaultValue))
        fail(Messages::tr("Default value must not hold a control character !"));
    return message;
}

bool isDate(QStringView text)
{
    // The length is compared first, so the fixed positions read here and below exist.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    // Compared with '0' to '9' directly, since QChar::isDigit would also accept the digits of
    // other scripts.
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    // The shape alone lets 2025-02-29 through; the calendar check refuses it.
    return QDate::fromString(text.toString(), Qt::ISODate).isValid();
}

// The comparison is exact, so ".PDF" or "pdf" finds nothing. The result points into a constexpr
// table and stays valid for the whole run.
const UploadType *uploadTypeOf(QStringView extension)
{
    for (const UploadType &type : uploadTypes)
        if (type.extension == extension)
            return &type;
    return nullptr;
}

namespace {

// Whether a bound fits the element: a number for an Integer (whole) or Float text line, a
// date for a Date element.
QString boundProblem(const FormElement &element, const Bound &bound, QLatin1StringView key)
{
    const QString name = u'"' + key + u'"';
    // A date has to come as a string, so a bound that was a JSON number is refused before its text
    // is looked at.
    if (element.kind == ElementKind::Date)
        return !bound.isNumber && isDate(bound.text) ? QString()
                                                      : Messages::tr("%1 must be a date written YYYY-MM-DD").arg(name);
    if (!bound.isNumber)
        return Messages::tr("%1 must be a number").arg(name);
    bool ok = false;
    // Only the ok flag of the conversion matters: 2.5 is refused, and so is a whole number outside
    // the 64-bit range. For Float, being a number is enough.
    if (element.dataType == DataType::Integer)
        bound.text.toLongLong(&ok);
    else
        ok = true;
    return ok ? QString() : Messages::tr("%1 must be a whole number for the Integer data type").arg(name);
}

} // namespace

QStringList elementSettingProblems(const FormElement &element)
{
    QStringList problems;
    const TakenSettings taken = settingsTakenBy(element.kind, element.dataType);
    const KindSettings &own = element.own();
    if (taken.options) {
        // The entry is dereferenced without a test because only Select and Choices take options,
        // and both have a catalogue row.
        if (own.options.isEmpty())
            problems.append(Messages::tr("a %1 element needs at least one entry in \"options\"").arg(
                catalogueEntry(element.kind)->name()));
        // indexOf gives the first place a text stands at, so a smaller index marks a repeat: in A,
        // B, A only the third entry is reported.
        for (qsizetype i = 0; i < own.options.size(); ++i) {
            const QString &option = own.options.at(i);
            if (option.isEmpty())
                problems.append(Messages::tr("\"options\" must not hold an empty text"));
            else if (own.options.indexOf(option) < i)
                problems.append(Messages::tr("\"options\" holds «%1» twice").arg(option));
        }
        if (!element.defaultValue.isEmpty() && !own.options.contains(element.defaultValue))
            problems.append(Messages::tr("the default value «%1» is not one of the options").arg(
                element.defaultValue));
    } else if (!own.options.isEmpty()) {
        problems.append(Messages::tr("\"options\" are only for a Select or Choices element"));
    }

    if (own.minimum.isSet() || own.maximum.isSet()) {
        if (!taken.bounds) {
            problems.append(Messages::tr("\"min\" and \"max\" are only for a Date element or a Text "
                                         "element of the Integer or Float data type"));
        } else {
            QString problem;
            // The chain reports one problem at most: the maximum is looked at once the minimum
            // fits, and the order only when both are set and fit. Comparing bounds of the wrong
            // form would give a meaningless answer.
            if (own.minimum.isSet() &&
                !(problem = boundProblem(element, own.minimum, "min"_L1)).isEmpty())
                problems.append(problem);
            else if (own.maximum.isSet() &&
                     !(problem = boundProblem(element, own.maximum, "max"_L1)).isEmpty())
                problems.append(problem);
            else if (own.minimum.isSet() && own.maximum.isSet()) {
                // Dates written YYYY-MM-DD compare as texts.
                const bool reversed = element.kind == ElementKind::Date
                                          ? own.minimum.text > own.maximum.text
                                          : own.minimum.text.toDouble() > own.maximum.text.toDouble();
                // Equal bounds are allowed. Numbers are converted first because as texts "9" would
                // be greater than "10".
                if (reversed)
                    problems.append(Messages::tr("\"min\" must not be greater than \"max\""));
            }
        }
    }
    if (element.kind == ElementKind::Date && !element.defaultValue.isEmpty() &&
        !isDate(element.defaultValue))
        problems.append(Messages::tr("the default value of a Date element must be a date written YYYY-MM-DD"));

    if (taken.upload) {
        if (!element.defaultValue.isEmpty())
            problems.append(Messages::tr("a File element has no default value"));
        // An unknown extension is reported as unknown each time it occurs; the duplicate message
        // is kept for known ones.
        for (qsizetype i = 0; i < own.accept.size(); ++i) {
            const QString &extension = own.accept.at(i);
            if (!uploadTypeOf(extension)) {
                QStringList known;
                for (const UploadType &type : uploadTypes)
                    known.append(type.extension.toString());
                problems.append(Messages::tr("\"accept\" holds «%1», which is not one of %2").arg(
                    extension, known.join(u", "_s)));
            } else if (own.accept.indexOf(extension) < i) {
                problems.append(Messages::tr("\"accept\" holds «%1» twice").arg(extension));
            }
        }
    } else {
        if (!own.accept.isEmpty())
            problems.append(Messages::tr("\"accept\" is only for a File element"));
        if (own.maxSize != 0)
            problems.append(Messages::tr("\"maxSize\" is only for a File element"));
    }
    if (!own.legend.isEmpty() && !taken.legend)
        problems.append(Messages::tr("\"legend\" is only for a Radio element"));
    return problems;
}

TakenSettings settingsTakenBy(ElementKind kind, DataType dataType)
{
    // Starts with nothing taken, and each case switches on what applies. With no default label, a
    // compiler can warn when a new enumerator has no case.
    TakenSettings taken;
    switch (kind) {
    case ElementKind::Text:
        taken.maxLength = true;
        taken.bounds = dataType == DataType::Integer || dataType == DataType::Float;
        break;
    case ElementKind::Password:
    case ElementKind::TextArea:
        taken.maxLength = true;
        break;
    case ElementKind::Checkbox:
        break;
    case ElementKind::Radio:
        taken.legend = true;
        break;
    case ElementKind::Select:
    case ElementKind::Choices:
        taken.options = true;
        break;
    case ElementKind::Date:
        taken.bounds = true;
        break;
    case ElementKind::File:
        taken.upload = true;
        break;
    }
    return taken; // a kind past the catalogue takes none
}

// Works on its own copy, so the caller's element stays as it was. The data type counts as well: a
// Text element changed from Integer to String loses its bounds.
FormElement withSettingsTaken(FormElement element)
{
    const TakenSettings taken = settingsTakenBy(element.kind, element.dataType);
    if (!taken.maxLength)
        element.maxLength = 0;
    // Leaves before editOwn, which would allocate a settings object for an element that holds only
    // a null pointer.
    if (element.own() == KindSettings())
        return element; // nothing to drop, and no settings of its own to make
    // Settings still shared with another element are copied by this call, so the clearing below
    // does not reach that element.
    KindSettings &own = element.editOwn();
    if (!taken.options)
        own.options.clear();
    if (!taken.bounds)
        own.minimum = own.maximum = {};
    if (!taken.upload) {
        own.accept.clear();
        own.maxSize = 0;
    }
    if (!taken.legend)
        own.legend.clear();
    return element;
}

QString checkFormName(const QString &formName)
{
    // An empty name passes here; checkPreconditions is what refuses it. The line break is tested
    // first, so a name with both faults gets that message.
    if (hasLineBreak(formName))
        return Messages::tr("Form name must not hold a line break !");
    if (hasControlCharacter(formName))
        return Messages::tr("Form name must not hold a control character !");
    return {};
}

QString checkPreconditions(const QString &formName, const ElementList &elements)
{
    if (elements.isEmpty() || formName.isEmpty())
        return Messages::tr("Form name or form elements are not filled out !");
    return checkFormName(formName);
}

} // namespace tarvel
