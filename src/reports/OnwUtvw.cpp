#include "reports/OnwUtvw.h"

#include "reports/ListReportParts.h"

TOverzichtUitteVoerenWerkzaamhedenQuickReport::TOverzichtUitteVoerenWerkzaamhedenQuickReport(
    Database &db, const RepairListSelection &selection)
    : RepairListReport(db, RepairList::Jobs, selection)
{
    name = QStringLiteral("OverzichtUitteVoerenWerkzaamhedenQuickReport");
    title = QStringLiteral("Nog uit te voeren werkzaamheden");
    layOut();
}

void TOverzichtUitteVoerenWerkzaamhedenQuickReport::layOut()
{
    addListHeader({{"DatumTitel", QStringLiteral("Datum"), 0, 20},
                   {"TijdTitel", QStringLiteral("Tijd"), 20, 10},
                   {"MonteurTitel", QStringLiteral("Monteur"), 30, 25},
                   {"KlantTitel", QStringLiteral("Klant"), 55, 40},
                   {"TelefoonTitel", QStringLiteral("Telefoonnr."), 95, 22},
                   {"MerkTitel", QStringLiteral("Merk"), 117, 20},
                   {"TypeTitel", QStringLiteral("Type"), 137, 23},
                   {"FrameNrTitel", QStringLiteral("Framenr./Kent."), 160, 30}});
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 6);
    addColumnFields(
        detail, 1,
        {{"DatumGereedQRDBText", QStringLiteral("DatumGereed"), 0, 20},
         {"TijdGereedQRDBText", QStringLiteral("TijdGereed"), 20, 10, false, QStringLiteral("hh:nn")},
         {"MonteurQRDBText", QStringLiteral("Monteur"), 30, 25}});
    addRowValue(detail, "KlantQRExpr", QRectF(55, 1, 40, 5), &RepairListReport::klant);
    addColumnFields(detail, 1,
                    {{"TelefoonQRDBText", QStringLiteral("KlantTelefoon"), 95, 22},
                     {"MerkQRDBText", QStringLiteral("Merk"), 117, 20},
                     {"TypeQRDBText", QStringLiteral("Type"), 137, 23}});
    addRowValue(detail, "FrameNrQRExpr", QRectF(160, 1, 30, 5), &RepairListReport::frameOfKenteken);

    ReportBand &work = addBand(BandType::SubDetail, QStringLiteral("WerkzaamhedenQRSubDetail"), 5);
    work.addLabel(QStringLiteral("StreepQRLabel"), QRectF(30, 0, 5, 5), QStringLiteral("-"));
    work.addField(QStringLiteral("OmschrijvingQRDBText"), QRectF(35, 0, 120, 5),
                  QStringLiteral("Omschrijving"));
    work.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return WerkzaamhedenLines->of(c.value(QStringLiteral("Nummer")));
    };
}
