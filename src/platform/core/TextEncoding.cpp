/*
 * Converts text between Qt's UTF-16 and the bytes of Windows-1252 or UTF-8, and guesses which of
 * the two a byte string holds. One table of the 0x80..0x9F range serves both directions:
 * fromWindows1252 indexes it and byteFor searches it. Writing, checking and fixed-width cleaning
 * all rely on byteFor, so they agree on which characters fit.
 */
#include "platform/core/TextEncoding.h"

#include <QList>
#include <QStringDecoder>

namespace TextEncoding
{

namespace
{

// 0x80..0x9F of Windows-1252; 0 where the code page has no character (those bytes map to U+0080..).
constexpr char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The zeros in the table cannot match, because c is at least 0x80 here.
    for (int i = 0; i < 32; ++i)
        if (high[i] == c)
            return 0x80 + i;
    if (c >= 0x80 && c < 0xA0 && high[c - 0x80] == 0)
        return c; // the undefined bytes round-trip
    return -1;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy result; storing it in a QString runs the conversion, and only then
    // can hasError() report anything. Stateless makes a sequence cut off at the end count as an
    // error.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

Encoding detect(const QByteArray &bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII reads the same in both encodings, so either answer would decode it correctly.
    if (ascii)
        return Encoding::Windows1252;
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        *out++ = QChar((b >= 0x80 && b < 0xA0 && high[b - 0x80]) ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    appendWindows1252(bytes, text);
    return bytes;
}

void appendWindows1252(QByteArray &bytes, QStringView text)
{
    const qsizetype from = bytes.size();
    // Each UTF-16 unit becomes exactly one byte, so the final size is known beforehand.
    bytes.resize(from + text.size());
    writeWindows1252(text, bytes.data() + from);
}

char *writeWindows1252(QStringView text, char *out)
{
    for (const QChar c : text) {
        // Plain ASCII, nearly all of a file's text, is its own byte.
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        const int b = byteFor(c.unicode());
        *out++ = b < 0 ? '?' : char(b);
    }
    return out;
}

bool representableInWindows1252(const QString &text)
{
    for (const QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

QString fixedWidthText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Going by code point gives such a character a single '?', keeping one column per character.
    // Tabs, line breaks and other control characters become blanks.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            result += QLatin1Char(' ');
        else if (c > 0xFFFF || byteFor(char16_t(c)) < 0)
            result += QLatin1Char('?');
        else
            result += QChar(char16_t(c));
    }
    return result;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

QString decodeAuto(const QByteArray &bytes)
{
    return decode(bytes, detect(bytes));
}

QByteArray encode(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : toWindows1252(text);
}

} // namespace TextEncoding
