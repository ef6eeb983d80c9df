/*
 * Prints delivered repair notes with their labour and part lines, and adds up notes, minutes and
 * amounts per mechanic and overall. The bands nest: a mechanic group holds the notes, and each
 * note has two sub-detail bands whose lines are looked up by its number. The callback of a note or
 * line band first adds to monteur and generaal, then returns whether the band prints, so hidden
 * lines still count. The group header resets monteur, and the footer and summary read the totals
 * at the moment they print.
 */
#include "reports/OnwHiRep.h"

#include "platform/report/DisplayFormat.h"
#include "reports/ListReportParts.h"

namespace
{

// Line amounts use PriceFormat, note and minute counts use CountFormat, and summed amounts use
// TotalFormat.
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString CountFormat = QStringLiteral("###,###,##0");
const QString TotalFormat = QStringLiteral("###,###,##0.00");

// The columns of the amounts: the labour lines' and their totals, the part lines' and theirs, each
// wide enough for -9.999.999,99 and a total to 99.999.999,99 clear of the minutes before it.
constexpr double ArbeidEnd = 165;
constexpr double OnderdelenEnd = 190;
// The columns are placed by their right edge: labour runs from 165 - 21 = 144 to 165 and parts
// from 169 to 190, while the minutes before them end at 138.
constexpr double AmountWidth = 21;

} // namespace

THistorischOverzichtReparatiesQuickReport::THistorischOverzichtReparatiesQuickReport(
    Database &db, const RepairListSelection &selection)
    : RepairListReport(db, RepairList::History, selection)
{
    name = QStringLiteral("HistorischOverzichtReparatiesQuickReport");
    title = QStringLiteral("Historisch overzicht reparaties");
    // The part lines are prepared even when the selection leaves them out, because the totals need
    // their amounts.
    OnderdelenLines = linesOf(db, "RGLONDER", {QStringLiteral("Omschrijving"), QStringLiteral("Prys")});
    layOut();
    beforePrint = [this](Report &) { HistorischOverzichtReparatiesQuickReportBeforePrint(); };
}

// Both totals are reset at the start of a printing, so that printing the same report again does
// not double them. Assigning in place matters: the total texts hold references to these two
// objects.
void THistorischOverzichtReparatiesQuickReport::HistorischOverzichtReparatiesQuickReportBeforePrint()
{
    monteur = {};
    generaal = {};
}

// A note counts for its mechanic and for the whole list at once, which keeps the general total
// equal to the sum of the mechanics' totals.
bool THistorischOverzichtReparatiesQuickReport::DetailQRBandBeforePrint()
{
    ++monteur.notas;
    ++generaal.notas;
    return true;
}

// An empty price or time reads as 0 and leaves the totals as they are. Amounts are added up as
// Money and turned back into a double only when they are formatted.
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

// The amount is added before the selection is looked at, so the parts totals are the same whether
// the part lines print or not.
bool THistorischOverzichtReparatiesQuickReport::OnderdelenQRSubDetailBeforePrint(const ReportContext &context)
{
    const Money prys = Money::fromDouble(context.value(QStringLiteral("Prys")).toDouble());
    monteur.onderdelen += prys;
    generaal.onderdelen += prys;
    return m_selection.onderdelen;
}

// Hiding the footer does not disturb the count, as the next group header resets monteur itself.
bool THistorischOverzichtReparatiesQuickReport::MonteurQRGroupFooterBeforePrint()
{
    return m_selection.perMonteur;
}

// Puts the same row of totals in the mechanic's footer and in the summary; the prefix keeps the
// field names of the two apart. The closures keep a reference to totals and read it as the band
// prints, so the caller must pass a member of the report, never a temporary.
void THistorischOverzichtReparatiesQuickReport::addTotals(ReportBand &band, const char *prefix,
                                                          const Totals &totals)
{
    const QString p = QString::fromLatin1(prefix);
    addComputedText(band, p + QStringLiteral("NotasQRExpr"), QRectF(88, 1, 18, 4),
                    [&totals] { return formatReportNumber(CountFormat, totals.notas); });
    addComputedText(band, p + QStringLiteral("MinutenQRExpr"), QRectF(110, 1, 20, 4),
                    [&totals] { return formatReportNumber(CountFormat, totals.minuten); });
    // The unit ends at 131 + 7 = 138, the same edge as the minutes of a labour line, 113 + 25 =
    // 138.
    band.addLabel(p + QStringLiteral("MinQRLabel"), QRectF(131, 1, 7, 4), QStringLiteral("min."));
    addComputedText(band, p + QStringLiteral("ArbeidQRExpr"), QRectF(ArbeidEnd - AmountWidth, 1, AmountWidth, 4),
                    [&totals] { return formatReportNumber(TotalFormat, totals.arbeid.toDouble()); });
    addComputedText(band, p + QStringLiteral("OnderdelenQRExpr"),
                    QRectF(OnderdelenEnd - AmountWidth, 1, AmountWidth, 4),
                    [&totals] { return formatReportNumber(TotalFormat, totals.onderdelen.toDouble()); });
}

