/*
 * Prints the invoices of a period with their lines, and adds up totals per main group and per VAT
 * index while the bands are being printed. The constructor first opens the invoice query and the
 * three line sets, then lays out bands that point at them. On each run the totals are cleared, the
 * band hooks add to them row by row, and the summary's cells read them at the end. A hook's return
 * value decides whether its line is shown, separately from the counting.
 */
#include "reports/OnwFBtw.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 190;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");
const QString RateFormat = QStringLiteral("#0.0");

// A null column converts to 0, so a missing amount adds nothing to the totals.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

QString yesNo(const char *name, bool ticked)
{
    return QString::fromLatin1(name) + (ticked ? QStringLiteral("(ja)") : QStringLiteral("(nee)"));
}

QString total(Money amount)
{
    return formatReportNumber(TotalFormat, amount.toDouble());
}

// For VAT and amounts without VAT, which stay unrounded doubles until they are formatted here.
QString total(double amount)
{
    return formatReportNumber(TotalFormat, amount);
}

// The period and the invoice test of the overview, on FACTUUR as F: the delivery day (it may carry
// a time of day) in the period and Status above 0.
QString invoiceCondition()
{
    // Each use of this condition holds two question marks, the first day and the day after the
    // last, in that order. An invoice with a null delivery day or status fails the comparison and
    // is left out.
    return QStringLiteral("F.%1 >= ? AND F.%1 < ? AND F.%2 > 0").arg(q("Afleverdatum"), q("Status"));
}

} // namespace

TFactuurBtwOverzichtQuickReport::TFactuurBtwOverzichtQuickReport(Database &db,
                                                                 const VatOverviewSelection &selection)
    : FactuurQuery(db), m_selection(selection), m_invoices(FactuurQuery)
{
    name = QStringLiteral("FactuurBtwOverzichtQuickReport");
    title = QStringLiteral("Factuur-Btw overzicht");
    printFunction = QStringLiteral("DiversenPrinter");
    // This must come before layOut, which takes the plain pointers of the three line sets; laid
    // out first, the line bands would hold null pointers.
    selectInvoices(db);
    layOut();
    dataSource = &m_invoices;
    beforePrint = [this](Report &) { FactuurBtwOverzichtQuickReportBeforePrint(); };
}

