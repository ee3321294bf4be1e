/*
 * Hashes the inbox password with libsodium, giving back either the hash or a reason, and tells
 * from the settings whether a page gets an inbox.
 */
#include "settings/inboxpassword.h"

#include "settings/pagesettings.h"

#include <QByteArray>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace tarvel {

InboxPasswordHash hashInboxPassword(const QString &password)
{
    if (password.isEmpty())
        return {{}, u"The password is empty."_s};
    // sodium_init gives 1 when the library is already set up, so just a negative result is a
    // failure.
    if (sodium_init() < 0)
        return {{}, u"The hashing library could not be started."_s};
    QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The interactive limits (64 MiB, two passes): the inbox checks the password at every
    // login, on a web server's memory.
    const int status =
        crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the status is looked at, so that the copy is cleared when hashing fails too.
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    if (status != 0)
        return {{}, u"There was not enough memory to hash the password."_s};
    return {QString::fromLatin1(hash), {}};
}

bool hasInbox(const PageSettings &settings)
{
    return storesSubmissions(settings) && !settings.inboxPasswordHash.isEmpty();
}

} // namespace tarvel
