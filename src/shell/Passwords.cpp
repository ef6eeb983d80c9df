#include "shell/Passwords.h"

#include <QByteArray>
#include <QLineEdit>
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

} // namespace

namespace Passwords
{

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

QString take(QLineEdit *edit)
{
    QString text = edit->text();
    edit->clear();
    return text;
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
    if (sodiumReady() && stored.startsWith("$argon2") && stored.size() < crypto_pwhash_STRBYTES)
        matches = crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                           static_cast<unsigned long long>(bytes.size())) == 0;
    wipeBytes(bytes);
    return matches;
}

} // namespace Passwords