void TFactuurBtwOverzichtQuickReport::selectInvoices(Database &db)
{
    // The end is the day after the last one, compared with "less than". For 1 to 31 March the
    // bounds are 1 March and 1 April, so a delivery on 31 March at 15:30 still counts.
    const QVariantList period{m_selection.from, m_selection.to.addDays(1)};
    // The first arg call fills %1 to %9, the second %10 to %13. %1 is Nummer on both tables: the
    // invoice's own number and the customer's, which is matched with F.Klant. The left join keeps
    // an invoice whose customer is not found, with empty name and address.
    FactuurQuery.setSql(
        QStringLiteral("SELECT F.%1, F.%2, F.%3, K.%4, K.%5, K.%6, K.%7, K.%8, K.%9 FROM %10 F "
                       "LEFT JOIN %11 K ON K.%1 = F.%12 WHERE %13 ORDER BY F.%1")
            .arg(q("Nummer"), q("Afleverdatum"), q("Bedrag"), q("VoorNaam"), q("Naam"), q("Straat"),
                 q("Hsnr"), q("Pc"), q("Plaats"))
            .arg(q("FACTUUR"), q("KLANT"), q("Klant"), invoiceCondition()));
    for (const QVariant &value : period)
        FactuurQuery.addBindValue(value);
    FactuurQuery.open();

    // Each kind's lines of the same invoices, in invoice and line order.
    const auto lines = [&](const char *table, const QString &columns, const QString &joins,
                           const QStringList &names) {
        // The join with FACTUUR repeats the period and status test, so these lines belong to the
        // same invoices as FactuurQuery. FactuurNr comes first in both the SELECT and the list of
        // names; the names after it must follow the order and number of the given columns.
        return std::make_unique<DocumentLines>(
            db,
            QStringLiteral(
                "SELECT R.%1, %2 FROM %3 R JOIN %4 F ON F.%5 = R.%1 %6 WHERE %7 ORDER BY R.%1, R.%8")
                .arg(q("FactuurNr"), columns, q(table), q("FACTUUR"), q("Nummer"), joins, invoiceCondition(),
                     q("VolgNr")),
            period, QStringList{QStringLiteral("FactuurNr")} + names);
    };
    // Price and discount of a two-wheeler come from FACTRGL, matched on invoice and line number,
    // while the VAT index comes from RGL2WIEL itself. A line without a match there still appears,
    // with price and discount 0. The brand's text is looked up in MERKEN by the number stored in
    // the line.
    TweewielerLines =
        lines("RGL2WIEL",
              QStringLiteral("M.%1, R.%2, R.%3, R.%4, R.%5, COALESCE(G.%6, 0), COALESCE(G.%7, 0), R.%8")
                  .arg(q("Merk"), q("Type"), q("Uitvoering"), q("Kleur"), q("ArtikelSoort"), q("Prijs"),
                       q("Korting"), q("Btw")),
              QStringLiteral("LEFT JOIN %1 G ON G.%2 = R.%3 AND G.%4 = R.%4 LEFT JOIN %5 M ON M.%6 = R.%7")
                  .arg(q("FACTRGL"), q("VerkoopNr"), q("FactuurNr"), q("VolgNr"), q("MERKEN"), q("Nummer"),
                       q("Merk")),
              {QStringLiteral("MerkNaam"), QStringLiteral("Type"), QStringLiteral("Uitvoering"),
               QStringLiteral("Kleur"), QStringLiteral("ArtikelSoort"), QStringLiteral("Prijs"),
               QStringLiteral("Korting"), QStringLiteral("Btw")});
    // Parts and labour have the same three columns, so one column list and one list of names serve
    // both tables.
    const QString ownLine = QStringLiteral("R.%1, R.%2, R.%3").arg(q("Omschrijving"), q("Prys"), q("Btw"));
    const QStringList ownNames{QStringLiteral("Omschrijving"), QStringLiteral("Prys"), QStringLiteral("Btw")};
    OnderdeelLines = lines("RGLONDER", ownLine, QString(), ownNames);
    WerkplaatsLines = lines("RGLWERKP", ownLine, QString(), ownNames);
}

double TFactuurBtwOverzichtQuickReport::vatIn(Money amount, double rate)
{
    // The amount includes the VAT, so the rate is taken over 100 plus the rate: 121.00 at 21
    // percent gives 121 * 21 / 121 = 21.00.
    return amount.toDouble() * rate / (100.0 + rate);
}

// Works from the whole sum of a rate, so it is final only after the lines have been counted. Index
// 0 carries no VAT, and an index outside 1 and 2 gives 0 as well.
double TFactuurBtwOverzichtQuickReport::btw(int index) const
{
    if (index == 1)
        return vatIn(basis[1], m_selection.btw1);
    if (index == 2)
        return vatIn(basis[2], m_selection.btw2);
    return 0;
}

void TFactuurBtwOverzichtQuickReport::FactuurBtwOverzichtQuickReportBeforePrint()
{
    // The hooks only add, so without this reset a second run of the same report object would start
    // from the totals of the first.
    factuurTotaal = {};
    for (Money &base : basis)
        base = {};
    tweewielerBedrag = tweewielerKorting = onderdelenTotaal = werkplaatsTotaal = {};
}

