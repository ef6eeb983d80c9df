/*
 * Turns parts stock articles into raw bytes for two kinds of label printer; nothing is sent from
 * here. LabelArticle::current() copies the fields of the current record, so the label functions no
 * longer need the dataset. receiptLabel() builds one receipt label, which receiptDocuments()
 * repeats and wraps in a reset and a cut, and zebraLabel() builds one EPL2 label. Both label
 * functions take the barcode as stored, so isPrintable() has to be asked first.
 */
#include "stock/BarcodeLabelJobs.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/TextHelpers.h"
#include "platform/db/Field.h"
#include "platform/print/LabelService.h"
#include "platform/print/ReceiptEncoding.h"

LabelArticle LabelArticle::current(Dataset &articles)
{
    LabelArticle article;
    article.code = articles.field(QStringLiteral("Code")).asString();
    article.levKey = articles.field(QStringLiteral("LevKey")).asString();
    article.omschryving = articles.field(QStringLiteral("Omschryving")).asString();
    article.barcode = articles.field(QStringLiteral("Barcode")).asString();
    article.verkPrys = articles.field(QStringLiteral("VerkPrys")).asFloat();
    return article;
}

QString LabelArticle::price() const
{
    // Two decimals are kept: 12.5 becomes 12,50.
    return DutchFormat::formatFloat(QStringLiteral("0.00"), verkPrys);
}

QString LabelArticle::key() const
{
    return levKey + QStringLiteral(" / ") + code;
}

namespace
{

const QByteArray LineEnd = CodesNaarTekst(QStringLiteral("10,13"));

// An EPL2 field between double quotes: a quote or backslash of the data must not end it.
QByteArray eplField(const QString &text)
{
    // Escaping is done on the encoded bytes, not on the QString, so a quote or backslash that
    // comes out of the encoding is escaped too. The text 3" wiel becomes "3\" wiel" with its outer
    // quotes.
    QByteArray field;
    for (const char c : encodeReceiptText(text)) {
        if (c == '\\' || c == '"')
            field += '\\';
        field += c;
    }
    return '"' + field + '"';
}

} // namespace

bool BarcodeLabelJobs::isPrintable(const QString &barcode)
{
    return LabelBarcode::of(barcode).has_value();
}

QByteArray BarcodeLabelJobs::receiptLabel(const LabelArticle &article)
{
    QByteArray label = encodeReceiptText(article.omschryving) + LineEnd;
    label += encodeReceiptText(QStringLiteral("Prijs ") + article.price()) + LineEnd;
    label += encodeReceiptText(article.key()) + LineEnd;
    label += CodesNaarTekst(QStringLiteral("9"));
    label += CodesNaarTekst(QStringLiteral("29,72,2"));   // the digits below the barcode
    label += CodesNaarTekst(QStringLiteral("29,104,50")); // 50 dots high
    const QByteArray stored = article.barcode.toLatin1();
    if (isValidEan13(article.barcode)) {
        // The last code is the length of the data that follows, fixed at 13 because only a valid
        // EAN-13 gets here.
        label += CodesNaarTekst(QStringLiteral("29,107,67,13")) + stored;
    } else {
        // Code 128 in code set B; a "{" of the data is doubled, or the printer reads a code set.
        QByteArray data = "{B";
        for (const char c : stored) {
            data += c;
            if (c == '{')
                data += '{';
        }
        label += CodesNaarTekst(QStringLiteral("29,107,73"));
        // The length is taken after the data is complete, since it counts the code set prefix and
        // the doubled braces: AB{1 is sent as {BAB{{1, seven bytes.
        label += static_cast<char>(data.size());
        label += data;
    }
    return label + LineEnd;
}

QList<QPair<QString, QByteArray>> BarcodeLabelJobs::receiptDocuments(const QList<LabelArticle> &articles,
                                                                     int copies)
{
    // With articles A and B and two copies the order is A, A, B, B; a copies of 0 or less gives no
    // labels.
    QByteArray lines;
    for (const LabelArticle &article : articles)
        for (int copy = 0; copy < copies; ++copy)
            lines += receiptLabel(article);
    return {{QStringLiteral("Barcode instellingen"), CodesNaarTekst(QStringLiteral("27,64"))},
            {QStringLiteral("Barcoderegels"), lines},
            {QStringLiteral("Reset Barcodeprinter"),
             CodesNaarTekst(QStringLiteral("10,10,10,29,86,1")) + CodesNaarTekst(QStringLiteral("27,64"))}};
}

QByteArray BarcodeLabelJobs::zebraLabel(const LabelArticle &article)
{
    const QByteArray end = CodesNaarTekst(QStringLiteral("13,13,10"));
    // N clears the printer's image buffer, so nothing of the previous label shows through, and P1
    // at the end prints one label.
    QByteArray label = "N" + end;
    label += "A50,5,0,3,1,1,N," + eplField(article.omschryving) + end;
    // Type 1 is Code 128 of the stored text.
    label += "B50,30,0,1,2,3,60,B," + eplField(article.barcode) + end;
    label += "A270,110,0,4,1,1,N," + eplField(QStringLiteral("Prijs ") + article.price()) + end;
    return label + "P1" + end;
}
