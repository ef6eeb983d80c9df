/*
 * Builds a receipt job as a list of named byte documents and sends them one by one, in the order
 * added, to a raw printing backend. Nothing is sent while adding; print finds the receipt printer,
 * printTo picks the backend for its name and sendTo does the sending.
 */
#include "platform/print/ReceiptPrinterJob.h"

#include "platform/print/EscPos.h"
#include "platform/print/PrcPrn.h"
#include "platform/print/rawprint.h"

const QString ReceiptPrinterJob::PrinterSelectedName = QStringLiteral(" Display canceled, Printer selected");
const QString ReceiptPrinterJob::SettingsName = QStringLiteral("Kassabon instellingen");
const QString ReceiptPrinterJob::LinesName = QStringLiteral("Kassabonregels");
const QString ReceiptPrinterJob::ResetName = QStringLiteral("Reset kassabonprinter");

ReceiptPrinterJob &ReceiptPrinterJob::add(const QString &name, const QByteArray &bytes)
{
    m_documents.append({name, bytes});
    return *this;
}

ReceiptPrinterJob &ReceiptPrinterJob::addTicket(const QByteArray &lines)
{
    return addTicket(lines, ResetName, EscPos::feedAndCut() + EscPos::initialise());
}

ReceiptPrinterJob &ReceiptPrinterJob::addTicket(const QByteArray &lines, const QString &closingName,
                                                const QByteArray &closing)
{
    // The order matters: the printer is selected and initialised before the lines reach it, and
    // the closing commands come after them.
    add(PrinterSelectedName, EscPos::selectPrinter());
    add(SettingsName, EscPos::initialise());
    add(LinesName, lines);
    return add(closingName, closing);
}

ReceiptPrinterJob &ReceiptPrinterJob::append(const ReceiptPrinterJob &other)
{
    m_documents.append(other.m_documents);
    return *this;
}

Result ReceiptPrinterJob::print() const
{
    // An empty job succeeds even on a workstation without a receipt printer, because the name is
    // not looked up.
    if (isEmpty())
        return Result::success();
    return printTo(receiptPrinterName());
}

Result ReceiptPrinterJob::printTo(const QString &printerName) const
{
    if (printerName.trimmed().isEmpty())
        return Result::failure(noReceiptPrinterMessage());
    return sendTo(*rawPrintBackendFor(printerName));
}

Result ReceiptPrinterJob::sendTo(RawPrintBackend &backend) const
{
    // Stops at the first code other than 0. Documents sent before it are not taken back, so a
    // failed job may have printed in part.
    for (const Document &document : m_documents)
        if (const int code = backend.send(document.bytes, document.name); code != 0)
            return Result::failure(rawPrintErrorText(code));
    return Result::success();
}
