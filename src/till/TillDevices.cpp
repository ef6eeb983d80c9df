/*
 * Composes the messages for the customer display as print jobs. Amounts go through a number mask,
 * the texts are laid out in columns or encoded directly, and displayJob wraps the bytes in the
 * documents around them. Nothing is sent here: the caller gets the finished job and prints it, so
 * these functions leave no state behind.
 */
#include "till/TillDevices.h"

#include "platform/core/DutchFormat.h"
#include "platform/print/EscPos.h"
#include "platform/print/ReceiptColumns.h"
#include "platform/print/ReceiptEncoding.h"

namespace
{

ReceiptPrinterJob displayJob(const QByteArray &text)
{
    ReceiptPrinterJob job;
    job.add(TillDevices::DisplaySelectedName, EscPos::selectDisplay() + EscPos::initialise());
    job.add(TillDevices::DisplayLinesName, text);
    job.add(ReceiptPrinterJob::PrinterSelectedName, EscPos::selectPrinter());
    return job;
}

QString format(const QString &mask, Money amount)
{
    return DutchFormat::formatFloat(mask, amount.toDouble());
}

// 1234.50 takes seven positions under the ungrouped mask and eight with a thousands separator,
// which matches the widths of 7 and 8 used for price and total in DisplayRegel.
const QString Amount = QStringLiteral("###0.00"), GroupedAmount = QStringLiteral("#,##0.00"),
              WideAmount = QStringLiteral("##,##0.00");

ReceiptColumns row(ReceiptCodePage codePage = configuredReceiptCodePage())
{
    return ReceiptColumns(codePage);
}

// The display's own sign before the amounts of a line (byte 133 of its character table).
const QByteArray AmountSign(1, char(133));

} // namespace

namespace TillDevices
{

ReceiptPrinterJob DisplayGroet(const QTime &now)
{
    return displayJob(EscPos::displayClock(now) + encodeReceiptText(QStringLiteral("Bedankt !"), configuredReceiptCodePage()));
}

ReceiptPrinterJob DisplayRegel(int aantal, const QString &omschrijving, Money prijs, Money totaal)
{
    // The settings file read once for both rows.
    const ReceiptCodePage codePage = configuredReceiptCodePage();
    // The first row is 3 + 2 + 13 = 18 positions wide.
    const QByteArray first =
        row(codePage).right(QString::number(aantal), 3).label(QStringLiteral("x ")).left(omschrijving, 13).bytes();
    // The sign is a ready byte and therefore goes in as a command, not as text to be encoded. The
    // fields after it take 1 + 7 + 2 + 8 = 18 positions.
    const QByteArray second = row(codePage)
                                  .command(AmountSign)
                                  .label(QStringLiteral(" "))
                                  .right(format(Amount, prijs), 7)
                                  .label(QStringLiteral("= "))
                                  .right(format(GroupedAmount, totaal), 8)
                                  .bytes();
    return displayJob(first + EscPos::lineEnd() + second);
}

ReceiptPrinterJob DisplayTeBetalen(Money total)
{
    return displayJob(
        row().left(QStringLiteral("Te betalen "), 11).right(format(GroupedAmount, total), 8).bytes());
}

ReceiptPrinterJob DisplayBetaald(Money betaald, Money wisselgeld)
{
    QByteArray text =
        row().left(QStringLiteral("Betaald"), 11).right(format(WideAmount, betaald), 8).bytes() +
        EscPos::lineEnd();
    // The test is on not zero, so a negative amount is shown too; without change the text ends
    // after the line end.
    if (!wisselgeld.isZero())
        text += row().left(QStringLiteral("Wisselgeld"), 11).right(format(WideAmount, wisselgeld), 8).bytes();
    return displayJob(text);
}

ReceiptPrinterJob DisplayRegelVerwijderd()
{
    return displayJob(encodeReceiptText(QStringLiteral("Regel verwijderd"), configuredReceiptCodePage()));
}

} // namespace TillDevices
