/*
 * Adds stock, purchase price, barcode and weight columns to the shared parts list and sums three
 * totals while it prints. The detail band's beforePrint decides per article whether its line
 * appears and adds stock times price and weight to the members. The summary texts read those
 * members when they are evaluated, not when the layout is built. The report's own beforePrint sets
 * them back to zero, so a second print of the same object does not add to the first.
 */
#include "stock/OnwVrrOn.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

TVoorraadOnderdelenQuickReport::TVoorraadOnderdelenQuickReport(Database &db, const PartsListSelection &selection)
    : PartsListReport(db, selection, QStringLiteral("Voorraad overzicht onderdelen"))
{
    name = QStringLiteral("VoorraadOnderdelenQuickReport");
    const bool inkoop = selection.inkoopprijs;
    PageHeader.addLabel(QStringLiteral("OptiesQRLabel"), QRectF(130, ShopPageHeaderTop, 140, 5),
                        QStringLiteral("Opties: ") + (selection.alleenVoorraad
                                                          ? QStringLiteral("Alleen onderdelen met voorraad")
                                                          : QStringLiteral("Alle onderdelen")));
    addArticleTitles({{"AantalTitel", QStringLiteral("Aantal"), 162, 15, true},
                      {"InkprijsTitel", inkoop ? QStringLiteral("Ink.prijs") : QString(), 177, 25, true},
                      {"BarcodeTitel", QStringLiteral("Barcode"), 207, 40},
                      {"GewichtTitel", QStringLiteral("Gewicht"), 247, 25, true}});
    ReportBand &detail =
        addArticleLine({{"VoorraadQRDBText", QStringLiteral("Voorraad"), 162, 15, true},
                        {"Inkoopprijs1QRDBText", QStringLiteral("Inkoopprijs1"), 177, 25, true, PriceFormat},
                        {"BarcodeQRDBText", QStringLiteral("Barcode"), 207, 40},
                        {"GewichtQRDBText", QStringLiteral("VerkoopTeller1"), 247, 25, true, QStringLiteral("##,###,##0")}});
    // Hidden together with its title, which is empty without inkoopprijs; barcode and weight keep
    // their fixed places.
    detail.element(QStringLiteral("Inkoopprijs1QRDBText"))->visible = inkoop;
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        const QVariant voorraad = context.value(QStringLiteral("Voorraad"));
        // A null stock is treated as no stock. With alleenVoorraad returning false drops the line
        // before anything is added; otherwise the article prints but adds to no total.
        if (m_selection.alleenVoorraad && (voorraad.isNull() || voorraad.toInt() == 0))
            return false;
        if (voorraad.isNull())
            return true;
        // A negative stock counts too: it lowers the values.
        const int aantal = voorraad.toInt();
        const QVariant inkoop = context.value(QStringLiteral("Inkoopprijs1"));
        const QVariant verkoop = context.value(QStringLiteral("VerkPrys"));
        const QVariant gewicht = context.value(QStringLiteral("VerkoopTeller1"));
        // Each value is tested by itself, so an article without a purchase price still adds its
        // sales value and weight. A stock of -2 at 10.00 lowers the total by 20.00.
        if (!inkoop.isNull())
            inkoopwaarde += Money::fromDouble(inkoop.toDouble()) * aantal;
        if (!verkoop.isNull())
            verkoopwaarde += Money::fromDouble(verkoop.toDouble()) * aantal;
        // Widened to 64 bits before the multiplication, so that a heavy article with a large stock
        // does not overflow an int.
        if (!gewicht.isNull())
            gewichtGram += qint64(gewicht.toInt()) * aantal;
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), QRectF(0, 2, 40, 5), QStringLiteral("Totalen"));
    addComputedText(summary, QStringLiteral("VerkoopwaardeQRExpr"), QRectF(112, 2, 50, 5),
             [this] { return formatReportNumber(QStringLiteral("###,###,##0.00"), verkoopwaarde.toDouble()); });
    addComputedText(summary, QStringLiteral("InkoopwaardeQRExpr"), QRectF(152, 2, 50, 5), [this] {
        return formatReportNumber(QStringLiteral("###,###,##0.00"), inkoopwaarde.toDouble());
    }).visible = inkoop;
    addComputedText(summary, QStringLiteral("GewichtQRExpr"), QRectF(212, 2, 50, 5), [this] {
        // The sum is kept in whole grams and divided only here: 12 pieces of 250 make 3000,
        // printed as 3 kg with three decimals.
        return formatReportNumber(QStringLiteral("###,###,##0.000"), double(gewichtGram) / 1000.0);
    });
    summary.addLabel(QStringLiteral("KgQRLabel"), QRectF(264, 2, 10, 5), QStringLiteral("Kg"));

    beforePrint = [this](Report &) {
        verkoopwaarde = {};
        inkoopwaarde = {};
        gewichtGram = 0;
    };
}
