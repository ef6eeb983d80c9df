#include "shell/Passwords.h"

#include <QByteArray>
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

// What checks of unknown log-ins are made against: a hash string with the limits of a real one, a
// random salt and a random digest. Checking a typed text against it runs Argon2id with those limits,
// so a log-in without a (valid) password hash, or no log-in at all, is not answered sooner than a
// wrong password: the time taken does not tell which log-ins exist. No text can match it, and the
// outcome is ignored anyway; making it costs no hash run, so start-up does not pay for one.
QByteArray makeDecoy()
{
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char digest[32];
    randombytes_buf(salt, sizeof salt);
    randombytes_buf(digest, sizeof digest);
    const auto base64 = [](const unsigned char *bytes, size_t size) {
        QByteArray out(int(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)), '\0');
        sodium_bin2base64(out.data(), size_t(out.size()), bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        out.chop(1); // the terminating zero
        return out;
    };
    return QByteArray("$argon2id$v=19$m=") + QByteArray::number(qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)) +
           ",t=" + QByteArray::number(qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE)) + ",p=1$" +
           base64(salt, sizeof salt) + '$' + base64(digest, sizeof digest);
}

const QByteArray &decoyHash()
{
    static const QByteArray decoy = makeDecoy();
    return decoy;
}

} // namespace

namespace Passwords
{

QByteArray decoy()
{
    return sodiumReady() ? decoyHash() : QByteArray();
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
