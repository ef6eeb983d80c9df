#include "reports/LineSalesOverview.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "shell/ShopReportHeader.h"
#include "shell/ZomDatM.h"

namespace
{

constexpr double PageWidth = 190;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");
const QString MinutesFormat = QStringLiteral("###,##0");
const QString MinutesTotalFormat = QStringLiteral("###,###,##0");

QString lineTable(SoldLines kind)
{
    return kind == SoldLines::Parts ? QStringLiteral("RGLONDER") : QStringLiteral("RGLWERKP");
}

} // namespace

void prepareSoldLines(Query &query, Database &db, SoldLines kind, const SalesReportSelection &selection)
{
    using F = SalesLineFilter;
    const F filter(db, selection,
                   F::upTo(F::Private) | F::step(F::Supply) | F::step(F::Group) | F::step(F::Subgroup),
                   F::PrivateSales::PAndRepairNotes);
    const QString second =
        kind == SoldLines::Parts ? q("InkoopPrys") : QStringLiteral("%1, R.%2").arg(q("Tijd"), q("Btw"));
    query.setSql(
        QStringLiteral("SELECT R.%1, R.%2, F.%3, R.%4, R.%5, G.%6 FROM %7 WHERE %8 ORDER BY R.%1, R.%2")
            .arg(q("FactuurNr"), q("VolgNr"), q("Afleverdatum"), q("Omschrijving"), second, q("Prijs"),
                 SalesLineFilter::fromClause(lineTable(kind)), filter.where()));
    for (const QVariant &value : filter.params())
        query.addBindValue(value);
}

void selectSoldLines(QueryRows &rows, Database &db, SoldLines kind, const SalesReportSelection &selection)
{
    Query query(db);
    prepareSoldLines(query, db, kind, selection);
    rows.read(query);
}

SoldLinesOverviewReport::SoldLinesOverviewReport(Database &db, SoldLines kind,
                                                 const SalesReportSelection &selection)
    : m_kind(kind), m_selection(selection)
{
    const bool parts = kind == SoldLines::Parts;
    name = parts ? QStringLiteral("VerkoopOverzichtOnderdelenQuickReport")
                 : QStringLiteral("VerkoopOverzichtWerkzaamhedenQuickReport");
    title = parts ? QStringLiteral("Verkoop overzicht onderdelen")
                  : QStringLiteral("Verkoop overzicht werkzaamheden");
    printFunction = QStringLiteral("DiversenPrinter");
    selectSoldLines(Rows, db, kind, selection);
    layOut();
    dataSource = &Rows;
    beforePrint = [this](Report &) { QuickReportBeforePrint(); };
}

void SoldLinesOverviewReport::QuickReportBeforePrint()
{
    prijsTotaal = {};
    inkoopTotaal = {};
    tijdTotaal = 0;
}

bool SoldLinesOverviewReport::DetailQRBandBeforePrint(const ReportContext &context)
{
    // The statement kept only the lines that pass; each one printed counts.
    prijsTotaal += Money::fromDouble(context.value(QStringLiteral("Prijs")).toDouble());
    if (m_kind == SoldLines::Parts)
        inkoopTotaal += Money::fromDouble(context.value(QStringLiteral("InkoopPrys")).toDouble());
    else
        tijdTotaal += context.value(QStringLiteral("Tijd")).toInt();
    return true;
}

void SoldLinesOverviewReport::QRSummaryBandBeforePrint(ReportBand &summary)
{
    summary.element(QStringLiteral("PrijsTotaalQRLabel"))->caption =
        formatReportNumber(TotalFormat, prijsTotaal.toDouble());
    summary.element(QStringLiteral("TweedeTotaalQRLabel"))->caption =
        m_kind == SoldLines::Parts ? formatReportNumber(TotalFormat, inkoopTotaal.toDouble())
                                   : formatReportNumber(MinutesTotalFormat, tijdTotaal);
}

