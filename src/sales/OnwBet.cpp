/*
 * Builds the landscape payment list: one row per invoice in the period, with amounts derived from
 * the stored ones, and a total below. The constructor runs the query and then lays out the bands,
 * whose texts are worked out row by row while printing. Every amount column goes through
 * amountsOf, and so does the detail band when it adds the row to totaal, so rows and totals follow
 * the same sums. The summary band reads totaal once the rows have been added.
 */
#include "sales/OnwBet.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "sales/OnwAfl.h"
#include "sales/SalesTables.h"
#include "shell/ShopReportHeader.h"

#include <algorithm>
#include <utility>

namespace
{

// In millimetres; the last column ends exactly here: 256.5 + 20.5 = 277. A column can only grow at
// the cost of another.
constexpr double PageWidth = 277;

// The columns, left and width in mm, two millimetres apart. Twelve columns across the page at 7 pt:
// each amount column holds -9.999.999,99 with its title and a total to 99.999.999,99, the date its
// ten characters and the telephone column its title and the field's ten digits; the address,
// place and name give up what that takes.
constexpr int Points = 7;
struct Column {
    double left, width;
};
constexpr Column Factuurnr{0, 15}, Naam{17, 36}, Adres{55, 25}, Plaats{82, 27}, Telefoon{111, 17},
    Datum{130, 15}, Factbedrag{147, 20.5}, Korting{169.5, 20.5}, Tebetalen{192, 20.5}, Betaald{214.5, 20.5},
    Betaalwijze{237, 17.5}, Openstaand{256.5, 20.5};
const QString AmountFormat = QStringLiteral("##,###,##0.00");

// Used for rows and totals alike. The zeros in the pattern keep one digit before the decimals and
// two after, so a zero amount still prints as a number; columns that should stay blank test for
// that themselves.
QString amountText(Money amount)
{
    return DutchFormat::formatFloat(AmountFormat, amount.toDouble());
}

// An empty field converts to 0, so an invoice without a payment row counts as nothing paid.
Money money(const ReportContext &context, const char *field)
{
    return Money::fromDouble(context.value(QString::fromLatin1(field)).toDouble());
}

// The stored Bedrag already has the discounts taken off, so they are added back to get the invoice
// amount. With Bedrag 90, discounts of 5, 3 and 2 and 40 paid: korting 10, factBedrag 100,
// teBetalen 90, openstaand 50. When more was paid than asked, openstaand is negative.
TBetalingsOverzichtQuickReport::Amounts amountsOf(const ReportContext &context)
{
    TBetalingsOverzichtQuickReport::Amounts a;
    a.korting = money(context, "Korting_Arbeid") + money(context, "Korting_Materiaal") +
                money(context, "Korting_Tweewielers");
    a.factBedrag = money(context, "Bedrag") + a.korting;
    a.teBetalen = a.factBedrag - a.korting;
    a.betaald = money(context, "Betaald");
    a.openstaand = a.teBetalen - a.betaald;
    return a;
}

} // namespace

// Sums each amount on its own. As openstaand is teBetalen less betaald in each row, it is so in
// the total too; an overpaid invoice lowers the total outstanding.
void TBetalingsOverzichtQuickReport::Amounts::add(const Amounts &other)
{
    factBedrag += other.factBedrag;
    korting += other.korting;
    teBetalen += other.teBetalen;
    betaald += other.betaald;
    openstaand += other.openstaand;
}

TBetalingsOverzichtQuickReport::TBetalingsOverzichtQuickReport(Database &db,
                                                               const PaymentOverviewSelection &selection)
    : FactuurQuery(db), m_invoices(FactuurQuery)
{
    name = QStringLiteral("BetalingsOverzichtQuickReport");
    title = QStringLiteral("Betalingsoverzicht");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    selectInvoices(selection);
    layOut(selection);
    dataSource = &m_invoices;
    // The totals build up while rows print, so a second run of the same report would otherwise
    // start from those of the first.
    beforePrint = [this](Report &) { totaal = {}; };
}

