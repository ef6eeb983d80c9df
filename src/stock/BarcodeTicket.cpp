/*
 * Builds a barcode ticket as a complete ReceiptPrinterJob in memory and then sends it. documents()
 * does the checking and the layout, and print() calls it first, so a refused barcode never reaches
 * the printer.
 */
#include "stock/BarcodeTicket.h"

#include "platform/core/TextHelpers.h"
#include "platform/print/EscPos.h"

std::optional<ReceiptPrinterJob> BarcodeTicket::documents(const QString &barcode)
{
    const QString stored = barcode.trimmed();
    // An empty barcode passes this loop, as it has no character to refuse, and still gives a
    // ticket.
    for (const QChar c : stored)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Read as text, not as a number: a thirteen-digit EAN keeps every digit and its leading zero.
    const QString digits = stored.isEmpty() ? QString() : Nullen(10 - stored.size()) + stored;
    // The same four line ends stand above and below the barcode.
    const QByteArray feeds = EscPos::lineEnd().repeated(4);
    QByteArray lines = feeds;
    lines += EscPos::barcodeTextBelow();
    lines += EscPos::barcodeHeight50();
    lines += EscPos::code128("{A" + digits.toLatin1()); // code set A
    lines += feeds;
    ReceiptPrinterJob job;
    job.addTicket(lines);
    return job;
}

Result BarcodeTicket::print(const QString &printer, const QString &barcode)
{
    const auto job = documents(barcode);
    if (!job)
        return Result::failure(QStringLiteral("De barcode \"%1\" bevat andere tekens dan cijfers; er is niets "
                                              "afgedrukt.")
                                   .arg(barcode.trimmed()));
    return job->printTo(printer);
}
