/*
 * Collects the reasons a form cannot be generated in its page style, as translated sentences for
 * the user. A check that fails adds its sentence and the next ones still run, so one call can
 * report several problems. A classic form is tested for its element kinds alone and returns early.
 * Any other form has its tags compared in two passes, then its uploads, texts, mail settings and
 * inbox hash checked; the rules for table columns and the folder come last, as they matter when
 * submissions are kept.
 */
#include "pagerules.h"

#include "settings/pagetexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The messages' translation context: the windows install a catalogue, the command line
// does not and stays English.
struct Messages
{
    // Gives the struct a static tr() bound to this context, so the free functions here can
    // translate without being part of a QObject.
    Q_DECLARE_TR_FUNCTIONS(tarvel::PageRules)
};

// The longest name PostgreSQL and MariaDB give a column.
constexpr qsizetype longestColumnName = 63;

// The index counts from 0 and must lie within the list, while the message counts from 1: index 0
// reads as "element 1".
QString place(const ElementList &elements, qsizetype index)
{
    // The caption goes in last because it is the user's text: put in first, a "%2" inside it would
    // be taken for a marker by the following arg().
    return Messages::tr("element %1 («%2»)").arg(index + 1).arg(elements.at(index).caption);
}

// An address as a mail may name it: a local part of the characters RFC 5322 allows
// unquoted, dot-separated, "@", and a domain of at least two labels (what PHP's
// FILTER_VALIDATE_EMAIL accepts, for the common cases; the page checks again).
bool isMailAddress(const QString &address)
{
    static const QRegularExpression shape(
        uR"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@)"
        uR"([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)"_s);
    // The pattern limits each label but not the number of labels or the local part, so the total
    // length needs its own limit.
    return address.size() <= 254 && shape.match(address).hasMatch();
}

// smtp://HOST:PORT or smtps://HOST:PORT, the port from 1 to 65535.
bool isMailServer(const QString &via)
{
    // Group 1 is the host, either a name or a bracketed address such as [::1]; group 2 is nested
    // in it, which makes the port group 3.
    static const QRegularExpression shape(
        uR"(^smtps?://([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\]):([0-9]{1,5})$)"_s);
    const QRegularExpressionMatch match = shape.match(via);
    // Five digits at most cannot overflow toInt(), but they can still spell 0 or 99999; the range
    // test refuses those.
    return match.hasMatch() && match.captured(3).toInt() >= 1 && match.captured(3).toInt() <= 65535;
}

QStringList checkMail(const PageSettings &settings)
{
    QStringList problems;
    // A recipient setting that is empty or blank ends the check: the sender and the server are
    // then not looked at, whatever they hold.
    if (settings.mailTo.trimmed().isEmpty())
        return problems;
    for (const QString &trimmed : mailRecipients(settings)) {
        if (!isMailAddress(trimmed)) {
            problems.append(Messages::tr("The mail recipient \"%1\" is not an e-mail address: "
                                         "write one or more addresses separated by commas, such as "
                                         "owner@example.org, office@example.org.").arg(trimmed));
        }
    }
    // The sender is matched as it stands, untrimmed: one made of blanks is not empty and gets the
    // second message.
    if (settings.mailFrom.isEmpty())
        problems.append(Messages::tr("The mail needs a sender: write its address as the sender."));
    else if (!isMailAddress(settings.mailFrom))
        problems.append(Messages::tr("The mail sender \"%1\" is not an e-mail address.")
                            .arg(settings.mailFrom));
    if (!settings.mailVia.isEmpty() && !isMailServer(settings.mailVia)) {
        problems.append(Messages::tr("The way the mail goes, \"%1\", is neither empty (the "
                                     "server's sendmail) nor smtp://HOST:PORT or "
                                     "smtps://HOST:PORT.").arg(
                            settings.mailVia));
    }
    return problems;
}

// A hash password_verify() takes: bcrypt ($2y$, $2b$ or $2a$, a cost from 04 to 31 and 53
// characters of its alphabet) or Argon2i/Argon2id as password_hash() writes them.
bool isPasswordHash(const QString &hash)
{
    // The cost is spelled out as 04-09, 10-29 and 30-31. Seven characters such as "$2y$12$" and
    // the 53 after them make 60, and \z refuses even a line break at the end.
    static const QRegularExpression bcrypt(
        uR"(^\$2[aby]\$(0[4-9]|[12][0-9]|3[01])\$[./A-Za-z0-9]{53}\z)"_s);
    // The optional "d" admits argon2i and argon2id but not argon2d. The memory, time and thread
    // numbers are tested for their digit count, not their size.
    static const QRegularExpression argon2(
        uR"(^\$argon2id?\$v=19\$m=[0-9]{1,10},t=[0-9]{1,10},p=[0-9]{1,3}\$[A-Za-z0-9+/]{11,}\$[A-Za-z0-9+/]{16,}\z)"_s);
    return bcrypt.match(hash).hasMatch() || argon2.match(hash).hasMatch();
}

