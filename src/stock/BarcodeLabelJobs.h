#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class Dataset;

// What a price label with a barcode shows of a parts stock article.
struct LabelArticle {
    // The current article of an ARTIKEL.DB dataset.
    static LabelArticle current(Dataset &articles);

    QString code;
    QString levKey;
    QString omschryving;
    QString barcode; // as stored: the scanner must read back exactly this text
    double verkPrys = 0;

    // "Prijs " is put before it where a label wants it: the selling price with a decimal comma.
    QString price() const;
    // "LevKey / Code".
    QString key() const;
};

// The raw jobs of the barcode labels on the receipt printer and the Zebra label printer. Every text
// from the data goes through the receipt printer's encoding, so none of it can become a command.
namespace BarcodeLabelJobs
{

// Whether the barcode can be printed as it is stored: not empty, printable ASCII only.
bool isPrintable(const QString &barcode);

// One receipt-printer label: description, price, key, and the barcode below them, EAN-13 for a
// valid EAN-13 and Code 128 of the stored text otherwise. The barcode must be printable.
QByteArray receiptLabel(const LabelArticle &article);

// The three receipt-printer documents of a run, name and bytes, in the order sent: the printer
// reset, the labels (copies of each article in a row; empty without articles) and the cut.
QList<QPair<QString, QByteArray>> receiptDocuments(const QList<LabelArticle> &articles, int copies);

// One Zebra label (EPL2), every line ending in 13, 13, 10. The barcode must be printable.
QByteArray zebraLabel(const LabelArticle &article);

} // namespace BarcodeLabelJobs
