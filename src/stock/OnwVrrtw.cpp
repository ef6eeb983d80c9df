/*
 * Prints the two-wheeler stock list, one line per article or one per bike, with separate totals
 * for new and used. The constructor caches the brand names, puts the group, subgroup and type
 * limits on the article table and builds the bands. While printing, shows() applies the kind and
 * brand choices; then either the detail band prints the article, or the sub-detail band prints a
 * copy of its row for each bike in SpecificTable. Both bands add to nieuw or gebruikt through
 * count(), and the summary band reads those totals.
 */
#include "stock/OnwVrrtw.h"

#include "platform/db/Database.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"
#include "stock/StockReportChoices.h"

namespace
{

const QString PriceFormat = QStringLiteral("##,###,##0.00");
const QString NumberFormat = QStringLiteral("##,###,##0");
// The columns fill this width exactly: the last one starts at 246 and is 31 wide, which makes 277.
constexpr double PageWidth = 277;

bool isOneOf(const QString &text, std::initializer_list<const char *> kinds)
{
    for (const char *kind : kinds)
        if (text.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A null value becomes zero, because QVariant gives 0 for it; a missing price therefore adds
// nothing to a total.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

} // namespace

bool TVoorraadTweewielersQuickReport::isNewKind(const QString &artikelsoort)
{
    return isOneOf(artikelsoort, {"Nieuw", "Nw"});
}

// The whole text must match, so "In" is a used kind but "Inr" is not. A kind in neither list is
// neither new nor used here: shows() lets it through whatever the two options say, and count()
// puts it with the new ones.
bool TVoorraadTweewielersQuickReport::isUsedKind(const QString &artikelsoort)
{
    return isOneOf(artikelsoort, {"Gebruikt", "Gb", "Inruil", "In"});
}

// m_articles reads from TweewielersTable, which is declared before it in the class and so is
// already built when it is passed on.
TVoorraadTweewielersQuickReport::TVoorraadTweewielersQuickReport(Database &db,
                                                                 const TwoWheelerStockSelection &selection)
    : TweewielersTable(db, QStringLiteral("2WIELERS")), SpecificTable(db, QStringLiteral("SPECIFIC")),
      m_selection(selection), m_articles(TweewielersTable)
{
    name = QStringLiteral("VoorraadTweewielersQuickReport");
    title = QStringLiteral("Voorraad overzicht tweewielers");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    // Articles carry a brand number; the names are read once into a hash, so that a printed line
    // needs no query of its own.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1, %2 FROM %3")
                                           .arg(Database::quoteIdentifier(QStringLiteral("Nummer")),
                                                Database::quoteIdentifier(QStringLiteral("Merk")),
                                                Database::quoteIdentifier(QStringLiteral("MERKEN")))))
        m_brands.insert(row.value(0).toInt(), row.value(1).toString());
    selectArticles(db);
    layOut();
    // The totals grow while lines print, so each run has to start from zero or a second print
    // would add to the first.
    beforePrint = [this](Report &) {
        nieuw = {};
        gebruikt = {};
    };
}

