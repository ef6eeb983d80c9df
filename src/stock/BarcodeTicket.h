#pragma once

#include "platform/core/Result.h"
#include "platform/print/ReceiptPrinterJob.h"

#include <QString>
#include <optional>

// The barcode ticket of a two-wheeler article on the receipt printer: four raw jobs (select the
// printer, initialise, the CODE128 barcode with its digits below it, feed and cut).
namespace BarcodeTicket
{

// The four jobs in the order they are sent. The barcode's digits go as stored: leading zeros
// kept, padded to ten digits when shorter; an empty barcode sends no digits. Nothing when the
// barcode holds anything but digits.
std::optional<ReceiptPrinterJob> documents(const QString &barcode);

// Sends the four jobs to printer, stopping at the first that fails. A barcode that is not all
// digits sends nothing.
Result print(const QString &printer, const QString &barcode);

} // namespace BarcodeTicket
