#pragma once

// The keys of a form file, listed once: the reader and the writer both go by these tables,
// in their order, and a test holds formfile.h's comment and README.md's form-file section
// to them. To add a key, add its row here (docs/DEVELOPING.md, "Form files").

#include "form.h"

#include <QLatin1StringView>

#include <climits>
#include <iterator>
#include <variant>

namespace tarvel {

// The page styles as the file names them, in the order of pageStyleTexts.
inline constexpr QLatin1StringView pageStyleNames[] = {QLatin1StringView("classic"),
                                                       QLatin1StringView("modern")};
static_assert(std::size(pageStyleNames) == std::size(pageStyleTexts));

enum class KeyType
{
    Text,      // a single-line string without control characters
    TextList,  // an array of such strings
    Bound,     // a number, or such a string (a date)
    Whole,     // a whole number from `smallest` to `largest`
    Flag,      // false or true, or 0 or 1
    PageStyle, // one of pageStyleNames
    Elements,  // the array of element objects
    Settings,  // the settings object
    Texts,     // an object from a page text's key (pagetexts.h) to a non-empty Text
};

enum class Presence
{
    Required,
    Optional, // absent takes the field's default; always written
    // absent takes the field's default, which is not written: a form without the setting
    // keeps its bytes
    OptionalNonDefault,
};

// The record a record's nested fields sit in: an element's kind settings, held apart
// (FormElement::own), and none for the others.
struct NoNested
{
};
template <typename Record> struct NestedOf
{
    using type = NoNested;
};
template <> struct NestedOf<FormElement>
{
    using type = KindSettings;
    static KindSettings &edit(FormElement &element) { return element.editOwn(); }
    static const KindSettings &read(const FormElement &element) { return element.own(); }
};

// One key of an object, and the field of the record it reads into and is written from.
template <typename Record> struct FormFileKey
{
    using Nested = typename NestedOf<Record>::type;
    using Field = std::variant<std::monostate, QString Record::*, bool Record::*, int Record::*,
                               ElementKind Record::*, DataType Record::*, QStringList Record::*,
                               Bound Record::*, QMap<QString, QString> Record::*,
                               QString Nested::*, int Nested::*, QStringList Nested::*,
                               Bound Nested::*>;
    QLatin1StringView name;
    KeyType type;
    Presence presence;
    Field field = {};
    qint64 smallest = 0;
    qint64 largest = 0;
};

// The top level, an element's object and the settings object, each key in written order.
inline constexpr FormFileKey<Form> topKeys[] = {
    {QLatin1StringView("formName"), KeyType::Text, Presence::Required, &Form::formName},
    {QLatin1StringView("elements"), KeyType::Elements, Presence::Required},
    {QLatin1StringView("settings"), KeyType::Settings, Presence::Optional},
};

inline constexpr FormFileKey<FormElement> elementKeys[] = {
    {QLatin1StringView("caption"), KeyType::Text, Presence::Required, &FormElement::caption},
    // Stored as the tag-name input leaves it (normalizeTagName).
    {QLatin1StringView("tagName"), KeyType::Text, Presence::Required, &FormElement::tagName},
    // Numbers past the catalogues stay representable (formelement.h).
    {QLatin1StringView("kind"), KeyType::Whole, Presence::Required, &FormElement::kind, 0, 255},
    {QLatin1StringView("dataType"), KeyType::Whole, Presence::Required, &FormElement::dataType,
     0, 255},
    {QLatin1StringView("defaultValue"), KeyType::Text, Presence::Optional,
     &FormElement::defaultValue},
    {QLatin1StringView("required"), KeyType::Flag, Presence::Required, &FormElement::required},
    {QLatin1StringView("maxLength"), KeyType::Whole, Presence::OptionalNonDefault,
     &FormElement::maxLength, 1, largestMaxLength},
    // Which kind and data type each of these applies to is the model's rule
    // (elementSettingProblems); the file only holds them.
    {QLatin1StringView("options"), KeyType::TextList, Presence::OptionalNonDefault,
     &KindSettings::options},
    {QLatin1StringView("min"), KeyType::Bound, Presence::OptionalNonDefault,
     &KindSettings::minimum},
    {QLatin1StringView("max"), KeyType::Bound, Presence::OptionalNonDefault,
     &KindSettings::maximum},
    {QLatin1StringView("accept"), KeyType::TextList, Presence::OptionalNonDefault,
     &KindSettings::accept},
    {QLatin1StringView("maxSize"), KeyType::Whole, Presence::OptionalNonDefault,
     &KindSettings::maxSize, 1, INT_MAX},
    {QLatin1StringView("legend"), KeyType::Text, Presence::OptionalNonDefault,
     &KindSettings::legend},
};

// Every settings key may be absent and then takes the settings file's default
// (PageSettings{}). -1 in a list index is "no entry selected"; the largest is the last entry
// of the settings window's list.
inline constexpr FormFileKey<PageSettings> settingsKeys[] = {
    {QLatin1StringView("useCss"), KeyType::Flag, Presence::Optional, &PageSettings::useCss},
    {QLatin1StringView("pageColor"), KeyType::Text, Presence::Optional, &PageSettings::pageColor},
    {QLatin1StringView("fontName"), KeyType::Text, Presence::Optional, &PageSettings::fontName},
    {QLatin1StringView("fontSize"), KeyType::Whole, Presence::Optional, &PageSettings::fontSize,
     INT_MIN, INT_MAX},
    {QLatin1StringView("alignment"), KeyType::Whole, Presence::Optional,
     &PageSettings::alignment, -1, std::ssize(alignmentTexts) - 1},
    {QLatin1StringView("alertMode"), KeyType::Whole, Presence::Optional,
     &PageSettings::alertMode, -1, std::ssize(alertModeTexts) - 1},
    {QLatin1StringView("afterSubmit"), KeyType::Whole, Presence::Optional,
     &PageSettings::afterSubmit, -1, std::ssize(afterSubmitTexts) - 1},
    {QLatin1StringView("keepSubmissions"), KeyType::Flag, Presence::Optional,
     &PageSettings::keepSubmissions},
    {QLatin1StringView("submissionsDsn"), KeyType::Text, Presence::Optional,
     &PageSettings::submissionsDsn},
    {QLatin1StringView("submissionsFolder"), KeyType::Text, Presence::Optional,
     &PageSettings::submissionsFolder},
    // A style the file cannot name (none selected) is written as the default, classic.
    {QLatin1StringView("pageStyle"), KeyType::PageStyle, Presence::Optional,
     &PageSettings::pageStyle},
    // The mail to the form's owner (pagesettings.h): empty sends none, or takes the page's
    // default subject, or PHP's mail().
    {QLatin1StringView("mailTo"), KeyType::Text, Presence::Optional, &PageSettings::mailTo},
    {QLatin1StringView("mailFrom"), KeyType::Text, Presence::Optional, &PageSettings::mailFrom},
    {QLatin1StringView("mailSubject"), KeyType::Text, Presence::Optional,
     &PageSettings::mailSubject},
    {QLatin1StringView("mailVia"), KeyType::Text, Presence::Optional, &PageSettings::mailVia},
    // The inbox page's password, as its hash only; empty: no inbox.
    {QLatin1StringView("inboxPasswordHash"), KeyType::Text, Presence::Optional,
     &PageSettings::inboxPasswordHash},
    // The modern page's language (a BCP 47 tag) and the author's own texts over its
    // catalogue's.
    {QLatin1StringView("language"), KeyType::Text, Presence::OptionalNonDefault,
     &PageSettings::language},
    {QLatin1StringView("texts"), KeyType::Texts, Presence::OptionalNonDefault,
     &PageSettings::texts},
};

} // namespace tarvel
