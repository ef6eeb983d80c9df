/*
 * Lays out the A4 invoice in the constructor and finishes it when printing starts. The build
 * methods create the bands while the logo is still empty; startPrint then loads the picture and
 * positions whatever depends on the invoice data. The free area is sized last, from what has been
 * placed above it.
 */
#include "sales/onword.h"


#include <QFileInfo>
#include <QImageReader>

namespace
{
// The logo file, read only as an image; nothing when it names no picture.
QImage logoImage(const QString &path)
{
    // A blank path or a folder gives a null image, which logoShown treats as no logo.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    return reader.read();
}
} // namespace

TFaktuurQuickReport::TFaktuurQuickReport(Database &db, InvoiceData invoice) : InvoiceReport(db, std::move(invoice))
{
    name = QStringLiteral("FaktuurQuickReport");
    buildPageHeader();
    // Comes before buildTotals, which looks up this group's footer and dereferences it unchecked.
    addGroupOnField(QStringLiteral("KlantGroep"), QStringLiteral("Nummer"), 0, px(258));
    buildLines();
    buildTotals();
    addTransportFooter();
    beforePrint = [this](Report &) { startPrint(); };
}

void TFaktuurQuickReport::buildPageHeader()
{
    ReportBand &header = addBand(BandType::PageHeader, QStringLiteral("PaginaKopBand"), px(67));

    ReportBand &address = header.addChild(QStringLiteral("AdresBand"), px(200));
    ReportElement &logo = address.add(ElementType::Picture, QStringLiteral("Logo"), QRectF());
    // Decided when the element prints, because the picture is loaded only in startPrint.
    logo.beforePrint = [this](ReportElement &e, ReportContext &) { e.visible = logoShown(e); };
    addAddressBlocks(address);

    ReportBand &free = address.addChild(QStringLiteral("VrijeRuimteBand"), px(8));

    addDocumentBand(free, QStringLiteral("Afleverdatum"));
}

void TFaktuurQuickReport::buildLines()
{
    addLineBands({.labelX = 40, .valueX = 169, .firstRowTop = 21, .rowStep = 17, .kindX = 344, .euroTextX = 504,
                  .euroPictureX = 517, .priceX = 536, .markX = 624, .partLabelX = 40, .descriptionX = 168,
                  .descriptionWidth = 330, .plateWithFrame = true});
}

void TFaktuurQuickReport::buildTotals()
{
    ReportBand &totals = *band(QStringLiteral("KlantGroepFooter"));
    // From here on the band goes by this name instead of KlantGroepFooter.
    totals.name = QStringLiteral("TotaalBand");
    totals.alignToBottom = true;
    addTotals(totals,
              {.labelX = 264, .euroTextX = 504, .euroPictureX = 517, .amountX = 536, .vatX = 40, .rateX = 96,
               .bedragX = 153, .vatEuroTextX = 256, .vatEuroPictureX = 269, .vatAmountX = 331, .vatTop = 127,
               .textX = 40, .textTop = 189, .footerTop = 206, .footerSize = 13},
              [this] {
                  amounts.close(data.ontvangenBedrag);
                  totalsPrinted = true;
              });
}

bool TFaktuurQuickReport::logoShown(const ReportElement &logo) const
{
    // Copy 2 shows the logo only with logoOpVervolgFakt set; copy 1 needs just a picture.
    return !logo.picture.isNull() && (data.exemplaar == 1 || data.logoOpVervolgFakt);
}

void TFaktuurQuickReport::startPrint()
{
    ReportBand &address = startA4Pages();

    ReportElement &logo = *address.element(QStringLiteral("Logo"));
    // Loaded before the rectangle is set, which takes its size from the picture.
    logo.picture = logoImage(data.logoBestand);
    logo.rect = QRectF(px(data.logoLinks + 40), px(data.logoBoven + 8), px(logo.picture.width()),
                       px(logo.picture.height()));

    placeAddressBlocks(address);

    // The logo's own visible flag is updated only when it prints, so logoShown is asked here
    // instead.
    growFreeAreaUnder(address, [this, &logo](const ReportElement &e) { return &e == &logo ? logoShown(logo) : e.visible; });
}
