#include "stock/BarcodeTicket.h"

#include "platform/core/TextHelpers.h"
#include "platform/print/rawprint.h"

#include <optional>

std::optional<QList<QPair<QString, QByteArray>>> BarcodeTicket::documents(const QString &barcode)
{
    const QString stored = barcode.trimmed();
    for (const QChar c : stored)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Read as text, not as a number: a thirteen-digit EAN keeps every digit and its leading zero.
    const QString digits = stored.isEmpty() ? QString() : Nullen(10 - stored.size()) + stored;
    QByteArray lines = CodesNaarTekst(QStringLiteral("10,13,10,13,10,13,10,13"));
    lines += CodesNaarTekst(QStringLiteral("29,72,2"));   // the digits below the barcode
    lines += CodesNaarTekst(QStringLiteral("29,104,50")); // 50 dots high
    lines += CodesNaarTekst(QStringLiteral("29,107,73")); // CODE128, then the length
    lines += char(2 + digits.size());
    lines += CodesNaarTekst(QStringLiteral("123,65")); // code set A
    lines += digits.toLatin1();
    lines += CodesNaarTekst(QStringLiteral("10,13,10,13,10,13,10,13"));
    return QList<QPair<QString, QByteArray>>{
        {QStringLiteral(" Display canceled, Printer selected"), CodesNaarTekst(QStringLiteral("27,61,1"))},
        {QStringLiteral("Kassabon instellingen"), CodesNaarTekst(QStringLiteral("27,64"))},
        {QStringLiteral("Kassabonregels"), lines},
        {QStringLiteral("Reset kassabonprinter"),
         CodesNaarTekst(QStringLiteral("10,10,10,10,10,10,10,29,86,1")) + CodesNaarTekst(QStringLiteral("27,64"))}};
}

Result BarcodeTicket::print(const QString &printer, const QString &barcode)
{
    const auto jobs = documents(barcode);
    if (!jobs)
        return Result::failure(QStringLiteral("De barcode \"%1\" bevat andere tekens dan cijfers; er is niets "
                                              "afgedrukt.")
                                   .arg(barcode.trimmed()));
    for (const auto &[name, bytes] : *jobs)
        if (Result sent = PrintRaw(printer, bytes, name); !sent)
            return sent;
    return Result::success();
}