// The page's language and the author's own texts.
QStringList checkTexts(const PageSettings &settings)
{
    QStringList problems;
    if (!isLanguageTag(settings.language)) {
        problems.append(Messages::tr("The page language \"%1\" is not a language tag: write one "
                                     "such as en, cs or de-AT.").arg(settings.language));
    }
    for (auto text = settings.texts.constBegin(); text != settings.texts.constEnd(); ++text) {
        const std::optional<PageText> key = pageTextNamed(text.key());
        if (!key) {
            problems.append(Messages::tr("There is no page text \"%1\": the texts are %2.").arg(
                text.key(), pageTextNameList()));
            // Without a known key there are no placeholders to compare with, so an unknown name
            // gives this one message and no other.
            continue;
        }
        if (text.value().isEmpty()) {
            problems.append(Messages::tr("The page text \"%1\" is empty: remove it for the "
                                         "language's own text.").arg(text.key()));
        }
        if (const QStringList misplaced = misplacedPlaceholders(*key, text.value());
            !misplaced.isEmpty()) {
            const QStringList taken = placeholdersOf(*key);
            problems.append(
                taken.isEmpty()
                    ? Messages::tr("The page text \"%1\" holds %2, which it cannot fill in: it "
                                   "takes no placeholder.").arg(text.key(), misplaced.join(u", "_s))
                    : Messages::tr("The page text \"%1\" holds %2, which it cannot fill in: it "
                                   "takes only %3.").arg(text.key(), misplaced.join(u", "_s),
                                                         taken.join(u", "_s)));
        }
    }
    return problems;
}

} // namespace

QStringList checkPageRules(const Form &form)
{
    QStringList problems;
    const ElementList &elements = form.elements;
    if (form.settings.pageStyle != modernPageStyle) {
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const ElementKindEntry *entry = catalogueEntry(elements.at(i).kind);
            if (entry && entry->modernOnly)
                problems.append(Messages::tr("%1: The classic page style has no «%2» element; "
                                             "choose the modern style").arg(
                    place(elements, i), entry->name()));
        }
        // Ends here for a classic form, so its repeated tags, mail settings and texts raise no
        // problem.
        return problems;
    }

    // The first element of each tag, and the password of each confirmation field.
    QHash<QString, qsizetype> firstOfTag;
    QHash<QString, qsizetype> passwordOfField;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.kind == ElementKind::Password) {
            // Filled for the whole form before any tag is compared, so a clash is found in either
            // order: with a password "pw", a text line tagged "pw_A" is reported whether it stands
            // before or after it.
            passwordOfField.insert(e.tagName + u"_A"_s, i);
            passwordOfField.insert(e.tagName + u"_B"_s, i);
        }
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        const auto first = firstOfTag.constFind(e.tagName);
        if (first == firstOfTag.constEnd()) {
            // Only the first holder of a tag is stored. If three text lines share "x", the second
            // and the third are each reported against the first.
            firstOfTag.insert(e.tagName, i);
        } else if (e.kind != ElementKind::Radio || elements.at(*first).kind != ElementKind::Radio) {
            problems.append(Messages::tr("%1 and %2 share the tag name %3: the page would keep "
                                         "only one of their values. Give one of them another tag "
                                         "name.").arg(
                                place(elements, *first), place(elements, i), e.tagName));
        }
        if (const auto password = passwordOfField.constFind(e.tagName);
            password != passwordOfField.constEnd() && *password != i) {
            problems.append(Messages::tr("%1 has the tag name %2, which the password of %3 sends "
                                         "its two inputs under. Give it another tag name.").arg(
                                place(elements, i), e.tagName, place(elements, *password)));
        }
    }

    // An upload has to reach the owner somehow: it is kept, or mailed as an attachment.
    if (!storesSubmissions(form.settings) && !sendsMail(form.settings)) {
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (elements.at(i).kind == ElementKind::File)
                problems.append(Messages::tr("%1 is a File element, which needs kept submissions "
                                             "or a mail to the owner: turn on keeping the "
                                             "submissions, or set the mail.").arg(
                    place(elements, i)));
        }
    }

    problems += checkTexts(form.settings);
    problems += checkMail(form.settings);
    // An empty hash passes. This stands above the return below, so a malformed hash is reported
    // even when submissions are not kept.
    if (const QString &hash = form.settings.inboxPasswordHash;
        !hash.isEmpty() && !isPasswordHash(hash)) {
        problems.append(Messages::tr("The inbox password's hash is not one PHP's password_verify() "
                                     "takes: set the inbox password again, or write a bcrypt "
                                     "($2y$...) or Argon2 ($argon2id$...) hash as password_hash() "
                                     "gives it."));
    }

    // What follows concerns kept submissions alone. A rule meant for every modern page has to go
    // above this return.
    if (!storesSubmissions(form.settings))
        return problems;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.tagName.startsWith(u"TARVEL_"_s)) {
            problems.append(Messages::tr("%1: the tag name %2 begins with TARVEL_, which the kept "
                                         "submissions keep for their own columns.")
                                .arg(place(elements, i), e.tagName));
        } else if (e.tagName.size() > longestColumnName) {
            // A tag of 63 characters passes and one of 64 does not. A long tag that begins with
            // TARVEL_ gets the message above instead, not both.
            problems.append(Messages::tr("%1: the tag name is longer than %2 characters, too long "
                                         "to name a column of the kept submissions.")
                                .arg(place(elements, i))
                                .arg(longestColumnName));
        }
    }
    const QString &folder = form.settings.submissionsFolder;
    // An empty folder passes. Otherwise the first character decides: "data/forms" is refused, and
    // whether the folder exists is not tested.
    if (!folder.isEmpty() && !folder.startsWith(u'/')) {
        problems.append(
            Messages::tr("The submissions folder \"%1\" is not an absolute path (one that "
                         "begins with /).")
                .arg(folder));
    }
    return problems;
}

} // namespace tarvel
