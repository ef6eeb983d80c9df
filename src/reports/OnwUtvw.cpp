/*
 * Lays out the list of repair work still to be done: column titles, one row per repair order and,
 * beneath it, a row for each labour line of that order. The base class receives the selection and
 * the Jobs list; this code names the report and places its bands. The order row mixes plain fields
 * with values that RepairListReport works out, and the labour band asks WerkzaamhedenLines for its
 * rows by the order's Nummer.
 */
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
    addListHeader({{"DatumTitel", QStringLiteral("Datum"), 0, 18},
                   {"TijdTitel", QStringLiteral("Tijd"), 19, 10},
                   {"MonteurTitel", QStringLiteral("Monteur"), 30, 25},
                   {"KlantTitel", QStringLiteral("Klant"), 56, 33},
                   {"TelefoonTitel", QStringLiteral("Telefoonnr."), 90, 19},
                   {"MerkTitel", QStringLiteral("Merk"), 110, 20},
                   {"TypeTitel", QStringLiteral("Type"), 131, 25},
                   {"FrameNrTitel", QStringLiteral("Framenr./Kent."), 157, 33}});
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    addColumnFields(
        detail, 1,
        {{"DatumGereedQRDBText", QStringLiteral("DatumGereed"), 0, 18},
         {"TijdGereedQRDBText", QStringLiteral("TijdGereed"), 19, 10, false, QStringLiteral("hh:mm")},
         {"MonteurQRDBText", QStringLiteral("Monteur"), 30, 25}},
        4);
    // Worked out by a RepairListReport method instead of read from one field. It stands between
    // the two field lists, under its title at 56.
    addRowValue(detail, "KlantQRExpr", QRectF(56, 1, 33, 4), &RepairListReport::klant);
    addColumnFields(detail, 1,
                    {{"TelefoonQRDBText", QStringLiteral("KlantTelefoon"), 90, 19},
                     {"MerkQRDBText", QStringLiteral("Merk"), 110, 20},
                     {"TypeQRDBText", QStringLiteral("Type"), 131, 25}},
                    4);
    addRowValue(detail, "FrameNrQRExpr", QRectF(157, 1, 33, 4), &RepairListReport::frameOfKenteken);

    ReportBand &work = addBand(BandType::SubDetail, QStringLiteral("WerkzaamhedenQRSubDetail"), 4);
    work.addLabel(QStringLiteral("StreepQRLabel"), QRectF(30, 0, 3, 4), QStringLiteral("-"));
    work.addField(QStringLiteral("OmschrijvingQRDBText"), QRectF(34, 0, 120, 4),
                  QStringLiteral("Omschrijving"));
    // Asked with the context of the order row, so the labour lines are those of the order above
    // them.
    work.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return WerkzaamhedenLines->of(c.value(QStringLiteral("Nummer")));
    };
    useListType(*this);
}
