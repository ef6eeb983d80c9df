/*
 * Fills and prints one article's price label through the label software. The format and the
 * article code choose a label file, the texts go into the named objects of that label, and the
 * label that was loaded before is opened again at the end, after a failure as well. Failures are
 * told in messages; the caller gets no result back.
 */
#include "stock/DymoLabel.h"

#include "platform/print/LabelService.h"
#include "platform/print/PrcPrn.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"

namespace
{

// Formats 1 and 2 have a pair of labels each, the higher number with the article code: format 2
// gives 3 without and 4 with it. Any other format gives 5, whatever withArticleCode says.
int labelNumber(int format, bool withArticleCode)
{
    switch (format) {
    case 1:
        return withArticleCode ? 2 : 1;
    case 2:
        return withArticleCode ? 4 : 3;
    default:
        return 5;
    }
}

} // namespace

QString DymoLabel::labelFile(int format, bool withArticleCode)
{
    return QStringLiteral("C:\\Program Files\\Dymo Label\\Label Files\\Barcode-QO%1.LWL")
        .arg(labelNumber(format, withArticleCode));
}

void DymoLabel::print(const LabelArticle &article, int format, bool withArticleCode, int copies)
{
    HourGlass hourGlass;
    LabelService &labels = labelService();
    // The labels print on the printer of the label function when the label software knows it.
    const QString printer = printerChoiceFor(EtikettenPrinter).printerName;
    // Without a known printer no selection is made and the label software uses its own.
    if (!printer.isEmpty() && labels.printers().contains(printer))
        labels.selectPrinter(printer);
    // Has to be asked before openLabel below replaces the loaded label.
    const QString kept = labels.labelName();

    if (!labels.openLabel(labelFile(format, withArticleCode))) {
        // Printing now would use whatever label is loaded, with objects it may not have.
        Prompts::information(QStringLiteral("Barcode Labelformaat %1 niet gevonden !")
                                 .arg(labelNumber(format, withArticleCode)));
    } else {
        const QString price = QStringLiteral("€ ") + article.price();
        if (format == 3) {
            labels.setObjectText(QStringLiteral("Adres"), article.omschryving);
            labels.setObjectText(QStringLiteral("Prijs"), price);
        } else {
            labels.setObjectText(QStringLiteral("Adres"), article.omschryving + QStringLiteral("  ") + price);
        }
        labels.setObjectText(QStringLiteral("Barcode"), article.barcode);
        if (format != 3 && withArticleCode)
            labels.setObjectText(QStringLiteral("Artikelcode"), article.key());
        if (!labels.print(copies))
            Prompts::information(QStringLiteral("Barcode naar de Dymoprinter versturen is niet gelukt !"));
    }

    if (!labels.openLabel(kept))
        Prompts::information(QStringLiteral("Labelformaat: ") + kept + QStringLiteral(" niet gevonden !"));
}