void TVoorraadTweewielersQuickReport::selectArticles(Database &db)
{
    static const QHash<QString, QStringList> orders = {
        {QStringLiteral("Barcode"), {QStringLiteral("Barcode")}},
        {QStringLiteral("Groep"), {QStringLiteral("GroepNr"), QStringLiteral("SubGroepNr"), QStringLiteral("ArtikelNr")}},
        {QStringLiteral("Merk/Type"), {QStringLiteral("Merk"), QStringLiteral("Type")}}};
    // The order names match exactly, including case. Any other text, among them the default
    // "Artikelnummer", falls back to ArtikelNr and then LevKey.
    TweewielersTable.setIndexFields(
        orders.value(m_selection.volgorde, {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")}));
    const GroupLimit limit = groupLimit(db, 1, m_selection.groep, m_selection.subGroep);
    if (limit.groep)
        TweewielersTable.addFilter(QStringLiteral("GroepNr"), Table::FilterOp::Equal, *limit.groep);
    if (limit.subGroep)
        TweewielersTable.addFilter(QStringLiteral("SubGroepNr"), Table::FilterOp::Equal, *limit.subGroep);
    // Spaces around the type are ignored, and a blank type sets no filter. "ci" selects both
    // "City" and "CITY 3".
    if (!m_selection.type.trimmed().isEmpty())
        TweewielersTable.setPrefixFilter(QStringLiteral("Type"), m_selection.type.trimmed(), true);
    TweewielersTable.open();
    SpecificTable.open();
    // limit.nothing overrides the filters above: the report then gets no data source at all
    // instead of the article table.
    dataSource = limit.nothing ? nullptr : &m_articles;
}

// A null number and a number that MERKEN does not hold both give an empty name, as QHash returns a
// default value for an unknown key.
QString TVoorraadTweewielersQuickReport::brandName(const QVariant &nummer) const
{
    return nummer.isNull() ? QString() : m_brands.value(nummer.toInt());
}

bool TVoorraadTweewielersQuickReport::shows(const QVariantMap &article) const
{
    const QString soort = recordValue(article, QStringLiteral("Artikelsoort")).toString();
    if (!m_selection.nieuw && isNewKind(soort))
        return false;
    if (!m_selection.gebruikt && isUsedKind(soort))
        return false;
    // The choice is a name and the article holds a number, so the names are compared, exactly and
    // with case. Two brand numbers with the same name both match, and an article without a brand
    // matches no named choice.
    return isAlleChoice(m_selection.merk) ||
           brandName(recordValue(article, QStringLiteral("Merk"))) == m_selection.merk;
}

void TVoorraadTweewielersQuickReport::count(const QVariantMap &article, Money verkoopprys, Money inkoopprys,
                                            int aantal)
{
    // Everything that is not a used kind goes to nieuw, a blank kind included. Three pieces at
    // 499.00 add 1497.00 to verkoopwaarde and 3 to aantal.
    Totals &totals =
        isUsedKind(recordValue(article, QStringLiteral("Artikelsoort")).toString()) ? gebruikt : nieuw;
    totals.verkoopwaarde += verkoopprys * aantal;
    totals.inkoopwaarde += inkoopprys * aantal;
    totals.aantal += aantal;
}

void TVoorraadTweewielersQuickReport::layOut()
{
    const bool inkoop = m_selection.inkoopprijs;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 30);
    // The default selection gives "Alleen voorraad/Nieuw(ja)/Gebruikt(nee)".
    const QString opties = (m_selection.alleenVoorraad ? QStringLiteral("Alleen voorraad/") : QString()) +
                           (m_selection.nieuw ? QStringLiteral("Nieuw(ja)/") : QStringLiteral("Nieuw(nee)/")) +
                           (m_selection.gebruikt ? QStringLiteral("Gebruikt(ja)") : QStringLiteral("Gebruikt(nee)"));
    const double top = ShopPageHeaderTop;
    addSelectionLabels(header, top,
                       {{"GroepQRLabel", QStringLiteral("Groep: ") + m_selection.groep, 0, 90},
                        {"SubGroepQRLabel", QStringLiteral("Subgroep: ") + m_selection.subGroep, 0, 90},
                        {"MerkQRLabel", QStringLiteral("Merk: ") + m_selection.merk, 95, 80},
                        {"TypeQRLabel", QStringLiteral("Type: ") + m_selection.type, 95, 80},
                        {"OptiesQRLabel", QStringLiteral("Opties: ") + opties, 175, 102}});
    // The labels are all placed at the same height; these two move 5 down, so that the subgroup
    // stands under the group at 0 and the type under the brand at 95.
    for (const char *below : {"SubGroepQRLabel", "TypeQRLabel"})
        header.element(QString::fromLatin1(below))->rect.translate(0, 5);

    // Each price column holds 9.999.999,99 clear of the colour before it.
    const QList<ReportColumn> columns = {
        {"LevKeyQRDBText", QStringLiteral("LevKey"), 0, 9},
        {"ArtikelNrQRDBText", QStringLiteral("ArtikelNr"), 9, 30},
        {"TypeQRDBText", QStringLiteral("Type"), 63, 35},
        {"UitvoeringQRDBText", QStringLiteral("Uitvoering"), 98, 24},
        {"SoortQRDBText", QStringLiteral("Soort"), 122, 24},
        {"FramehoogteQRDBText", QStringLiteral("Framehoogte"), 146, 8},
        {"WielmaatQRDBText", QStringLiteral("Wielmaat"), 154, 8},
        {"KleurQRDBText", QStringLiteral("Kleur"), 162, 22},
        {"VerkoopprysQRDBText", QStringLiteral("Verkoopprys"), 184, 28, true, PriceFormat},
        {"AantalQRDBText", QStringLiteral("Aantal"), 212, 15, true},
        {"ArtikelsoortQRDBText", QStringLiteral("Artikelsoort"), 229, 15},
        {"InkoopprysQRDBText", QStringLiteral("Inkoopprys"), 246, 31, true, PriceFormat}};
    // Lefts and widths repeat those of the fields above and must change along with them. Merk,
    // from 39 to 63, has a title here but no entry in columns, because its text comes from
    // brandName() and not from a field.
    const QList<ReportColumn> titles = {
        {"LevTitel", QStringLiteral("Lev"), 0, 9},
        {"ArtikelnrTitel", QStringLiteral("Artikelnr."), 9, 30},
        {"MerkTitel", QStringLiteral("Merk"), 39, 24},
        {"TypeTitel", QStringLiteral("Type"), 63, 35},
        {"UitvoeringTitel", QStringLiteral("Uitvoering"), 98, 24},
        {"SoortTitel", QStringLiteral("Soort"), 122, 24},
        {"FrTitel", QStringLiteral("Fr"), 146, 8},
        {"WiTitel", QStringLiteral("Wi"), 154, 8},
        {"KleurTitel", QStringLiteral("Kleur"), 162, 22},
        {"VerkprijsTitel", QStringLiteral("Verk.prijs"), 184, 28, true},
        {"AantalTitel", QStringLiteral("Aantal"), 212, 15, true},
        {"SrtTitel", QStringLiteral("Srt"), 229, 15},
        {"InkprijsTitel", inkoop ? QStringLiteral("Ink.prijs") : QString(), 246, 31, true}};
    addColumnLabels(header, 24, titles);

    // The article band and the bike band print the same columns: a bike's row is its article's
    // with the bike's own purchase price and a quantity of 1.
    auto addLine = [&](BandType type, const QString &bandName) -> ReportBand & {
        ReportBand &band = addBand(type, bandName, 5);
        addColumnFields(band, 0, columns);
        band.add(ElementType::Expression, QStringLiteral("MerkQRExpr"), QRectF(39, 0, 24, 5)).expression =
            ExpressionKind::Custom;
        // Runs while printing, long after layOut() has returned, so it captures this and none of
        // the locals that addLine itself uses by reference.
        band.element(QStringLiteral("MerkQRExpr"))->valueOf = [this](const ReportContext &context) {
            return QVariant(brandName(context.value(QStringLiteral("Merk"))));
        };
        band.element(QStringLiteral("InkoopprysQRDBText"))->visible = inkoop;
        return band;
    };

    ReportBand &detail = addLine(BandType::Detail, QStringLiteral("DetailBand"));
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        // With specificaties every article line is dropped here, and both the lines and the totals
        // come from the bike band.
        if (m_selection.specificaties || !shows(*context.row))
            return false;
        const QVariant aantal = context.value(QStringLiteral("Aantal"));
        // Only null and zero are dropped: a stock of -1 still passes. Without alleenVoorraad a
        // null quantity prints too, and as it reads as 0 it is not counted.
        if (m_selection.alleenVoorraad && (aantal.isNull() || aantal.toInt() == 0))
            return false;
        // A negative stock is listed but counts in no total.
        if (aantal.toInt() > 0)
            count(*context.row, money(context.value(QStringLiteral("Verkoopprys"))),
                  money(context.value(QStringLiteral("Inkoopprys"))), aantal.toInt());
        return true;
    };

    ReportBand &bikes = addLine(BandType::SubDetail, QStringLiteral("SpecificatieBand"));
    // Gives the bikes of the current article, or no source when bikes are not asked for or the
    // article is not selected. alleenVoorraad plays no part here: an article without bikes simply
    // yields an empty list.
    bikes.subDetailSource = [this](const ReportContext &context) -> ReportDataSource * {
        if (!m_selection.specificaties || !shows(*context.row))
            return nullptr;
        // The same key at both ends narrows the table to the rows of this one number and supplier;
        // the number alone would mix the bikes of two suppliers.
        const QVariantList key{context.value(QStringLiteral("ArtikelNr")), context.value(QStringLiteral("LevKey"))};
        SpecificTable.setRange(key, key);
        QVector<QVariantMap> rows;
        for (SpecificTable.first(); !SpecificTable.eof(); SpecificTable.next()) {
            // Each bike starts as a copy of the article's row, so its sales price, type and kind
            // are the article's. Three bikes bought at 300, 310 and 320 give three rows with those
            // purchase prices and a quantity of 1.
            QVariantMap row = *context.row;
            for (auto it = row.begin(); it != row.end(); ++it) {
                // Field names are compared without case, and values are replaced in place, so no
                // second key in another spelling appears.
                if (it.key().compare(QLatin1String("Inkoopprys"), Qt::CaseInsensitive) == 0)
                    it.value() = SpecificTable.field(QStringLiteral("Inkoopprys")).value();
                else if (it.key().compare(QLatin1String("Aantal"), Qt::CaseInsensitive) == 0)
                    it.value() = 1;
            }
            rows.append(row);
        }
        // The records are kept in a member because the returned pointer is used after this
        // function ends. The next article overwrites them.
        m_bikes.setRecords(rows);
        return &m_bikes;
    };
    bikes.beforePrint = [this](ReportBand &, ReportContext &context) {
        // Counts one piece per printed bike, at the bike's own purchase price and under its
        // article's kind.
        count(*context.row, money(context.value(QStringLiteral("Verkoopprys"))),
              money(context.value(QStringLiteral("Inkoopprys"))), 1);
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 24);
    // The computed texts keep a reference to totals and read it while printing. The caller must
    // therefore pass something that lives as long as the report, as the members nieuw and gebruikt
    // do, and not a local copy.
    auto addTotals = [&](double top, const QString &caption, const char *prefix, Totals &totals) {
        const QString p = QString::fromLatin1(prefix);
        summary.addLabel(p + QStringLiteral("QRLabel"), QRectF(0, top, 40, 5), caption);
        summary.addLabel(p + QStringLiteral("VerkoopwaardeQRLabel"), QRectF(45, top, 30, 5),
                         QStringLiteral("Verkoopwaarde"));
        summary.addLabel(p + QStringLiteral("AantalQRLabel"), QRectF(110, top, 20, 5), QStringLiteral("Aantal"));
        summary.addLabel(p + QStringLiteral("InkoopwaardeQRLabel"), QRectF(160, top, 30, 5),
                         inkoop ? QStringLiteral("Inkoopwaarde") : QString());
        addComputedText(summary, p + QStringLiteral("VerkoopwaardeQRExpr"), QRectF(75, top, 30, 5),
                        [&totals] { return formatReportNumber(PriceFormat, totals.verkoopwaarde.toDouble()); });
        addComputedText(summary, p + QStringLiteral("AantalQRExpr"), QRectF(125, top, 30, 5),
                        [&totals] { return formatReportNumber(NumberFormat, totals.aantal); });
        addComputedText(summary, p + QStringLiteral("InkoopwaardeQRExpr"), QRectF(190, top, 30, 5), [&totals] {
            return formatReportNumber(PriceFormat, totals.inkoopwaarde.toDouble());
        }).visible = inkoop;
    };
    addTotals(2, QStringLiteral("Totaal Nieuw"), "Nieuw", nieuw);
    addTotals(8, QStringLiteral("Totaal Gebruikt"), "Gebruikt", gebruikt);
    summary.addLabel(QStringLiteral("NegatiefQRLabel"), QRectF(0, 16, 200, 5),
                     QStringLiteral("Let op: artikelen met een negatieve voorraad worden niet geteld in de totalen!"));
    // Called last, when all bands and their elements are in place.
    cutLinesToColumns(*this);
}