void TFactuurBtwOverzichtQuickReport::addToBase(const QVariant &btwIndex, Money amount)
{
    // Another index than 0, 1 or 2 counts in its main group alone.
    const int index = btwIndex.toInt();
    // A null index would convert to 0 and land in the group without VAT, hence the separate test.
    // The range test also keeps the index within the three elements of basis. A part of 50.00 with
    // index 3 raises onderdelenTotaal but no rate, so the VAT block can total less than the main
    // groups.
    if (!btwIndex.isNull() && index >= 0 && index <= 2)
        basis[index] += amount;
}

bool TFactuurBtwOverzichtQuickReport::TweewielerQRSubDetailBeforePrint(const ReportContext &context)
{
    const Money prijs = money(context.value(QStringLiteral("Prijs")));
    const Money korting = money(context.value(QStringLiteral("Korting")));
    // The rate gets the price after discount, while price and discount are kept apart for the main
    // group's columns. A bike of 1000.00 with 50.00 discount adds 950.00 to its rate, 1000.00 to
    // tweewielerBedrag and 50.00 to tweewielerKorting.
    addToBase(context.value(QStringLiteral("Btw")), prijs - korting);
    tweewielerBedrag += prijs;
    tweewielerKorting += korting;
    // The choice is returned only after counting, so a kind that is not listed still counts in the
    // totals. An early return for a hidden kind would change the summary.
    return m_selection.tweewielers;
}

bool TFactuurBtwOverzichtQuickReport::OnderdeelQRSubDetailBeforePrint(const ReportContext &context)
{
    // A part line has a single amount and no discount column, so the same figure goes to the rate
    // and to the main group.
    const Money prys = money(context.value(QStringLiteral("Prys")));
    addToBase(context.value(QStringLiteral("Btw")), prys);
    onderdelenTotaal += prys;
    return m_selection.onderdelen;
}

bool TFactuurBtwOverzichtQuickReport::WerkplaatsQRSubDetailBeforePrint(const ReportContext &context)
{
    const Money prys = money(context.value(QStringLiteral("Prys")));
    addToBase(context.value(QStringLiteral("Btw")), prys);
    werkplaatsTotaal += prys;
    // As with the other kinds, this hides the line without taking it out of the totals.
    return m_selection.werkplaats;
}

