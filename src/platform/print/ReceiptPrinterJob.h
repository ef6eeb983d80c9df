#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

class RawPrintBackend;

// What goes to the receipt printer (and the drawer and display behind it) at one moment: raw
// documents, each with the name the spooler shows, sent in order. Tickets, till receipts, display
// texts and cash reports are all built as one job and sent by print().
class ReceiptPrinterJob
{
public:
    struct Document {
        QString name;
        QByteArray bytes;
        bool operator==(const Document &) const = default;
    };

    // The document names the printer's documents go under.
    static const QString PrinterSelectedName; // " Display canceled, Printer selected"
    static const QString SettingsName;        // "Kassabon instellingen"
    static const QString LinesName;           // "Kassabonregels"
    static const QString ResetName;           // "Reset kassabonprinter"

    ReceiptPrinterJob &add(const QString &name, const QByteArray &bytes);
    // One printed ticket: the printer selected, initialised, the ticket's lines, then the closing
    // document (by default seven line feeds, the cut and the reset, as "Reset kassabonprinter").
    ReceiptPrinterJob &addTicket(const QByteArray &lines);
    ReceiptPrinterJob &addTicket(const QByteArray &lines, const QString &closingName, const QByteArray &closing);
    ReceiptPrinterJob &append(const ReceiptPrinterJob &other);

    const QList<Document> &documents() const { return m_documents; }
    bool isEmpty() const { return m_documents.isEmpty(); }

    // Sends the documents in order to the receipt printer (receiptPrinterName(), read now), or to
    // the printer named; stops at the first that fails and returns its Result. An empty job sends
    // nothing and succeeds.
    Result print() const;
    Result printTo(const QString &printerName) const;
    // The same through a backend the caller holds (rawPrintBackendFor).
    Result sendTo(RawPrintBackend &backend) const;

private:
    QList<Document> m_documents;
};
