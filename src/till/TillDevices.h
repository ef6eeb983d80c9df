#pragma once

#include "platform/core/Money.h"
#include "platform/print/ReceiptPrinterJob.h"

#include <QString>
#include <QTime>

// The customer display behind the receipt printer: each text goes between the document that
// selects and resets the display and the one that hands the line back to the printer.
namespace TillDevices
{
inline const QString DisplaySelectedName = QStringLiteral("Display selected, Printer canceled, Reset Display");
inline const QString DisplayLinesName = QStringLiteral("Display regels");

// The display's clock set to now, then "Bedankt !".
ReceiptPrinterJob DisplayGroet(const QTime &now);
// The quantity and description on the first row, price and line total on the second.
ReceiptPrinterJob DisplayRegel(int aantal, const QString &omschrijving, Money prijs, Money totaal);
ReceiptPrinterJob DisplayTeBetalen(Money total);
// What was tendered, and the change when there is any.
ReceiptPrinterJob DisplayBetaald(Money betaald, Money wisselgeld);
ReceiptPrinterJob DisplayRegelVerwijderd();
} // namespace TillDevices
