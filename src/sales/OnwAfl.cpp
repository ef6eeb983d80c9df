/*
 * Builds the delivery list: one detail row per document, with its lines in three sub-detail bands
 * beneath. The constructor opens the document query at once, but gives the three line queries only
 * their SQL; each is opened again for every document printed, with that document's Nummer bound.
 * The bands reach the queries and data sources by reference, so these members have to stay in
 * place as long as the report is used.
 */
#include "sales/OnwAfl.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{

// In millimetres; the last column, the telephone number, ends exactly here: 163 + 27 = 190.
constexpr double PageWidth = 190;

} // namespace

// Splits the postcode by position, the first four characters and then the next two, so it counts
// on a postcode stored without a blank. The payment overview uses it too, which keeps places
// written alike on both lists.
QString TAfleverOverzichtQuickReport::placeLine(const QString &pc, const QString &plaats)
{
    if (pc.isEmpty())
        return plaats;
    return pc.left(4) + QLatin1Char(' ') + pc.mid(4, 2) + QLatin1Char(' ') + plaats;
}

TAfleverOverzichtQuickReport::TAfleverOverzichtQuickReport(Database &db, const DeliveryOverviewSelection &selection)
    : FactuurQuery(db), Rgl2wielQuery(db), RglOnderQuery(db), RglWerkpQuery(db), m_documents(FactuurQuery),
      m_bikes(Rgl2wielQuery), m_parts(RglOnderQuery), m_labour(RglWerkpQuery)
{
    name = QStringLiteral("AfleverOverzichtQuickReport");
    title = QStringLiteral("Aflever overzicht");
    printFunction = QStringLiteral("DiversenPrinter");
    selectDocuments(selection);
    layOut(selection);
    dataSource = &m_documents;

    // R.Merk holds a number that is looked up in MERKEN, whose own Merk is printed as MerkNaam.
    // The left join keeps a line whose number finds no row there. The first arg call fills %1 to
    // %9 and the second %10 and %11, so a new name has to go in at its place in that numbering.
    Rgl2wielQuery.setSql(QStringLiteral("SELECT M.%1 AS %2, R.%3, R.%4, R.%5, R.%6 FROM %7 R LEFT JOIN %8 M ON "
                                        "M.%9 = R.%1 WHERE R.%10 = ? ORDER BY R.%11")
                             .arg(q("Merk"), q("MerkNaam"), q("Type"), q("Uitvoering"), q("Kleur"), q("ArtikelSoort"),
                                  q("RGL2WIEL"), q("MERKEN"), q("Nummer"))
                             .arg(q("FactuurNr"), q("VolgNr")));
    // Both tables have the same three columns, so one statement serves parts and labour.
    for (auto [query, table] : {std::pair{&RglOnderQuery, "RGLONDER"}, std::pair{&RglWerkpQuery, "RGLWERKP"}})
        query->setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                          .arg(q("Omschrijving"), q(table), q("FactuurNr"), q("VolgNr")));
}

// Each flag that is off adds a condition that shuts its documents out, and all conditions must
// hold. With the default selection the list leaves out Status 1 and Soort 'Particulier'. Soort
// goes through COALESCE because a comparison with NULL is not true in SQL, which would drop every
// document without a Soort. For the same reason a document without an Afleverdatum is not listed.
void TAfleverOverzichtQuickReport::selectDocuments(const DeliveryOverviewSelection &selection)
{
    QStringList where{QStringLiteral("F.%1 >= ?").arg(q("Afleverdatum")),
                      QStringLiteral("F.%1 <= ?").arg(q("Afleverdatum"))};
    if (!selection.orders)
        where << QStringLiteral("F.%1 <> 0").arg(q("Status"));
    if (!selection.facturen)
        where << QStringLiteral("F.%1 <> 1").arg(q("Status"));
    // Repair notes are the workshop's documents of kind "Particulier".
    if (!selection.werkplaats)
        where << QStringLiteral("COALESCE(F.%1, '') <> 'Particulier'").arg(q("Soort"));
    // Sorted on Status first, so the open orders (0) come before the invoices, each by number. The
    // left join keeps a document whose customer is not found; its name and address stay empty.
    FactuurQuery.setSql(
        QStringLiteral("SELECT F.%1, F.%2, F.%3, K.%4, K.%5, K.%6, K.%7, K.%8, K.%9, K.%10 FROM %11 F "
                       "LEFT JOIN %12 K ON K.%1 = F.%13 WHERE %14 ORDER BY F.%3, F.%1")
            .arg(q("Nummer"), q("Afleverdatum"), q("Status"), q("VoorNaam"), q("Naam"), q("Straat"), q("Hsnr"),
                 q("Pc"), q("Plaats"))
            .arg(q("Telefoon"), q("FACTUUR"), q("KLANT"), q("Klant"), where.join(QStringLiteral(" AND "))));
    FactuurQuery.setSourceTables({QStringLiteral("FACTUUR"), QStringLiteral("KLANT")});
    // The values go in the order of the two date conditions, which come first in the WHERE; the
    // conditions added by the flags take no value.
    FactuurQuery.addBindValue(selection.from);
    FactuurQuery.addBindValue(selection.to);
    FactuurQuery.open();
}

