#include "shell/Passwords.h"

#include <QByteArray>
#include <atomic>
#include <sodium.h>

namespace
{

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray utf8Of(QString &typed)
{
    QByteArray bytes = typed.toUtf8();
    Passwords::wipe(typed);
    return bytes;
}

void wipeBytes(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

// A hash nobody knows the text of. Checking a typed text against it takes as long as a real check,
// so a log-in without a (valid) password hash, or no log-in at all, is not answered sooner than a
// wrong password: the time taken does not tell which log-ins exist.
std::atomic<bool> decoyMade{false};

const QByteArray &decoyHash()
{
    static const QByteArray decoy = [] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        char out[crypto_pwhash_STRBYTES];
        const int rc =
            crypto_pwhash_str(out, reinterpret_cast<const char *>(secret), sizeof secret,
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
        sodium_memzero(secret, sizeof secret);
        decoyMade = true;
        return rc == 0 ? QByteArray(out) : QByteArray();
    }();
    return decoy;
}

} // namespace

namespace Passwords
{

void prepareDecoy()
{
    if (sodiumReady())
        decoyHash();
}

bool decoyPrepared()
{
    return decoyMade;
}

void wipe(QString &text)
{
    if (!text.isEmpty() && !text.isDetached()) {
        // Another copy shares these characters: let go of ours without touching theirs.
        text = QString();
        return;
    }
    if (!text.isEmpty())
        sodium_memzero(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

QString hash(QString &typed)
{
    QByteArray bytes = utf8Of(typed);
    if (!sodiumReady()) {
        wipeBytes(bytes);
        return QString();
    }
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    wipeBytes(bytes);
    if (rc != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, QString &typed)
{
    QByteArray bytes = utf8Of(typed);
    const QByteArray stored = storedHash.trimmed().toLatin1();
    bool matches = false;
    if (sodiumReady() && stored.startsWith("$argon2") && stored.size() < crypto_pwhash_STRBYTES) {
        matches = crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                           static_cast<unsigned long long>(bytes.size())) == 0;
    } else if (sodiumReady() && !decoyHash().isEmpty()) {
        // Spend the time of a check; the outcome is ignored.
        const int ignored = crypto_pwhash_str_verify(decoyHash().constData(), bytes.constData(),
                                                     static_cast<unsigned long long>(bytes.size()));
        Q_UNUSED(ignored);
    }
    wipeBytes(bytes);
    return matches;
}

} // namespace Passwords