void SoldLinesOverviewReport::layOut()
{
    const bool parts = m_kind == SoldLines::Parts;
    const SalesReportSelection &s = m_selection;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 36);
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(s.fromText, s.toText), 0, 120}});
    addSelectionLabels(header, ShopPageHeaderTop + 5,
                       {{"GroepQRLabel", QStringLiteral("Groep: ") + s.groepText, 0, 90},
                        {"SubgroepQRLabel", QStringLiteral("Subgroep: ") + s.subGroepText, 95, 95}});
    addColumnLabels(header, ShopPageHeaderTop + 10,
                    {{"OptiesQRLabel", QStringLiteral("Opties: ") + salesOptionsLine(s), 0, PageWidth}});
    // Parts: purchase price and price; labour: minutes, amount and the VAT index. The description
    // holds its 50 characters.
    const double second = 128;
    const double secondWidth = parts ? 28 : 20;
    const double price = parts ? 160 : 150;
    const double priceWidth = parts ? 30 : 28;
    QList<ReportColumn> titles = {{"FactuurNrTitel", QStringLiteral("Factuurnr."), 0, 18},
                                  {"DatumTitel", QStringLiteral("Datum"), 19, 18},
                                  {"OmschrijvingTitel", QStringLiteral("Omschrijving"), 38, 88}};
    QList<ReportColumn> fields = {{"FactuurNrQRDBText", QStringLiteral("FactuurNr"), 0, 18},
                                  {"AfleverdatumQRDBText", QStringLiteral("Afleverdatum"), 19, 18},
                                  {"OmschrijvingQRDBText", QStringLiteral("Omschrijving"), 38, 88}};
    if (parts) {
        titles << ReportColumn{"InkoopprijsTitel", QStringLiteral("Inkoopprijs"), second, secondWidth, true}
               << ReportColumn{"VerkoopprijsTitel", QStringLiteral("Verkoopprijs"), price, priceWidth, true};
        fields << ReportColumn{"InkoopPrysQRDBText", QStringLiteral("InkoopPrys"), second, secondWidth, true,
                               PriceFormat}
               << ReportColumn{"PrijsQRDBText", QStringLiteral("Prijs"), price, priceWidth, true,
                               PriceFormat};
    } else {
        titles << ReportColumn{"TijdTitel", QStringLiteral("Tijd"), second, secondWidth, true}
               << ReportColumn{"BedragTitel", QStringLiteral("Bedrag"), price, priceWidth, true}
               << ReportColumn{"BtwTitel", QStringLiteral("Btw"), 180, 10, true};
        fields << ReportColumn{"TijdQRDBText", QStringLiteral("Tijd"), second, secondWidth,
                               true,           MinutesFormat}
               << ReportColumn{"PrijsQRDBText", QStringLiteral("Prijs"), price, priceWidth, true, PriceFormat}
               << ReportColumn{"BtwQRDBText", QStringLiteral("Btw"), 180, 10, true};
    }
    addColumnLabels(header, 30, titles);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 4);
    addColumnFields(detail, 0, fields, 4);
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        return DetailQRBandBeforePrint(context);
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 8);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("TotaalQRLabel"), QRectF(0, 2, 20, 5), QStringLiteral("Totaal"))
        .font.setBold(true);
    const auto right = [&summary](const char *name, double end) {
        summary.addLabel(QString::fromLatin1(name), QRectF(end - 30, 2, 30, 5), QString()).alignment =
            Qt::AlignRight | Qt::AlignTop;
    };
    // Each total ends where its column ends.
    right("TweedeTotaalQRLabel", second + secondWidth);
    right("PrijsTotaalQRLabel", price + priceWidth);
    summary.beforePrint = [this](ReportBand &band, ReportContext &) {
        QRSummaryBandBeforePrint(band);
        return true;
    };
    useListType(*this);
}

SoldLinesOverviewForm::SoldLinesOverviewForm(const char *objectName, const QString &caption, SoldLines kind)
    : SalesReportForm(objectName, caption, 83, Kinds{Particulier | Doorlevering, Particulier | Doorlevering}),
      m_kind(kind)
{
    addGroupFields(kind == SoldLines::Parts ? 2 : 3, true);
    ComboBoxenUitschakelen(this, false);
}

std::unique_ptr<Report> SoldLinesOverviewForm::createReport()
{
    if (!selectionIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    // An empty line table prints nothing at all.
    if (!anyRows(db, lineTable(m_kind)))
        return nullptr;
    return makeReport(db, selection());
}
