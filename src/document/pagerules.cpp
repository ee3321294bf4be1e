#include "pagerules.h"

#include "settings/pagetexts.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The longest name PostgreSQL and MariaDB give a column.
constexpr qsizetype longestColumnName = 63;

QString place(const ElementList &elements, qsizetype index)
{
    return u"element %1 («%2»)"_s.arg(index + 1).arg(elements.at(index).caption);
}

// An address as a mail may name it: a local part of the characters RFC 5322 allows
// unquoted, dot-separated, "@", and a domain of at least two labels (what PHP's
// FILTER_VALIDATE_EMAIL accepts, for the common cases; the page checks again).
bool isMailAddress(const QString &address)
{
    static const QRegularExpression shape(
        uR"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@)"
        uR"([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)"_s);
    return address.size() <= 254 && shape.match(address).hasMatch();
}

// smtp://HOST:PORT or smtps://HOST:PORT, the port from 1 to 65535.
bool isMailServer(const QString &via)
{
    static const QRegularExpression shape(
        uR"(^smtps?://([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\]):([0-9]{1,5})$)"_s);
    const QRegularExpressionMatch match = shape.match(via);
    return match.hasMatch() && match.captured(3).toInt() >= 1 && match.captured(3).toInt() <= 65535;
}

QStringList checkMail(const PageSettings &settings)
{
    QStringList problems;
    if (settings.mailTo.trimmed().isEmpty())
        return problems;
    for (const QString &trimmed : mailRecipients(settings)) {
        if (!isMailAddress(trimmed)) {
            problems.append(u"The mail recipient \"%1\" is not an e-mail address: write one or "
                            u"more addresses separated by commas, such as "
                            u"owner@example.org, office@example.org."_s.arg(trimmed));
        }
    }
    if (settings.mailFrom.isEmpty())
        problems.append(u"The mail needs a sender: write its address as the sender."_s);
    else if (!isMailAddress(settings.mailFrom))
        problems.append(
            u"The mail sender \"%1\" is not an e-mail address."_s.arg(settings.mailFrom));
    if (!settings.mailVia.isEmpty() && !isMailServer(settings.mailVia)) {
        problems.append(u"The way the mail goes, \"%1\", is neither empty (the server's "
                        u"sendmail) nor smtp://HOST:PORT or smtps://HOST:PORT."_s.arg(
                            settings.mailVia));
    }
    return problems;
}

// A hash password_verify() takes: bcrypt ($2y$, $2b$ or $2a$, a cost from 04 to 31 and 53
// characters of its alphabet) or Argon2i/Argon2id as password_hash() writes them.
bool isPasswordHash(const QString &hash)
{
    static const QRegularExpression bcrypt(
        uR"(^\$2[aby]\$(0[4-9]|[12][0-9]|3[01])\$[./A-Za-z0-9]{53}\z)"_s);
    static const QRegularExpression argon2(
        uR"(^\$argon2id?\$v=19\$m=[0-9]{1,10},t=[0-9]{1,10},p=[0-9]{1,3}\$[A-Za-z0-9+/]{11,}\$[A-Za-z0-9+/]{16,}\z)"_s);
    return bcrypt.match(hash).hasMatch() || argon2.match(hash).hasMatch();
}

// The page's language and the author's own texts.
QStringList checkTexts(const PageSettings &settings)
{
    QStringList problems;
    if (!isLanguageTag(settings.language)) {
        problems.append(u"The page language \"%1\" is not a language tag: write one such as "
                        u"en, cs or de-AT."_s.arg(settings.language));
    }
    for (auto text = settings.texts.constBegin(); text != settings.texts.constEnd(); ++text) {
        const std::optional<PageText> key = pageTextNamed(text.key());
        if (!key) {
            problems.append(u"There is no page text \"%1\": the texts are %2."_s.arg(
                text.key(), pageTextNameList()));
            continue;
        }
        if (text.value().isEmpty()) {
            problems.append(u"The page text \"%1\" is empty: remove it for the language's "
                            u"own text."_s.arg(text.key()));
        }
        if (const QStringList misplaced = misplacedPlaceholders(*key, text.value());
            !misplaced.isEmpty()) {
            problems.append(u"The page text \"%1\" holds %2, which it cannot fill in: only a "
                            u"field's error and confirm hold {caption}, outOfRange {min} and {max}, "
                            u"fileTooLarge {max}, newSubmission {form}."_s.arg(
                                text.key(), misplaced.join(u", "_s)));
        }
    }
    return problems;
}

} // namespace

QStringList checkPageRules(const Form &form)
{
    QStringList problems;
    if (form.settings.pageStyle != modernPageStyle)
        return problems;
    const ElementList &elements = form.elements;

    // The first element of each tag, and the password of each confirmation field.
    QHash<QString, qsizetype> firstOfTag;
    QHash<QString, qsizetype> passwordOfField;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.kind == ElementKind::Password) {
            passwordOfField.insert(e.tagName + u"_A"_s, i);
            passwordOfField.insert(e.tagName + u"_B"_s, i);
        }
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        const auto first = firstOfTag.constFind(e.tagName);
        if (first == firstOfTag.constEnd()) {
            firstOfTag.insert(e.tagName, i);
        } else if (e.kind != ElementKind::Radio || elements.at(*first).kind != ElementKind::Radio) {
            problems.append(u"%1 and %2 share the tag name %3: the page would keep only one of "
                            u"their values. Give one of them another tag name."_s.arg(
                                place(elements, *first), place(elements, i), e.tagName));
        }
        if (const auto password = passwordOfField.constFind(e.tagName);
            password != passwordOfField.constEnd() && *password != i) {
            problems.append(u"%1 has the tag name %2, which the password of %3 sends its two "
                            u"inputs under. Give it another tag name."_s.arg(
                                place(elements, i), e.tagName, place(elements, *password)));
        }
    }

    problems += checkTexts(form.settings);
    problems += checkMail(form.settings);
    if (const QString &hash = form.settings.inboxPasswordHash;
        !hash.isEmpty() && !isPasswordHash(hash)) {
        problems.append(u"The inbox password's hash is not one PHP's password_verify() takes: "
                        u"set the inbox password again, or write a bcrypt ($2y$...) or Argon2 "
                        u"($argon2id$...) hash as password_hash() gives it."_s);
    }

    if (!storesSubmissions(form.settings))
        return problems;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.tagName.startsWith(u"TARVEL_"_s)) {
            problems.append(u"%1: the tag name %2 begins with TARVEL_, which the kept "
                            u"submissions keep for their own columns."_s.arg(place(elements, i),
                                                                              e.tagName));
        } else if (e.tagName.size() > longestColumnName) {
            problems.append(u"%1: the tag name is longer than %2 characters, too long to name "
                            u"a column of the kept submissions."_s.arg(place(elements, i))
                                .arg(longestColumnName));
        }
    }
    const QString &folder = form.settings.submissionsFolder;
    if (!folder.isEmpty() && !folder.startsWith(u'/')) {
        problems.append(
            u"The submissions folder \"%1\" is not an absolute path (one that begins with /)."_s
                .arg(folder));
    }
    return problems;
}

} // namespace tarvel
