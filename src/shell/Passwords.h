#pragma once

#include <QString>


// Staff passwords are kept only as a salted, memory-hard one-way hash (Argon2id at libsodium's
// interactive limits), stored as the self-describing text libsodium produces. The typed text is
// wiped as soon as it has been used; it is never logged or shown.
namespace Passwords
{

// The hash of the typed text; the text is wiped. Empty when the hash could not be made.
QString hash(QString &typed);
// Whether the typed text is the password of the stored hash; the text is wiped. An empty stored
// value, or anything that is not such a hash, never matches, and takes as long as a check.
bool verify(const QString &storedHash, QString &typed);

// The hash that checks of unknown log-ins are made against: the limits of a real hash, so such a
// check costs what a real one costs, the first one too. Empty when libsodium is not usable.
QByteArray decoy();

// Overwrites the text's characters before letting it go.
void wipe(QString &text);
} // namespace Passwords
