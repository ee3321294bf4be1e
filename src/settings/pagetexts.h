#pragma once

// The texts a modern page shows its visitors, in the page's language: a built-in catalogue
// per language, and the author's own texts over it (PageSettings::texts). The page is
// generated for one language; the classic page keeps its own English texts.

#include "pagesettings.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <iterator>
#include <optional>

namespace tarvel {

// Every text of the modern page, in the order of pageTextKeys. The numbers are positions in
// the catalogues, not stored anywhere: the form file names a text by its key.
enum class PageText : std::uint8_t
{
    Submit,
    Cancel,
    Required,
    ErrorSummary,
    FieldError,
    ThankYou,
    Expired,
    TooLarge,
    NotSaved,
    NotSent,
    // The field errors, one per check.
    Empty,
    NotWhole,
    NotNumber,
    NotWww,
    NotEmail,
    NotPhone,
    NotIp,
    NotDefault,
    NotTicked,
    PasswordsDiffer,
    TooLong,
    NotOption,
    NotDate,
    OutOfRange,
    FileTooLarge,
    FileTooLargeForServer,
    FileType,
    ChooseFileAgain,
    // The rest of the page's texts.
    ThankYouTitle,
    ErrorTitle,
    ErrorMark,
    RefusalHeading,
    NotAccepted,
    Unavailable,
    Received,
    Yes,
    No,
    Continue,
    Confirm,
    Honeypot,
    NewSubmission,
    NotSentInMail,
    ChooseOne,
    UploadHint,
    UploadHintAny,
    // The inbox beside a page that keeps its submissions. A text with {count} may hold
    // forms for one and more, separated by |, in the order of the language's plural rule
    // (tarvel_inbox_plural in function.php).
    InboxTitle,
    InboxUnavailable,
    InboxUnreadable,
    InboxBack,
    InboxPassword,
    InboxLogIn,
    InboxLoginExpired,
    InboxLocked,
    InboxWrongPassword,
    InboxLogInFirst,
    InboxRequestExpired,
    InboxLogOut,
    InboxSubmittedColumn,
    InboxNoSuchSubmission,
    InboxAllSubmissions,
    InboxSubmittedAt,
    InboxDeleteQuestion,
    InboxDelete,
    InboxKeep,
    InboxDeleteLink,
    InboxCount,
    InboxCsv,
    InboxEmpty,
    InboxNewer,
    InboxOlder,
    InboxPages,
    InboxHashed,
    InboxJustNow,
    InboxMinutesAgo,
    InboxHoursAgo,
    InboxDaysAgo,
    InboxMonthsAgo,
    InboxYearsAgo,
};

// The placeholders a text may hold, each filled in where the text is used.
enum PagePlaceholder : std::uint8_t
{
    NoPlaceholder = 0,
    CaptionPlaceholder = 1, // {caption}: the field's caption
    MinPlaceholder = 2,     // {min}, {max}: the field's bounds
    MaxPlaceholder = 4,
    FormPlaceholder = 8, // {form}: the form's name
    // {types}: a file field's accepted extensions (and {max} its largest size), filled in as
    // the page runs
    TypesPlaceholder = 16,
};

struct PageTextKey
{
    QLatin1StringView name; // as the form file names it under "texts"
    std::uint8_t placeholders;
    const char *what; // what the text is, for the Texts window
};

inline constexpr std::uint8_t captionOnly = CaptionPlaceholder;

inline constexpr PageTextKey pageTextKeys[] = {
    {QLatin1StringView("submit"), NoPlaceholder, "the submit button"},
    {QLatin1StringView("cancel"), NoPlaceholder, "the cancel link"},
    {QLatin1StringView("required"), NoPlaceholder, "the marker of a required field"},
    {QLatin1StringView("errorSummary"), NoPlaceholder, "the heading of the list of errors"},
    {QLatin1StringView("fieldError"), captionOnly, "a field's error, for every check"},
    {QLatin1StringView("thankYou"), NoPlaceholder, "the heading of the thank-you view"},
    {QLatin1StringView("expired"), NoPlaceholder, "an expired form"},
    {QLatin1StringView("tooLarge"), NoPlaceholder, "a submission too large for the server"},
    {QLatin1StringView("notSaved"), NoPlaceholder, "a submission that could not be kept"},
    {QLatin1StringView("notSent"), NoPlaceholder, "a submission that could not be mailed"},
    {QLatin1StringView("empty"), captionOnly, "a required field left empty"},
    {QLatin1StringView("notWhole"), captionOnly, "not a whole number"},
    {QLatin1StringView("notNumber"), captionOnly, "not a number"},
    {QLatin1StringView("notWww"), captionOnly, "not a web address"},
    {QLatin1StringView("notEmail"), captionOnly, "not an e-mail address"},
    {QLatin1StringView("notPhone"), captionOnly, "not a phone number"},
    {QLatin1StringView("notIp"), captionOnly, "not an IP address"},
    {QLatin1StringView("notDefault"), captionOnly, "not the value the field must hold"},
    {QLatin1StringView("notTicked"), captionOnly, "a required box or radio button not ticked"},
    {QLatin1StringView("passwordsDiffer"), captionOnly,
     "a required password empty, or its two entries differ"},
    {QLatin1StringView("tooLong"), captionOnly, "longer than the field's most length"},
    {QLatin1StringView("notOption"), captionOnly, "not one of the options"},
    {QLatin1StringView("notDate"), captionOnly, "not a real date"},
    {QLatin1StringView("outOfRange"), CaptionPlaceholder | MinPlaceholder | MaxPlaceholder,
     "outside the field's range"},
    {QLatin1StringView("fileTooLarge"), CaptionPlaceholder | MaxPlaceholder,
     "a file larger than the field takes"},
    {QLatin1StringView("fileTooLargeForServer"), captionOnly,
     "a file larger than the server takes"},
    {QLatin1StringView("fileType"), captionOnly, "a file of a type not accepted"},
    {QLatin1StringView("chooseFileAgain"), captionOnly,
     "beside a file field when the form comes back"},
    {QLatin1StringView("thankYouTitle"), NoPlaceholder,
     "before the form name in the title of the thank-you view"},
    {QLatin1StringView("errorTitle"), NoPlaceholder,
     "before the form name in the title of a refused form"},
    {QLatin1StringView("errorMark"), NoPlaceholder, "before the error beside a field"},
    {QLatin1StringView("refusalHeading"), NoPlaceholder,
     "the heading of a submission refused as a whole"},
    {QLatin1StringView("notAccepted"), NoPlaceholder, "a submission taken for a robot's"},
    {QLatin1StringView("unavailable"), NoPlaceholder, "the page when it cannot start"},
    {QLatin1StringView("received"), NoPlaceholder, "above the entries of the thank-you view"},
    {QLatin1StringView("yes"), NoPlaceholder, "a ticked box, in the thank-you view and the mail"},
    {QLatin1StringView("no"), NoPlaceholder, "a box not ticked"},
    {QLatin1StringView("continue"), NoPlaceholder, "the link of the thank-you view"},
    {QLatin1StringView("confirm"), captionOnly, "the label of a password's second entry"},
    {QLatin1StringView("honeypot"), NoPlaceholder, "the hidden field robots fill in"},
    {QLatin1StringView("newSubmission"), FormPlaceholder,
     "the mail's subject when the Mail window sets none"},
    {QLatin1StringView("notSentInMail"), NoPlaceholder, "a password's place in the mail"},
    {QLatin1StringView("chooseOne"), NoPlaceholder,
     "the first entry of a drop-down list, before a choice is made"},
    {QLatin1StringView("uploadHint"), TypesPlaceholder | MaxPlaceholder,
     "what a file field takes: its file types and largest size"},
    {QLatin1StringView("uploadHintAny"), MaxPlaceholder,
     "what a file field that takes any type takes: its largest size"},
    // The inbox's placeholders are filled in by function.php.
    {QLatin1StringView("inboxTitle"), NoPlaceholder, "before the form name in the inbox's title"},
    {QLatin1StringView("inboxUnavailable"), NoPlaceholder, "the inbox when it cannot start"},
    {QLatin1StringView("inboxUnreadable"), NoPlaceholder, "the inbox when the submissions cannot be read"},
    {QLatin1StringView("inboxBack"), NoPlaceholder, "the inbox's link back to the list"},
    {QLatin1StringView("inboxPassword"), NoPlaceholder, "the label of the inbox password"},
    {QLatin1StringView("inboxLogIn"), NoPlaceholder, "the inbox's login button"},
    {QLatin1StringView("inboxLoginExpired"), NoPlaceholder, "an expired login form"},
    {QLatin1StringView("inboxLocked"), NoPlaceholder, "too many failed logins; {count} minutes"},
    {QLatin1StringView("inboxWrongPassword"), NoPlaceholder, "a wrong inbox password"},
    {QLatin1StringView("inboxLogInFirst"), NoPlaceholder, "a request before the login"},
    {QLatin1StringView("inboxRequestExpired"), NoPlaceholder, "an expired request in the inbox"},
    {QLatin1StringView("inboxLogOut"), NoPlaceholder, "the inbox's logout button"},
    {QLatin1StringView("inboxSubmittedColumn"), NoPlaceholder, "the heading of the time column, and in the CSV file"},
    {QLatin1StringView("inboxNoSuchSubmission"), NoPlaceholder, "a submission that is not there"},
    {QLatin1StringView("inboxAllSubmissions"), NoPlaceholder, "the link from one submission to the list"},
    {QLatin1StringView("inboxSubmittedAt"), NoPlaceholder, "the heading of one submission; {time} and {age}"},
    {QLatin1StringView("inboxDeleteQuestion"), NoPlaceholder, "the question before a deletion"},
    {QLatin1StringView("inboxDelete"), NoPlaceholder, "the delete button"},
    {QLatin1StringView("inboxKeep"), NoPlaceholder, "the link that keeps a submission"},
    {QLatin1StringView("inboxDeleteLink"), NoPlaceholder, "the link to delete one submission"},
    {QLatin1StringView("inboxCount"), NoPlaceholder, "the count above the list; {count}, {page}, {pages}"},
    {QLatin1StringView("inboxCsv"), NoPlaceholder, "the link to the CSV file"},
    {QLatin1StringView("inboxEmpty"), NoPlaceholder, "an empty inbox"},
    {QLatin1StringView("inboxNewer"), NoPlaceholder, "the link to newer submissions"},
    {QLatin1StringView("inboxOlder"), NoPlaceholder, "the link to older submissions"},
    {QLatin1StringView("inboxPages"), NoPlaceholder, "the name of the links between pages"},
    {QLatin1StringView("inboxHashed"), NoPlaceholder, "a password in the inbox"},
    {QLatin1StringView("inboxJustNow"), NoPlaceholder, "the age of a submission under a minute"},
    {QLatin1StringView("inboxMinutesAgo"), NoPlaceholder, "an age in minutes; {count}"},
    {QLatin1StringView("inboxHoursAgo"), NoPlaceholder, "an age in hours; {count}"},
    {QLatin1StringView("inboxDaysAgo"), NoPlaceholder, "an age in days; {count}"},
    {QLatin1StringView("inboxMonthsAgo"), NoPlaceholder, "an age in months; {count}"},
    {QLatin1StringView("inboxYearsAgo"), NoPlaceholder, "an age in years; {count}"},
};
inline constexpr std::size_t pageTextCount = std::size(pageTextKeys);
static_assert(pageTextCount == std::size_t(PageText::InboxYearsAgo) + 1);
// The inbox's texts, from inboxTitle to the end.
inline constexpr PageText firstInboxText = PageText::InboxTitle;

inline QLatin1StringView pageTextName(PageText text)
{
    return pageTextKeys[std::size_t(text)].name;
}
// The text a key names, or none.
std::optional<PageText> pageTextNamed(QStringView name);
// The keys as a list for a message: "submit", "cancel", ...
QString pageTextNameList();

// The languages with a built-in catalogue, English first.
inline constexpr QStringView builtInLanguages[] = {u"en", u"cs", u"de", u"fr", u"es", u"pl"};
// Each language's name in itself, in the order of builtInLanguages.
inline constexpr QStringView builtInLanguageNames[] = {u"English", u"Čeština", u"Deutsch",
                                                       u"Français", u"Español", u"Polski"};
static_assert(std::size(builtInLanguages) == std::size(builtInLanguageNames));

// The position in builtInLanguages of the catalogue a language tag takes: the one of its
// primary language subtag ("de-AT" takes German), whatever its case; English (0) for a tag
// without a catalogue of its own.
qsizetype catalogueOf(QStringView language);
// The mark between a number's whole and its fraction in the language ("," for "de", "."
// for "en"), as the page writes a file size; "." for a language Qt's locale data lacks.
QString decimalPointOf(const QString &language);
// A built-in catalogue's text.
QStringView catalogueText(qsizetype catalogue, PageText text);
inline QStringView catalogueText(QStringView language, PageText text)
{
    return catalogueText(catalogueOf(language), text);
}

// The text the page shows: the author's own text for the key, or else the catalogue's of
// the page's language. Its placeholders are not filled in.
QString pageText(const PageSettings &settings, PageText text);

// What a text's placeholders are filled in with.
struct PlaceholderValues
{
    QStringView caption;
    QStringView min;
    QStringView max;
    QStringView form;
};
// The error text of a field that failed a check, before its placeholders are filled in:
// the author's text for the check, else the author's fieldError, else the catalogue's text
// for the check; and the key whose placeholders it takes (the check's, or fieldError when
// the author's fieldError stands in).
struct FieldErrorSource
{
    QString text;
    PageText key = PageText::FieldError;
};
FieldErrorSource fieldErrorSource(const PageSettings &settings, PageText check);
// The text with the placeholders its key takes filled in; any other braces stay as written.
QString filledIn(QString text, PageText key, const PlaceholderValues &values);

// The placeholders in an author's text that its key does not take ("{caption}"), for a
// message; empty when there are none.
QStringList misplacedPlaceholders(PageText key, QStringView text);
// The placeholders a key's text may hold ("{caption}", "{max}"), in the table's order.
QStringList placeholdersOf(PageText key);

// Whether a language tag is well-formed as BCP 47 writes it: subtags of letters and digits
// joined by hyphens, a primary language subtag of 2 to 8 letters and others of 1 to 8.
bool isLanguageTag(QStringView tag);

} // namespace tarvel
