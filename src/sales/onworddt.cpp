/*
 * Builds a plainer invoice entirely in its constructor: a page header, a head band, the line bands
 * and a summary with the totals. What depends on the layout record, the left margin and the free
 * space under the head, is set when printing starts.
 */
#include "sales/onworddt.h"

TFaktuurDanTrikQuickReport::TFaktuurDanTrikQuickReport(Database &db, InvoiceData invoice)
    : InvoiceReport(db, std::move(invoice))
{
    name = QStringLiteral("FaktuurDanTrikQuickReport");
    title.clear(); // this layout gives its print job no title
    addBand(BandType::PageHeader, QStringLiteral("PaginaKopBand"), px(67));

    // The head, once, on the first page.
    ReportBand &head = addBand(BandType::Detail, QStringLiteral("KopBand"), px(192));
    addValue(head, QStringLiteral("Titel"), 8, 43, 400, [this](const ReportContext &) { return titleText(); }, true, 21);
    // Each pair is a field and its top; "Adres" becomes the element KlantAdres at 110. The same
    // three tops go to addNumberRows below, so both columns stay level.
    const std::pair<const char *, int> address[] = {{"Individu", 90}, {"Adres", 110}, {"PcWp", 130}};
    for (const auto &[field, top] : address)
        head.addField(QStringLiteral("Klant") + QString::fromLatin1(field), QRectF(px(8), px(top), px(350), px(18)),
                      QString::fromLatin1(field))
            .font = font(15);
    addNumberRows(head, 368, 540, 563, {90, 110, 130});
    ReportBand &free = head.addChild(QStringLiteral("VrijeRuimteBand"), px(8));
    free.addChild(QStringLiteral("TussenBand"), px(8));

    addLineBands({.labelX = 8, .valueX = 177, .firstRowTop = 25, .rowStep = 16, .kindX = 440, .euroTextX = 536,
                  .euroPictureX = 536, .priceX = 552, .markX = 656, .partLabelX = 40, .descriptionX = 176,
                  .descriptionWidth = 109, .plateWithFrame = false});

    ReportBand &totals = addBand(BandType::Summary, QStringLiteral("TotaalBand"), px(322));
    // Keeps the totals at the foot of the page however few lines precede them.
    totals.alignToBottom = true;
    addTotals(totals,
              {.labelX = 384, .euroTextX = 536, .euroPictureX = 536, .amountX = 552, .vatX = 16, .rateX = 72,
               .bedragX = 128, .vatEuroTextX = 240, .vatEuroPictureX = 240, .vatAmountX = 307, .vatTop = 199,
               .textX = 16, .textTop = 261, .footerTop = 278, .footerSize = 15},
              [this] { amounts.close(data.ontvangenBedrag); });

    beforePrint = [this](Report &) {
        // Clears the running amounts first, so that an earlier run does not count towards this
        // one.
        amounts.reset();
        // A layout value of 1.5 gives a margin of 15.
        leftMargin = layoutNumber("Kantlijn_Links") * 10;
        band(QStringLiteral("VrijeRuimteBand"))->height = px(freeAreaHeight());
    };
}