// Lists documents with a Status above 0, so open orders stay out. The payment's Bedrag is renamed
// Betaald, because the invoice has a Bedrag of its own. The join counts on one payment row per
// invoice: a second would repeat the invoice and count it twice in the totals. With
// alleenOpenstaand, an invoice without a payment is compared with 0, and one paid too much is
// listed as well, since the test is for a difference and not for a shortage.
void TBetalingsOverzichtQuickReport::selectInvoices(const PaymentOverviewSelection &selection)
{
    // The date part of Datum within the period: from the first day up to the day after the last.
    QString sql =
        QStringLiteral(
            "SELECT F.%1, F.%2, F.%3, F.%4, F.%5, F.%6, K.%7, K.%8, K.%9, K.%10, K.%11, K.%12, K.%13, "
            "B.%3 AS %14, B.%15 ")
            .arg(q("Nummer"), q("Datum"), q("Bedrag"), q("Korting_Arbeid"), q("Korting_Materiaal"),
                 q("Korting_Tweewielers"), q("VoorNaam"), q("Naam"), q("Straat"))
            .arg(q("Hsnr"), q("Pc"), q("Plaats"), q("Telefoon"), q("Betaald"), q("Betaalwijze")) +
        QStringLiteral("FROM %1 F LEFT JOIN %2 K ON K.%3 = F.%4 LEFT JOIN %5 B ON B.%6 = F.%3 "
                       "WHERE F.%7 > 0 AND F.%8 >= ? AND F.%8 < ?")
            .arg(Database::quoteIdentifier(SalesTables::Header), q("KLANT"), q("Nummer"), q("Klant"),
                 Database::quoteIdentifier(SalesTables::Payments), q("FactuurNr"), q("Status"), q("Datum"));
    // Paid in full compared in cents, as the amounts are stored.
    if (selection.alleenOpenstaand)
        sql += QStringLiteral(" AND ROUND(COALESCE(F.%1, 0) * 100) <> ROUND(COALESCE(B.%1, 0) * 100)")
                   .arg(q("Bedrag"));
    FactuurQuery.setSql(sql + QStringLiteral(" ORDER BY F.%1").arg(q("Nummer")));
    FactuurQuery.setSourceTables({SalesTables::Header, QStringLiteral("KLANT")});
    FactuurQuery.addBindValue(selection.from);
    // For a period of 1 to 31 March the bounds are 1 March and 1 April, the latter excluded, so an
    // invoice dated 31 March at 16:30 is still listed.
    FactuurQuery.addBindValue(selection.to.addDays(1));
    FactuurQuery.open();
}

