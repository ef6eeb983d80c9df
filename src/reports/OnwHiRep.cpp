#include "reports/OnwHiRep.h"

#include "platform/report/DisplayFormat.h"
#include "reports/ListReportParts.h"

namespace
{

const QString PriceFormat = QStringLiteral("###,##0.00");
const QString CountFormat = QStringLiteral("###,###,##0");
const QString TotalFormat = QStringLiteral("###,###,##0.00");

} // namespace

THistorischOverzichtReparatiesQuickReport::THistorischOverzichtReparatiesQuickReport(
    Database &db, const RepairListSelection &selection)
    : RepairListReport(db, RepairList::History, selection)
{
    name = QStringLiteral("HistorischOverzichtReparatiesQuickReport");
    title = QStringLiteral("Historisch overzicht reparaties");
    OnderdelenLines = linesOf(db, "RGLONDER", {QStringLiteral("Omschrijving"), QStringLiteral("Prys")});
    layOut();
    beforePrint = [this](Report &) { HistorischOverzichtReparatiesQuickReportBeforePrint(); };
}

void THistorischOverzichtReparatiesQuickReport::HistorischOverzichtReparatiesQuickReportBeforePrint()
{
    monteur = {};
    generaal = {};
}

bool THistorischOverzichtReparatiesQuickReport::DetailQRBandBeforePrint()
{
    ++monteur.notas;
    ++generaal.notas;
    return true;
}

bool THistorischOverzichtReparatiesQuickReport::WerkzaamhedenQRSubDetailBeforePrint(
    const ReportContext &context)
{
    const Money prys = Money::fromDouble(context.value(QStringLiteral("Prys")).toDouble());
    const int tijd = context.value(QStringLiteral("Tijd")).toInt();
    for (Totals *t : {&monteur, &generaal}) {
        t->arbeid += prys;
        t->minuten += tijd;
    }
    return true;
}

bool THistorischOverzichtReparatiesQuickReport::OnderdelenQRSubDetailBeforePrint(const ReportContext &context)
{
    const Money prys = Money::fromDouble(context.value(QStringLiteral("Prys")).toDouble());
    monteur.onderdelen += prys;
    generaal.onderdelen += prys;
    return m_selection.onderdelen;
}

bool THistorischOverzichtReparatiesQuickReport::MonteurQRGroupFooterBeforePrint()
{
    return m_selection.perMonteur;
}

void THistorischOverzichtReparatiesQuickReport::addTotals(ReportBand &band, const char *prefix,
                                                          const Totals &totals)
{
    const QString p = QString::fromLatin1(prefix);
    addComputedText(band, p + QStringLiteral("NotasQRExpr"), QRectF(75, 1, 20, 5),
                    [&totals] { return formatReportNumber(CountFormat, totals.notas); });
    addComputedText(band, p + QStringLiteral("MinutenQRExpr"), QRectF(95, 1, 25, 5),
                    [&totals] { return formatReportNumber(CountFormat, totals.minuten); });
    band.addLabel(p + QStringLiteral("MinQRLabel"), QRectF(121, 1, 10, 5), QStringLiteral("min."));
    addComputedText(band, p + QStringLiteral("ArbeidQRExpr"), QRectF(131, 1, 28, 5),
                    [&totals] { return formatReportNumber(TotalFormat, totals.arbeid.toDouble()); });
    addComputedText(band, p + QStringLiteral("OnderdelenQRExpr"), QRectF(160, 1, 30, 5),
                    [&totals] { return formatReportNumber(TotalFormat, totals.onderdelen.toDouble()); });
}

