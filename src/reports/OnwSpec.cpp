/*
 * Lays out a landscape list of single specimens, one line each, with article, frame number,
 * registration, location and price. The rows, and the choice whether a line prints, come from the
 * base class; this class adds the names, the columns and the reset before printing.
 */
#include "reports/OnwSpec.h"

#include "platform/report/ReportColumns.h"
#include "reports/ListColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{
constexpr double PageWidth = 277;
}

TSpecificatiesQuickReport::TSpecificatiesQuickReport(Database &db, const SpecimenSelection &selection)
    : SpecimenReport(db, selection)
{
    name = QStringLiteral("SpecificatiesQuickReport");
    title = QStringLiteral("Overzicht specificaties");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    layOut();
    beforePrint = [this](Report &) { SpecificatiesQuickReportBeforePrint(); };
}

// Each printing starts with an empty record of specimens, so that nothing carried over from an
// earlier run affects which lines it handles.
void TSpecificatiesQuickReport::SpecificatiesQuickReportBeforePrint()
{
    printedSpecimens.clear();
}

void TSpecificatiesQuickReport::layOut()
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 20);
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    // The columns end at 253 + 24 = 277, the full page width, so widening one means narrowing
    // another. The gap of 3 before Merk keeps the number clear of the brand name.
    addListColumns(header, ShopPageHeaderTop + 2, detail, 0,
                   {{"LevKey", QStringLiteral("Lev"), QStringLiteral("LevKey"), 0, 10},
                    {"ArtikelNr", QStringLiteral("Artikelnr."), QStringLiteral("ArtikelNr"), 10, 32},
                    {"SpecNr", QStringLiteral("Nr."), QStringLiteral("SpecNr"), 42, 10, true},
                    {"Merk", QStringLiteral("Merk"), QStringLiteral("MerkNaam"), 55, 28},
                    {"Type", QStringLiteral("Type"), QStringLiteral("Type"), 83, 36},
                    {"Uitvoering", QStringLiteral("Uitvoering"), QStringLiteral("Uitvoering"), 119, 26},
                    {"FrameNr", QStringLiteral("Framenummer"), QStringLiteral("FrameNr"), 145, 38},
                    {"Kenteken", QStringLiteral("Kenteken"), QStringLiteral("Kenteken"), 183, 20},
                    {"Locatie", QStringLiteral("Locatie"), QStringLiteral("Locatie"), 203, 30},
                    {"Datum", QStringLiteral("Datum"), QStringLiteral("Datum"), 233, 20},
                    {"Inkoopprys", QStringLiteral("Prijs"), QStringLiteral("Inkoopprys"), 253, 24, true,
                     QStringLiteral("###,##0.00")}});
    // The inherited callback decides for each row whether its line prints.
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        return DetailQRBandBeforePrint(context);
    };
    useSmallType({&detail});
    useSmallCaptions(header);
    cutLinesToColumns(*this);
}