void TAfleverOverzichtQuickReport::layOut(const DeliveryOverviewSelection &selection)
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 25);
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    header.addLabel(QStringLiteral("PeriodeQRLabel"), QRectF(0, ShopPageHeaderTop, 120, 5),
                    QStringLiteral("Periode : %1 t/m %2").arg(date(selection.from), date(selection.to)));
    addColumnLabels(header, 19,
                    {{"AfldatumTitel", QStringLiteral("Afl.datum"), 0, 23},
                     {"OFTitel", QStringLiteral("O/F"), 23, 7},
                     {"NaamTitel", QStringLiteral("Naam"), 30, 43},
                     {"AdresTitel", QStringLiteral("Adres"), 73, 40},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 113, 50},
                     {"TelefoonTitel", QStringLiteral("Telefoonnr."), 163, 27}});

    ReportBand &document = addBand(BandType::Detail, QStringLiteral("DetailBand"), 6);
    document.addField(QStringLiteral("AfleverdatumQRDBText"), QRectF(0, 1, 23, 5), QStringLiteral("Afleverdatum"));
    // Adds an element whose text is worked out from the current row. The function is moved into
    // the element, so what it captures must outlive layOut; the ones below capture only textOf, by
    // value.
    const auto computed = [&document](const char *element, const QRectF &rect,
                                      std::function<QString(const ReportContext &)> text) {
        ReportElement &e = document.add(ElementType::Expression, QString::fromLatin1(element), rect);
        e.expression = ExpressionKind::Custom;
        e.valueOf = [text = std::move(text)](const ReportContext &context) { return QVariant(text(context)); };
    };
    const auto textOf = [](const ReportContext &context, const char *field) {
        return context.value(QString::fromLatin1(field)).toString();
    };
    // Only 0 gives "O"; any other status gives "F".
    computed("StatusQRExpr", QRectF(23, 1, 7, 5), [](const ReportContext &context) {
        return context.value(QStringLiteral("Status")).toInt() == 0 ? QStringLiteral("O") : QStringLiteral("F");
    });
    // Without a VoorNaam the Naam stands alone, so that no blank comes before it.
    computed("NaamQRExpr", QRectF(30, 1, 43, 5), [textOf](const ReportContext &context) {
        const QString voorNaam = textOf(context, "VoorNaam");
        return voorNaam.isEmpty() ? textOf(context, "Naam") : voorNaam + QLatin1Char(' ') + textOf(context, "Naam");
    });
    computed("AdresQRExpr", QRectF(73, 1, 40, 5), [textOf](const ReportContext &context) {
        return textOf(context, "Straat") + QLatin1Char(' ') + textOf(context, "Hsnr");
    });
    computed("PlaatsQRExpr", QRectF(113, 1, 50, 5), [textOf](const ReportContext &context) {
        return placeLine(textOf(context, "Pc"), textOf(context, "Plaats"));
    });
    document.addField(QStringLiteral("TelefoonQRDBText"), QRectF(163, 1, 27, 5), QStringLiteral("Telefoon"));

    // A document's lines: its two-wheelers, then its parts, then its labour.
    const auto lines = [](Query &query, QueryDataSource &source) {
        // Runs for the document being printed. The old binding is cleared first, so that the one
        // placeholder gets this document's Nummer and not that of the document before. The query
        // passed must be the one the source was built on, or the band would show rows that were
        // not read again.
        return [&query, &source](const ReportContext &context) -> ReportDataSource * {
            query.clearBindings();
            query.addBindValue(context.value(QStringLiteral("Nummer")));
            query.open();
            return &source;
        };
    };
    ReportBand &bikes = addBand(BandType::SubDetail, QStringLiteral("Rgl2wielBand"), 5);
    addColumnFields(bikes, 0,
                    {{"MerkQRDBText", QStringLiteral("MerkNaam"), 30, 28},
                     {"TypeQRDBText", QStringLiteral("Type"), 58, 40},
                     {"UitvoeringQRDBText", QStringLiteral("Uitvoering"), 98, 30},
                     {"KleurQRDBText", QStringLiteral("Kleur"), 128, 30},
                     {"ArtikelSoortQRDBText", QStringLiteral("ArtikelSoort"), 158, 32}});
    bikes.subDetailSource = lines(Rgl2wielQuery, m_bikes);
    // The pairs hold pointers to the report's members, so what lines keeps stays valid after the
    // loop.
    for (auto [bandName, element, query, source] :
         {std::tuple{"RglOnderBand", "OnderdeelQRDBText", &RglOnderQuery, &m_parts},
          std::tuple{"RglWerkpBand", "WerkzaamheidQRDBText", &RglWerkpQuery, &m_labour}}) {
        ReportBand &band = addBand(BandType::SubDetail, QString::fromLatin1(bandName), 5);
        // The dash takes 30 to 35 mm, under the start of the name column, and the description
        // follows it.
        band.addLabel(QString::fromLatin1(element) + QStringLiteral("Streep"), QRectF(30, 0, 5, 5), QStringLiteral("-"));
        band.addField(QString::fromLatin1(element), QRectF(35, 0, 118, 5), QStringLiteral("Omschrijving"));
        band.subDetailSource = lines(*query, *source);
    }
    cutLinesToColumns(*this);
}