void THistorischOverzichtReparatiesQuickReport::layOut()
{
    // The starts and widths return in the detail band's fields below, so a column must be changed
    // in both places. The last one ends at 157 + 33 = 190, in line with the parts amounts and the
    // rule of the summary.
    addListHeader({{"DatumTitel", QStringLiteral("Datum"), 0, 18},
                   {"FactuurTitel", QStringLiteral("Factuur"), 19, 13},
                   {"MonteurTitel", QStringLiteral("Monteur"), 33, 25},
                   {"KlantTitel", QStringLiteral("Klant"), 59, 31},
                   {"PlaatsTitel", QStringLiteral("Plaats"), 91, 24},
                   {"MerkTitel", QStringLiteral("Merk"), 116, 20},
                   {"TypeTitel", QStringLiteral("Type"), 137, 19},
                   {"FrameNrTitel", QStringLiteral("Framenr./Kent."), 157, 33}});

    // The notes of one mechanic; his name and totals print only in mechanic order.
    ReportBand &group = addGroupOnField(QStringLiteral("MonteurQRGroup"), QStringLiteral("Werknemer"), 6, 6);
    group.addField(QStringLiteral("MonteurNaamQRDBText"), QRectF(0, 1, 60, 4), QStringLiteral("Monteur"))
        .font.setBold(true);
    group.beforePrint = [this](ReportBand &, ReportContext &) {
        // Each mechanic counts from 0, whether the one before had his footer printed or not.
        monteur = {};
        // In other orders the group still breaks whenever the mechanic changes, but then it prints
        // nothing.
        return m_selection.perMonteur;
    };
    ReportBand &footer = *group.footer;
    footer.addLabel(QStringLiteral("MonteurTotaalQRLabel"), QRectF(0, 1, 12, 4), QStringLiteral("Totaal"));
    footer.addField(QStringLiteral("MonteurTotaalNaamQRDBText"), QRectF(13, 1, 60, 4),
                    QStringLiteral("Monteur"));
    // At this point the totals are still 0; the footer shows what monteur holds when it prints.
    addTotals(footer, "Monteur", monteur);
    footer.beforePrint = [this](ReportBand &, ReportContext &) { return MonteurQRGroupFooterBeforePrint(); };

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    addColumnFields(detail, 1,
                    {{"DatumQRDBText", QStringLiteral("Datum"), 0, 18},
                     {"NummerQRDBText", QStringLiteral("Nummer"), 19, 13},
                     {"MonteurQRDBText", QStringLiteral("Monteur"), 33, 25}},
                    4);
    // The customer, like the frame or registration number further on, is worked out per row by a
    // function of the base class instead of read from one field.
    addRowValue(detail, "KlantQRExpr", QRectF(59, 1, 31, 4), &RepairListReport::klant);
    addColumnFields(detail, 1,
                    {{"PlaatsQRDBText", QStringLiteral("KlantPlaats"), 91, 24},
                     {"MerkQRDBText", QStringLiteral("Merk"), 116, 20},
                     {"TypeQRDBText", QStringLiteral("Type"), 137, 19}},
                    4);
    addRowValue(detail, "FrameNrQRExpr", QRectF(157, 1, 33, 4), &RepairListReport::frameOfKenteken);
    detail.beforePrint = [this](ReportBand &, ReportContext &) { return DetailQRBandBeforePrint(); };

    // A labour line's minutes end where the minute totals end, its amount over the labour totals;
    // a part line's amount stands over the parts totals.
    ReportBand &work = addBand(BandType::SubDetail, QStringLiteral("WerkzaamhedenQRSubDetail"), 4);
    // The W here and the O in the parts band tell the two kinds of line apart, as both have their
    // description in the same place.
    work.addLabel(QStringLiteral("WerkzaamhedenSoortQRLabel"), QRectF(19, 0, 3, 4), QStringLiteral("W"));
    work.addField(QStringLiteral("WerkzaamhedenOmschrijvingQRDBText"), QRectF(23, 0, 95, 4),
                  QStringLiteral("Omschrijving"));
    addRowValue(
        work, "WerkzaamhedenTijdQRExpr", QRectF(113, 0, 25, 4),
        [](const ReportContext &c) {
            return QVariant(c.value(QStringLiteral("Tijd")).toString() + QStringLiteral(" min."));
        },
        {}, true);
    work.addField(QStringLiteral("WerkzaamhedenPrysQRDBText"), QRectF(ArbeidEnd - AmountWidth, 0, AmountWidth, 4),
                  QStringLiteral("Prys"), PriceFormat)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // The lines are those of the note being printed, found by its Nummer.
    work.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return WerkzaamhedenLines->of(c.value(QStringLiteral("Nummer")));
    };
    work.beforePrint = [this](ReportBand &, ReportContext &c) {
        return WerkzaamhedenQRSubDetailBeforePrint(c);
    };

    ReportBand &parts = addBand(BandType::SubDetail, QStringLiteral("OnderdelenQRSubDetail"), 4);
    parts.addLabel(QStringLiteral("OnderdelenSoortQRLabel"), QRectF(19, 0, 3, 4), QStringLiteral("O"));
    parts.addField(QStringLiteral("OnderdelenOmschrijvingQRDBText"), QRectF(23, 0, 95, 4),
                   QStringLiteral("Omschrijving"));
    parts
        .addField(QStringLiteral("OnderdelenPrysQRDBText"), QRectF(OnderdelenEnd - AmountWidth, 0, AmountWidth, 4),
                  QStringLiteral("Prys"), PriceFormat)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // This source is set whatever the selection says: without rows the callback below would never
    // run and the parts totals would stay 0.
    parts.subDetailSource = [this](const ReportContext &c) -> ReportDataSource * {
        return OnderdelenLines->of(c.value(QStringLiteral("Nummer")));
    };
    parts.beforePrint = [this](ReportBand &, ReportContext &c) {
        return OnderdelenQRSubDetailBeforePrint(c);
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 7);
    summary.addLine(QStringLiteral("GeneraalQRShape"), QRectF(0, 0.5, 190, 0));
    summary
        .addLabel(QStringLiteral("GeneraalQRLabel"), QRectF(0, 1, 40, 4), QStringLiteral("Totaal generaal"))
        .font.setBold(true);
    // The summary comes after the last note, so generaal is complete when these texts are read.
    addTotals(summary, "Generaal", generaal);
    useListType(*this);
}