void THistorischOverzichtReparatiesQuickReport::layOut()
{
    addListHeader({{"DatumTitel", QStringLiteral("Datum"), 0, 20},
                   {"FactuurTitel", QStringLiteral("Factuur"), 20, 15},
                   {"MonteurTitel", QStringLiteral("Monteur"), 35, 25},
                   {"KlantTitel", QStringLiteral("Klant"), 60, 40},
                   {"PlaatsTitel", QStringLiteral("Plaats"), 100, 25},
                   {"MerkTitel", QStringLiteral("Merk"), 125, 20},
                   {"TypeTitel", QStringLiteral("Type"), 145, 20},
                   {"FrameNrTitel", QStringLiteral("Framenr./Kent."), 165, 25}});

    // The notes of one mechanic; his name and totals print only in mechanic order.
    ReportBand &group = addGroupOnField(QStringLiteral("MonteurQRGroup"), QStringLiteral("Werknemer"), 6, 7);
    group.addField(QStringLiteral("MonteurNaamQRDBText"), QRectF(0, 1, 60, 5), QStringLiteral("Monteur"))
        .font.setBold(true);
    group.beforePrint = [this](ReportBand &, ReportContext &) {
        // Each mechanic counts from 0, whether the one before had his footer printed or not.
        monteur = {};
        return m_selection.perMonteur;
    };
    ReportBand &footer = *group.footer;
    footer.addLabel(QStringLiteral("MonteurTotaalQRLabel"), QRectF(0, 1, 15, 5), QStringLiteral("Totaal"));
    footer.addField(QStringLiteral("MonteurTotaalNaamQRDBText"), QRectF(15, 1, 60, 5),
                    QStringLiteral("Monteur"));
    addTotals(footer, "Monteur", monteur);
    footer.beforePrint = [this](ReportBand &, ReportContext &) { return MonteurQRGroupFooterBeforePrint(); };

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 6);
    addColumnFields(detail, 1,
                    {{"DatumQRDBText", QStringLiteral("Datum"), 0, 20},
                     {"NummerQRDBText", QStringLiteral("Nummer"), 20, 15},
                     {"MonteurQRDBText", QStringLiteral("Monteur"), 35, 25}});
    addRowValue(detail, "KlantQRExpr", QRectF(60, 1, 40, 5), &RepairListReport::klant);
    addColumnFields(detail, 1,
                    {{"PlaatsQRDBText", QStringLiteral("KlantPlaats"), 100, 25},
                     {"MerkQRDBText", QStringLiteral("Merk"), 125, 20},
                     {"TypeQRDBText", QStringLiteral("Type"), 145, 20}});
    addRowValue(detail, "FrameNrQRExpr", QRectF(165, 1, 25, 5), &RepairListReport::frameOfKenteken);
    detail.beforePrint = [this](ReportBand &, ReportContext &) { return DetailQRBandBeforePrint(); };

    ReportBand &work = addBand(BandType::SubDetail, QStringLiteral("WerkzaamhedenQRSubDetail"), 5);
    work.addLabel(QStringLiteral("WerkzaamhedenSoortQRLabel"), QRectF(20, 0, 5, 5), QStringLiteral("W"));
    work.addField(QStringLiteral("WerkzaamhedenOmschrijvingQRDBText"), QRectF(25, 0, 100, 5),
                  QStringLiteral("Omschrijving"));
    addRowValue(
        work, "WerkzaamhedenTijdQRExpr", QRectF(125, 0, 25, 5),
        [](const ReportContext &c) {
            return QVariant(c.value(QStringLiteral("Tijd")).toString() + QStringLiteral(" min."));
        },
        {}, true);
    work.addField(QStringLiteral("WerkzaamhedenPrysQRDBText"), QRectF(150, 0, 30, 5), QStringLiteral("Prys"),
                  PriceFormat)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    work.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return WerkzaamhedenLines->of(c.value(QStringLiteral("Nummer")));
    };
    work.beforePrint = [this](ReportBand &, ReportContext &c) {
        return WerkzaamhedenQRSubDetailBeforePrint(c);
    };

    ReportBand &parts = addBand(BandType::SubDetail, QStringLiteral("OnderdelenQRSubDetail"), 5);
    parts.addLabel(QStringLiteral("OnderdelenSoortQRLabel"), QRectF(20, 0, 5, 5), QStringLiteral("O"));
    parts.addField(QStringLiteral("OnderdelenOmschrijvingQRDBText"), QRectF(25, 0, 125, 5),
                   QStringLiteral("Omschrijving"));
    parts
        .addField(QStringLiteral("OnderdelenPrysQRDBText"), QRectF(150, 0, 30, 5), QStringLiteral("Prys"),
                  PriceFormat)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    parts.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return OnderdelenLines->of(c.value(QStringLiteral("Nummer")));
    };
    parts.beforePrint = [this](ReportBand &, ReportContext &c) {
        return OnderdelenQRSubDetailBeforePrint(c);
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 8);
    summary.addLine(QStringLiteral("GeneraalQRShape"), QRectF(0, 0.5, 190, 0));
    summary
        .addLabel(QStringLiteral("GeneraalQRLabel"), QRectF(0, 1, 40, 5), QStringLiteral("Totaal generaal"))
        .font.setBold(true);
    addTotals(summary, "Generaal", generaal);
}
