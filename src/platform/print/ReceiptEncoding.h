#pragma once

#include <QByteArray>
#include <QString>

// The character tables of the receipt printer. Qt has no codec for these, so the tables are ours.
enum class ReceiptCodePage { Cp437, Cp850, Cp858 };

// "CP437", "cp850", "858" ...; unknown names give the default, CP858 (the one with the euro sign).
ReceiptCodePage receiptCodePageFromName(const QString &name);
QString receiptCodePageName(ReceiptCodePage codePage);

// The code page configured for the receipt printer in the engine settings
// ([ReceiptPrinter] CodePage=CP858).
ReceiptCodePage configuredReceiptCodePage();

// The ESC/POS command that selects the table on the printer (ESC t n).
QByteArray selectCodePageCommand(ReceiptCodePage codePage);

// Turns data text (a customer's name, an article description) into printer bytes: characters of
// the table become their byte, accented letters outside it lose their accent, the euro sign
// becomes "EUR" where the table has none, anything else '?'. Control characters never reach the
// printer as commands: tab, line feed and carriage return become a blank, every other character
// below 32 (and DEL) a '?'.
QByteArray encodeReceiptText(const QString &text, ReceiptCodePage codePage);
QByteArray encodeReceiptText(const QString &text);
