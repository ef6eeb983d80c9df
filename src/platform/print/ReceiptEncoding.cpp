/*
 * Translates Unicode text into the single-byte character tables of a receipt printer. The two
 * upper-half lists are turned around once into tables indexed by code point, and appendChar looks
 * each character up there or falls back to a substitute. The code page used for encoding must be
 * the one selected on the printer with selectCodePageCommand, or bytes from 128 up print as other
 * characters.
 */
#include "platform/print/ReceiptEncoding.h"

#include "platform/sys/EngineSettings.h"

#include <QList>

#include <array>

namespace
{

// Upper half (bytes 128-255) of CP437, as Unicode code points.
const char16_t kCp437Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Upper half (bytes 128-255) of CP850, as Unicode code points.
const char16_t kCp850Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// CP858 is CP850 with the euro sign at 0xD5 in place of the dotless i.
constexpr unsigned char kCp858EuroByte = 0xD5;

using ReverseTable = std::array<unsigned char, 0x10000>;

// Turns byte-to-character into character-to-byte: entry 0 of the list stands for byte 128, so the
// first one, 0x00C7, is stored as table[0x00C7] = 128. Entries not filled stay 0, which can mean
// "not in this table" because the stored bytes start at 128.
ReverseTable buildReverse(const char16_t *upper, bool euroAtD5)
{
    ReverseTable table{};
    for (int i = 0; i < 128; ++i)
        table[upper[i]] = static_cast<unsigned char>(128 + i);
    if (euroAtD5) {
        // Byte 0xD5 now prints the euro sign, so the dotless i that had it in CP850 must no longer
        // map to it.
        table[0x0131] = 0;
        table[0x20AC] = kCp858EuroByte;
    }
    return table;
}

const ReverseTable &reverseTable(ReceiptCodePage codePage)
{
    // Built on first use and then kept, since each table takes 64 KB and a lookup is needed for
    // every text encoded.
    static const ReverseTable cp437 = buildReverse(kCp437Upper, false);
    static const ReverseTable cp850 = buildReverse(kCp850Upper, false);
    static const ReverseTable cp858 = buildReverse(kCp850Upper, true);
    switch (codePage) {
    case ReceiptCodePage::Cp437:
        return cp437;
    case ReceiptCodePage::Cp850:
        return cp850;
    case ReceiptCodePage::Cp858:
        break;
    }
    return cp858;
}

void appendChar(QByteArray &out, char32_t c, const ReverseTable &table)
{
    if (c == '\t' || c == '\n' || c == '\r') {
        out.append(' ');
        return;
    }
    // Must come before the ASCII test below, which would let control characters through: an ESC in
    // a customer's name becomes '?' and cannot start a printer command.
    if (c < 32 || c == 127) {
        out.append('?');
        return;
    }
    if (c < 127) {
        out.append(static_cast<char>(c));
        return;
    }
    // The size check guards the array, which ends at 0xFFFF; an emoji lies above that and goes on
    // to the fallbacks.
    if (c < 0x10000 && table[c] != 0) {
        out.append(static_cast<char>(table[c]));
        return;
    }
    // Reached for CP437 and CP850 only, as CP858 has found the euro sign in its table. One
    // character becomes three bytes here.
    if (c == 0x20AC) {
        out.append("EUR");
        return;
    }
    // A letter with an accent the table lacks: print the bare letter.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    // Canonical decomposition puts the base letter first and its accents after it, so taking the
    // first character drops them: U+0161 becomes "s" and U+030C, and prints as "s". A letter
    // without a decomposition, such as U+0142, ends as '?'.
    if (!decomposed.isEmpty() && decomposed.at(0).unicode() < 127 && decomposed.at(0).unicode() >= 32) {
        out.append(static_cast<char>(decomposed.at(0).unicode()));
        return;
    }
    out.append('?');
}

} // namespace

ReceiptCodePage receiptCodePageFromName(const QString &name)
{
    // "  cp850 " is trimmed and raised to "CP850", then loses its prefix, so "850" alone works as
    // well.
    QString n = name.trimmed().toUpper();
    if (n.startsWith(QLatin1String("CP")))
        n = n.mid(2);
    if (n == QLatin1String("437"))
        return ReceiptCodePage::Cp437;
    if (n == QLatin1String("850"))
        return ReceiptCodePage::Cp850;
    return ReceiptCodePage::Cp858;
}

QString receiptCodePageName(ReceiptCodePage codePage)
{
    switch (codePage) {
    case ReceiptCodePage::Cp437:
        return QStringLiteral("CP437");
    case ReceiptCodePage::Cp850:
        return QStringLiteral("CP850");
    case ReceiptCodePage::Cp858:
        break;
    }
    return QStringLiteral("CP858");
}

ReceiptCodePage configuredReceiptCodePage()
{
    return receiptCodePageFromName(EngineSettings::value(
        QStringLiteral("ReceiptPrinter"), QStringLiteral("CodePage"), QStringLiteral("CP858")));
}

QByteArray selectCodePageCommand(ReceiptCodePage codePage)
{
    // ESC/POS table numbers: 0 = PC437, 2 = PC850, 19 = PC858.
    char table = 19;
    if (codePage == ReceiptCodePage::Cp437)
        table = 0;
    else if (codePage == ReceiptCodePage::Cp850)
        table = 2;
    // The table number is added as a counted byte because for CP437 it is 0, which would end a C
    // string.
    return QByteArray("\x1bt", 2) + QByteArray(1, table);
}

QByteArray encodeReceiptText(const QString &text, ReceiptCodePage codePage)
{
    const ReverseTable &table = reverseTable(codePage);
    QByteArray out;
    out.reserve(text.size());
    // Character by character as the text stands (the customer display takes a line of it for every
    // scanned article); a text with a surrogate goes through its UCS-4 form, which pairs them.
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            // Starts over from the first character, so what was encoded before the surrogate is
            // dropped here and not printed twice. A pair then counts as one character, and an
            // emoji gives one '?' instead of two.
            out.clear();
            for (char32_t u : text.toUcs4())
                appendChar(out, u, table);
            return out;
        }
        appendChar(out, c.unicode(), table);
    }
    return out;
}

QByteArray encodeReceiptText(const QString &text)
{
    // Asks for the configured code page on each call; code that encodes many texts can fetch it
    // once and use the other overload.
    return encodeReceiptText(text, configuredReceiptCodePage());
}
