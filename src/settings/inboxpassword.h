#pragma once

#include <QString>

namespace tarvel {

struct PageSettings;

// The hash of an inbox password, or why there is none.
struct InboxPasswordHash
{
    QString hash;  // an Argon2id hash string ("$argon2id$v=19$..."), PHP's password_verify takes it
    QString error; // empty when hash is set
    explicit operator bool() const { return !hash.isEmpty(); }
};

// Hashes the password of the inbox page with Argon2id (libsodium's crypto_pwhash_str), with
// a fresh random salt each time: two hashes of one password differ, and both verify. Only
// the hash is kept anywhere; the UTF-8 copy made for the hashing is wiped. An empty
// password is refused.
InboxPasswordHash hashInboxPassword(const QString &password);

// Whether a page written with these settings has an inbox page beside it: a modern page
// that keeps its submissions and has an inbox password.
bool hasInbox(const PageSettings &settings);

} // namespace tarvel