void TBetalingsOverzichtQuickReport::layOut(const PaymentOverviewSelection &selection)
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    // "Periode :", the first day, "t/m" and the last day on one line, each as wide as its text and a
    // blank after it, then the kind of invoices listed.
    double left = 0;
    // Laid out from left to right by the loop below, so the order here is the order on paper.
    const QList<std::pair<const char *, QString>> period{{"PeriodeQRLabel", QStringLiteral("Periode :")},
                                                         {"VanQRLabel", DutchFormat::date(selection.from)},
                                                         {"TmQRLabel", QStringLiteral("t/m")},
                                                         {"TotQRLabel", DutchFormat::date(selection.to)}};
    for (const auto &[name, text] : period) {
        // Created with width 0, because the width depends on the font the label gets. With c the
        // width of a character, "Periode :" takes 9c and the first date starts at 10c; that date
        // takes ten characters, so "t/m" starts at 21c and the last date at 25c.
        ReportElement &label =
            header.addLabel(QString::fromLatin1(name), QRectF(left, ShopPageHeaderTop, 0, 5), text);
        const double character = characterWidthMm(label.font);
        label.rect.setWidth(text.size() * character);
        left += (text.size() + 1) * character;
    }
    // Starts at 80 mm, or further right when the period runs past that, so the two never overlap.
    header.addLabel(QStringLiteral("SoortQRLabel"), QRectF(std::max(left, 80.0), ShopPageHeaderTop, 60, 5),
                    selection.alleenOpenstaand ? QStringLiteral("Alleen openstaande facturen")
                                               : QStringLiteral("Alle facturen"));
    // The names must end in "Titel": the loop at the end of this method picks the column titles
    // out of the header by that ending, and leaves the period and shop labels at their own size.
    const QList<ReportColumn> titles{
        {"FactuurnrTitel", QStringLiteral("Factuurnr."), Factuurnr.left, Factuurnr.width},
        {"NaamTitel", QStringLiteral("Naam"), Naam.left, Naam.width},
        {"AdresTitel", QStringLiteral("Adres"), Adres.left, Adres.width},
        {"PlaatsTitel", QStringLiteral("Plaats"), Plaats.left, Plaats.width},
        {"TelefoonTitel", QStringLiteral("Telefoonnr."), Telefoon.left, Telefoon.width},
        {"DatumTitel", QStringLiteral("Datum"), Datum.left, Datum.width},
        {"FactbedragTitel", QStringLiteral("Fact.bedrag"), Factbedrag.left, Factbedrag.width, true},
        {"KortingTitel", QStringLiteral("Korting"), Korting.left, Korting.width, true},
        {"TebetalenTitel", QStringLiteral("Te betalen"), Tebetalen.left, Tebetalen.width, true},
        {"BetaaldTitel", QStringLiteral("Betaald"), Betaald.left, Betaald.width, true},
        {"BetaalwijzeTitel", QStringLiteral("Betaalwijze"), Betaalwijze.left, Betaalwijze.width},
        {"OpenstaandTitel", QStringLiteral("Openstaand"), Openstaand.left, Openstaand.width, true}};
    addColumnLabels(header, 20, titles);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    // Only the fields printed as stored; the other columns are computed below.
    addColumnFields(detail, 0,
                    {{"NummerQRDBText", QStringLiteral("Nummer"), Factuurnr.left, Factuurnr.width, false,
                      QStringLiteral("0")},
                     {"TelefoonQRDBText", QStringLiteral("Telefoon"), Telefoon.left, Telefoon.width},
                     {"DatumQRDBText", QStringLiteral("Datum"), Datum.left, Datum.width}});
    // Adds an element whose text comes from a function of the current row. The function moves into
    // the element and is called after layOut has returned, so it may not hold references to locals
    // of this method.
    const auto computed = [&detail](const char *element, const QRectF &rect, bool right,
                                    std::function<QString(const ReportContext &)> text) {
        ReportElement &e = detail.add(ElementType::Expression, QString::fromLatin1(element), rect);
        e.expression = ExpressionKind::Custom;
        if (right)
            e.alignment = Qt::AlignRight | Qt::AlignTop;
        e.valueOf = [text = std::move(text)](const ReportContext &context) {
            return QVariant(text(context));
        };
    };
    const auto textOf = [](const ReportContext &context, const char *field) {
        return context.value(QString::fromLatin1(field)).toString();
    };
    computed("NaamQRExpr", QRectF(Naam.left, 0, Naam.width, 5), false,
             [textOf](const ReportContext &context) {
                 const QString voorNaam = textOf(context, "VoorNaam");
                 return voorNaam.isEmpty() ? textOf(context, "Naam")
                                           : voorNaam + QLatin1Char(' ') + textOf(context, "Naam");
             });
    computed("AdresQRExpr", QRectF(Adres.left, 0, Adres.width, 5), false,
             [textOf](const ReportContext &context) {
                 return textOf(context, "Straat") + QLatin1Char(' ') + textOf(context, "Hsnr");
             });
    computed("PlaatsQRExpr", QRectF(Plaats.left, 0, Plaats.width, 5), false,
             [textOf](const ReportContext &context) {
                 return TAfleverOverzichtQuickReport::placeLine(textOf(context, "Pc"),
                                                                textOf(context, "Plaats"));
             });
    using Amounts = TBetalingsOverzichtQuickReport::Amounts;
    // Adds one amount column; the member pointer says which of the derived amounts it shows.
    // Discount and paid are left blank at zero, while the invoice amount, the amount to pay and
    // the amount outstanding print their zero.
    const auto amount = [&computed](const char *element, Column column, Money Amounts::*member,
                                    bool blankAtZero) {
        computed(element, QRectF(column.left, 0, column.width, 5), true,
                 [member, blankAtZero](const ReportContext &context) {
                     const Money value = amountsOf(context).*member;
                     return blankAtZero && value.isZero() ? QString() : amountText(value);
                 });
    };
    amount("FactbedragQRExpr", Factbedrag, &Amounts::factBedrag, false);
    amount("KortingQRExpr", Korting, &Amounts::korting, true);
    amount("TebetalenQRExpr", Tebetalen, &Amounts::teBetalen, false);
    amount("BetaaldQRExpr", Betaald, &Amounts::betaald, true);
    // The way of payment is shown only beside an amount paid, so both columns are blank together.
    computed("BetaalwijzeQRExpr", QRectF(Betaalwijze.left, 0, Betaalwijze.width, 5), false,
             [textOf](const ReportContext &context) {
                 return amountsOf(context).betaald.isZero() ? QString() : textOf(context, "Betaalwijze");
             });
    amount("OpenstaandQRExpr", Openstaand, &Amounts::openstaand, false);
    // The row is added to the totals here and not in the amount columns, where a text asked for
    // more than once would count more than once.
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        totaal.add(amountsOf(context));
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    // The rule runs from the first amount column to the right edge, 147 to 277 mm.
    summary.addLine(QStringLiteral("TotaalQRShape"),
                    QRectF(Factbedrag.left, 1, PageWidth - Factbedrag.left, 0));
    summary.addLabel(QStringLiteral("TotaalQRLabel"), QRectF(Telefoon.left, 2, Telefoon.width, 5),
                     QStringLiteral("Totaal"));
    // Reads totaal through this when the text is asked for; at layout time no row has been added
    // yet. Unlike the rows, the totals also print a zero for discount and paid.
    const auto total = [this, &summary](const char *element, Column column, Money Amounts::*member) {
        addComputedText(summary, QString::fromLatin1(element), QRectF(column.left, 2, column.width, 5),
                        [this, member] { return amountText(totaal.*member); });
    };
    total("FactbedragTotaalQRExpr", Factbedrag, &Amounts::factBedrag);
    total("KortingTotaalQRExpr", Korting, &Amounts::korting);
    total("TebetalenTotaalQRExpr", Tebetalen, &Amounts::teBetalen);
    total("BetaaldTotaalQRExpr", Betaald, &Amounts::betaald);
    total("OpenstaandTotaalQRExpr", Openstaand, &Amounts::openstaand);

    // Twelve columns across the page need the smaller type.
    for (ReportBand *band : {&header, &detail, &summary})
        for (const auto &element : band->elements)
            if (band != &header || element->name.endsWith(QLatin1String("Titel")))
                element->font.setPointSize(Points);
    cutLinesToColumns(*this);
}