// Builds the bands once, before there are any totals. Whatever depends on a row or a total is
// therefore passed as a function to be called during printing; only the selection's texts and
// rates are fixed here.
void TFactuurBtwOverzichtQuickReport::layOut()
{
    const VatOverviewSelection &s = m_selection;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 31);
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(s.fromText, s.toText), 0, 120}});
    // Shows the choices as, for example, Tweewielers(ja)/Onderdelen(nee)/Werkplaats(ja), which
    // tells the reader why lines may be absent that the totals do include.
    addColumnLabels(
        header, ShopPageHeaderTop + 5,
        {{"OptiesQRLabel",
          QStringLiteral("Opties: ") + yesNo("Tweewielers", s.tweewielers) + QLatin1Char('/') +
              yesNo("Onderdelen", s.onderdelen) + QLatin1Char('/') + yesNo("Werkplaats", s.werkplaats),
          0, PageWidth}});
    addColumnLabels(header, 25,
                    {{"FactuurNrTitel", QStringLiteral("Factuurnr."), 0, 18},
                     {"DatumTitel", QStringLiteral("Datum"), 19, 18},
                     {"NaamTitel", QStringLiteral("Naam"), 38, 40},
                     {"AdresTitel", QStringLiteral("Adres"), 79, 36},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 116, 38},
                     {"VerkoopprijsTitel", QStringLiteral("Verkoopprijs"), 155, 25, true},
                     {"BtwTitel", QStringLiteral("Btw"), 181, 9, true}});

    ReportBand &invoice = addBand(BandType::Detail, QStringLiteral("FactuurQRBand"), 5);
    addColumnFields(invoice, 1,
                    {{"NummerQRDBText", QStringLiteral("Nummer"), 0, 18},
                     {"AfleverdatumQRDBText", QStringLiteral("Afleverdatum"), 19, 18}});
    addRowValue(invoice, "NaamQRExpr", QRectF(38, 1, 40, 4), [](const ReportContext &c) {
        return QVariant(
            listedCustomerName(c.value(QStringLiteral("VoorNaam")), c.value(QStringLiteral("Naam"))));
    });
    addRowValue(invoice, "AdresQRExpr", QRectF(79, 1, 36, 4), [](const ReportContext &c) {
        return QVariant(c.value(QStringLiteral("Straat")).toString() + QLatin1Char(' ') +
                        c.value(QStringLiteral("Hsnr")).toString());
    });
    addRowValue(invoice, "PlaatsQRExpr", QRectF(116, 1, 38, 4), [](const ReportContext &c) {
        return QVariant(
            listedCustomerPlace(c.value(QStringLiteral("Pc")), c.value(QStringLiteral("Plaats"))));
    });
    addColumnFields(invoice, 1, {{"BedragQRDBText", QStringLiteral("Bedrag"), 155, 25, true, PriceFormat}},
                    4);
    // The invoice total adds the amount stored on the invoice, not its lines, so it is independent
    // of the main group and VAT totals. Returning true prints the invoice even when none of its
    // lines are listed.
    invoice.beforePrint = [this](ReportBand &, ReportContext &context) {
        factuurTotaal += money(context.value(QStringLiteral("Bedrag")));
        return true;
    };

    // The line's VAT index, at the right end.
    const auto addVatIndex = [](ReportBand &band) {
        band.addField(band.name + QStringLiteral("Btw"), QRectF(181, 0, 9, 4), QStringLiteral("Btw"))
            .alignment = Qt::AlignRight | Qt::AlignTop;
    };
    // Makes the band for one kind of line: its mark, its source of rows and its counting hook. The
    // columns are added by the caller, since two-wheelers have others than parts and labour.
    const auto lineBand =
        [&](const char *bandName, const char *mark, DocumentLines *lines,
            bool (TFactuurBtwOverzichtQuickReport::*hook)(const ReportContext &)) -> ReportBand & {
        ReportBand &band = addBand(BandType::SubDetail, QString::fromLatin1(bandName), 4);
        band.addLabel(QString::fromLatin1(bandName) + QStringLiteral("Soort"), QRectF(14, 0, 4, 4),
                      QString::fromLatin1(mark));
        // For each invoice the band asks the line set for the rows with that invoice's number. The
        // set remains owned by the report; only its pointer is copied.
        band.subDetailSource = [lines](const ReportContext &c) -> ReportDataSource * {
            return lines->of(c.value(QStringLiteral("Nummer")));
        };
        // The hook is captured by value because this function's parameters are gone by the time
        // the band prints.
        band.beforePrint = [this, hook](ReportBand &, ReportContext &context) {
            return (this->*hook)(context);
        };
        return band;
    };
    ReportBand &bikes = lineBand("TweewielerQRSubDetail", "T", TweewielerLines.get(),
                                 &TFactuurBtwOverzichtQuickReport::TweewielerQRSubDetailBeforePrint);
    addColumnFields(bikes, 0,
                    {{"MerkQRDBText", QStringLiteral("MerkNaam"), 19, 25},
                     {"TypeQRDBText", QStringLiteral("Type"), 45, 32},
                     {"UitvoeringQRDBText", QStringLiteral("Uitvoering"), 78, 27},
                     {"KleurQRDBText", QStringLiteral("Kleur"), 106, 25},
                     {"ArtikelSoortQRDBText", QStringLiteral("ArtikelSoort"), 132, 20}},
                    4);
    addRowValue(
        bikes, "TweewielerBedragQRExpr", QRectF(153, 0, 27, 4),
        [](const ReportContext &c) {
            // The same price less discount that the hook adds to the rate, so the printed lines
            // agree with the VAT block.
            return QVariant(
                (money(c.value(QStringLiteral("Prijs"))) - money(c.value(QStringLiteral("Korting"))))
                    .toDouble());
        },
        TotalFormat, true);
    addVatIndex(bikes);
    // Parts and labour differ only in names, mark, source and hook, so one loop lays out both. The
    // prefix keeps their field names distinct.
    for (auto [bandName, mark, lines, hook, prefix] :
         {std::tuple{"OnderdeelQRSubDetail", "O", OnderdeelLines.get(),
                     &TFactuurBtwOverzichtQuickReport::OnderdeelQRSubDetailBeforePrint, "Onderdeel"},
          std::tuple{"WerkplaatsQRSubDetail", "W", WerkplaatsLines.get(),
                     &TFactuurBtwOverzichtQuickReport::WerkplaatsQRSubDetailBeforePrint, "Werkplaats"}}) {
        ReportBand &band = lineBand(bandName, mark, lines, hook);
        const QString p = QString::fromLatin1(prefix);
        band.addField(p + QStringLiteral("OmschrijvingQRDBText"), QRectF(19, 0, 130, 4),
                      QStringLiteral("Omschrijving"));
        band.addField(p + QStringLiteral("PrysQRDBText"), QRectF(153, 0, 27, 4), QStringLiteral("Prys"),
                      PriceFormat)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        addVatIndex(band);
    }

    // The height of 40 is used to the end: the rows start at 20, three rows of 5 bring the total
    // to 35, and it ends at 40. Another group or rate needs a higher band.
    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 40);
    summary.addLine(QStringLiteral("FaktuurtotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("FaktuurtotaalQRLabel"), QRectF(0, 2, 40, 5),
                     QStringLiteral("Faktuurtotaal"));
    addComputedText(summary, QStringLiteral("FaktuurtotaalQRExpr"), QRectF(145, 2, 35, 5),
                    [this] { return total(factuurTotaal); });

    // Two blocks side by side: the main groups at the left, the rates at the right.
    const double top = 10;
    summary.addLabel(QStringLiteral("HoofdgroepQRLabel"), QRectF(0, top, 90, 5),
                     QStringLiteral("Totaal per hoofdgroep (incl. Btw)"));
    summary.addLabel(QStringLiteral("BtwOverzichtQRLabel"), QRectF(100, top, 90, 5),
                     QStringLiteral("Btw-overzicht"));
    // The left block ends at 68 + 24 = 92 and the right one runs from 100 to 166 + 24 = 190, the
    // page width. The cells below repeat these edges and widths, so both must change together.
    addColumnLabels(summary, top + 5,
                    {{"HoofdgroepSoortTitel", QStringLiteral("Soort"), 0, 24},
                     {"HoofdgroepBedragTitel", QStringLiteral("Bedrag"), 24, 22, true},
                     {"HoofdgroepKortingTitel", QStringLiteral("Korting"), 46, 22, true},
                     {"HoofdgroepTotaalTitel", QStringLiteral("Totaal"), 68, 24, true},
                     {"BtwSoortTitel", QStringLiteral("Soort"), 100, 20},
                     {"BtwInclTitel", QStringLiteral("Incl."), 120, 24, true},
                     {"BtwBtwTitel", QStringLiteral("Btw"), 144, 22, true},
                     {"BtwExclTitel", QStringLiteral("Excl."), 166, 24, true}});
    const auto cell = [&](const QString &name, double left, double width, double rowTop,
                          std::function<QString()> text) {
        addComputedText(summary, name, QRectF(left, rowTop, width, 5), std::move(text));
    };
    // The rows hold pointers to the report's totals instead of their values, which are not yet
    // counted here. A null korting marks a group without a discount, whose discount cell stays
    // empty.
    const struct {
        const char *name;
        Money *bedrag;
        Money *korting;
    } groups[] = {{"Tweewielers", &tweewielerBedrag, &tweewielerKorting},
                  {"Onderdelen", &onderdelenTotaal, nullptr},
                  {"Werkplaats", &werkplaatsTotaal, nullptr}};
    double rowTop = top + 10;
    for (const auto &g : groups) {
        const QString n = QString::fromLatin1(g.name);
        summary.addLabel(n + QStringLiteral("QRLabel"), QRectF(0, rowTop, 24, 5), n);
        // The pointer itself is copied into the function. A reference to the loop variable or the
        // local table would no longer be valid when the summary prints.
        cell(n + QStringLiteral("BedragQRExpr"), 24, 22, rowTop, [b = g.bedrag] { return total(*b); });
        if (g.korting)
            cell(n + QStringLiteral("KortingQRExpr"), 46, 22, rowTop, [k = g.korting] { return total(*k); });
        // With a discount the total is the amount less that discount, 1000.00 - 50.00 = 950.00;
        // otherwise it is the amount itself.
        cell(n + QStringLiteral("TotaalQRExpr"), 68, 24, rowTop,
             [b = g.bedrag, k = g.korting] { return total(k ? *b - *k : *b); });
        rowTop += 5;
    }
    summary.addLabel(QStringLiteral("HoofdgroepTotaalQRLabel"), QRectF(0, rowTop, 24, 5),
                     QStringLiteral("Totaal"));
    // Only the total column is filled in this row. It covers lines with an unknown VAT index too,
    // unlike the total of the VAT block.
    cell(QStringLiteral("HoofdgroepTotaalQRExpr"), 68, 24, rowTop, [this] {
        return total(tweewielerBedrag - tweewielerKorting + onderdelenTotaal + werkplaatsTotaal);
    });

    // Back to the first row, so that the three rates stand level with the three main groups.
    rowTop = top + 10;
    // The position in this table is the VAT index of the lines and of basis. The rates serve only
    // for the labels here; btw takes them from the selection again.
    const double rates[3] = {0, s.btw1, s.btw2};
    for (int index = 0; index < 3; ++index) {
        const QString n = QStringLiteral("Btw%1").arg(index);
        summary.addLabel(n + QStringLiteral("QRLabel"), QRectF(100, rowTop, 20, 5),
                         QStringLiteral("Btw ") + formatReportNumber(RateFormat, rates[index]) +
                             QStringLiteral(" %"));
        cell(n + QStringLiteral("InclQRExpr"), 120, 24, rowTop,
             [this, index] { return total(basis[index]); });
        cell(n + QStringLiteral("BtwQRExpr"), 144, 22, rowTop, [this, index] { return total(btw(index)); });
        // The amount without VAT is what is left of the sum: 121.00 with 21.00 VAT at 21 percent
        // gives 100.00. For index 0 it equals the amount including VAT.
        cell(n + QStringLiteral("ExclQRExpr"), 166, 24, rowTop,
             [this, index] { return total(basis[index].toDouble() - btw(index)); });
        rowTop += 5;
    }
    summary.addLabel(QStringLiteral("BtwTotaalQRLabel"), QRectF(100, rowTop, 20, 5),
                     QStringLiteral("Totaal"));
    cell(QStringLiteral("BtwTotaalInclQRExpr"), 120, 24, rowTop,
         [this] { return total(basis[0] + basis[1] + basis[2]); });
    // Adds the unrounded VAT of both rates and formats the sum once. Index 0 is left out because
    // its VAT is 0.
    cell(QStringLiteral("BtwTotaalBtwQRExpr"), 144, 22, rowTop, [this] { return total(btw(1) + btw(2)); });
    // Takes the same two VAT amounts off the sum of the three bases, so this row relates its
    // columns in the same way as the rows above it.
    cell(QStringLiteral("BtwTotaalExclQRExpr"), 166, 24, rowTop,
         [this] { return total((basis[0] + basis[1] + basis[2]).toDouble() - btw(1) - btw(2)); });
    useListType(*this);
}
