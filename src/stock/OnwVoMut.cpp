/*
 * Reports stock mutations per article, with a total of the quantities under each. The constructor
 * turns the selection into one SQL query, opens it, and then builds the bands whose fields name
 * the columns of that query. The query's sort order and the group key belong together: rows of one
 * article must arrive consecutively to end up under one heading. A selection that can match
 * nothing still opens a valid query, which returns no rows.
 */
#include "stock/OnwVoMut.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "shell/Menu.h"
#include "stock/StockMutations.h"

#include <QStringList>
#include <optional>
#include <tuple>

namespace
{

// A blank choice, spaces included, counts as no filter. The word itself has to match exactly,
// capital included; other text is treated as a name or key to filter on.
bool isAlle(const QString &choice)
{
    return choice.trimmed().isEmpty() || choice == QLatin1String("Alle");
}

// The number of the first row (in key order) whose name is the text, ignoring case.
std::optional<int> numberByName(Database &db, const QString &sql, const QVariantList &params)
{
    const QList<SqlRow> rows = db.select(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toInt();
}

} // namespace

TVoorraadMutatiesQuickReport::TVoorraadMutatiesQuickReport(Database &db,
                                                           const StockMutationSelection &selection)
    : VomutQuery(db), m_rows(VomutQuery)
{
    // The title is set before layOut, which copies it into the title band.
    name = QStringLiteral("VoorraadMutatiesQuickReport");
    title = QStringLiteral("Overzicht voorraad mutaties");
    printFunction = QStringLiteral("DiversenPrinter");
    selectRows(db, selection);
    layOut(selection);
    dataSource = &m_rows;
}

// Builds the WHERE clause from parts joined with AND. Placeholders are positional, so each
// condition with a question mark must be added together with its value, in the same order.
void TVoorraadMutatiesQuickReport::selectRows(Database &db, const StockMutationSelection &selection)
{
    // This condition is unconditional, so the WHERE clause never ends up empty.
    QStringList where{QStringLiteral("V.%1 IS NOT NULL").arg(q("Aantal"))};
    QVariantList params;
    bool nothing = false;
    if (!selection.artikelCode.isEmpty()) {
        where << QStringLiteral("V.%1 = ?").arg(q("ArtikelCode"));
        params << selection.artikelCode;
    }
    if (!selection.levKey.isEmpty()) {
        where << QStringLiteral("V.%1 = ?").arg(q("LevKey"));
        params << selection.levKey;
    }
    // Both dates are inclusive, and an invalid date leaves that side of the period open.
    if (selection.from.isValid()) {
        where << QStringLiteral("V.%1 >= ?").arg(q("Datum"));
        params << selection.from;
    }
    if (selection.to.isValid()) {
        where << QStringLiteral("V.%1 <= ?").arg(q("Datum"));
        params << selection.to;
    }
    // With both kinds chosen no condition on Soort is added, so rows of whatever kind are listed.
    // With neither chosen the report is empty rather than unfiltered.
    QStringList kinds;
    if (selection.kassaMutaties)
        kinds << StockMutations::TillKind;
    if (selection.factuurMutaties)
        kinds << StockMutations::PartLineKind;
    if (kinds.isEmpty()) {
        nothing = true;
    } else if (kinds.size() == 1) {
        where << QStringLiteral("V.%1 = ?").arg(q("Soort"));
        params << kinds.first();
    }

    std::optional<int> groep;
    if (!isAlle(selection.groep)) {
        // The selection holds a name while the article stores a number, so the name is looked up
        // first. Folding both the column and the placeholder makes the comparison ignore case.
        groep = numberByName(
            db,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY %1")
                .arg(q("Nummer"), q("GROEP"), db.foldSql(q("Naam")), db.foldSql(QStringLiteral("?"))),
            {selection.groep});
        // An unknown name must give an empty report; merely leaving out the condition would list
        // every group.
        nothing = nothing || !groep;
        if (groep) {
            where << QStringLiteral("A.%1 = ?").arg(q("Groep"));
            params << *groep;
        }
    }
    if (!isAlle(selection.subGroep)) {
        QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                .arg(q("Subgroepnr"), q("SUBGROEP"), db.foldSql(q("Naam")), db.foldSql(QStringLiteral("?")));
        QVariantList subParams{selection.subGroep};
        // The subgroup of that name within the chosen group: two groups may each have one.
        if (groep) {
            sql += QStringLiteral(" AND %1 = ?").arg(q("Groepnr"));
            subParams << *groep;
        }
        // The ordering is appended last because the group condition, when present, has to come
        // before it.
        const std::optional<int> subGroep =
            numberByName(db, sql + QStringLiteral(" ORDER BY %1").arg(q("Subgroepnr")), subParams);
        nothing = nothing || !subGroep;
        if (subGroep) {
            where << QStringLiteral("A.%1 = ?").arg(q("SubGroep"));
            params << *subGroep;
        }
    }
    // Unlike the groups, the supplier is compared directly as a key, without a lookup by name.
    if (!isAlle(selection.leverancier)) {
        where << QStringLiteral("A.%1 = ?").arg(q("LevKey"));
        params << selection.leverancier;
    }
    // An always false condition keeps the query and its columns intact while returning no rows.
    if (nothing)
        where << QStringLiteral("1 = 0");

    // The left join keeps mutations whose article no longer matches, with empty description and
    // stock. A filter on group, subgroup or supplier drops them, since a comparison with NULL is
    // not true. Sorting by article code and supplier key first serves the grouping; date and time
    // then order the lines within an article.
    VomutQuery.setSql(
        QStringLiteral(
            "SELECT V.%1, V.%2, A.%3, A.%4, V.%5, V.%6, V.%7, V.%8, V.%9, V.%10 FROM %11 V "
            "LEFT JOIN %12 A ON A.%13 = V.%1 AND A.%2 = V.%2 WHERE %14 ORDER BY V.%1, V.%2, V.%7, V.%8")
            .arg(q("ArtikelCode"), q("LevKey"), q("Omschryving"), q("Voorraad"), q("Aantal"), q("Soort"),
                 q("Datum"), q("Tijd"), q("KassaBonNr"), q("KassaBonRegel"), q("VoMut"), q("ARTIKEL"),
                 q("Code"), where.join(QStringLiteral(" AND "))));
    VomutQuery.setSourceTables({QStringLiteral("VoMut"), QStringLiteral("ARTIKEL")});
    for (const QVariant &value : params)
        VomutQuery.addBindValue(value);
    VomutQuery.open();
}

void TVoorraadMutatiesQuickReport::layOut(const StockMutationSelection &selection)
{
    ReportBand &titleBand = addBand(BandType::Title, QStringLiteral("TitleBand"), 12);
    titleBand.addLabel(QStringLiteral("TitelQRLabel"), QRectF(0, 0, 190, 8), title).font.setPointSize(14);

    ReportBand &header = addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 24);
    // Without a main menu object the shop name stays blank.
    header.addLabel(QStringLiteral("WinkelnaamQRLabel"), QRectF(0, 0, 100, 5),
                    Hoofdmenu ? Hoofdmenu->Winkelnaam : QString());
    // The date is fixed when the report is constructed, not when it is printed.
    header.addLabel(QStringLiteral("DatumQRLabel"), QRectF(120, 0, 70, 5),
                    QStringLiteral("Datum : ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    header.addLabel(QStringLiteral("BladnrQRLabel"), QRectF(120, 5, 20, 5), QStringLiteral("Bladnr. "));
    header.addPageNumber(QStringLiteral("BladnrQRSysData"), QRectF(140, 5, 20, 5));
    header.addLabel(QStringLiteral("GroepQRLabel"), QRectF(0, 6, 110, 5),
                    QStringLiteral("Groep: ") + selection.groep);
    header.addLabel(QStringLiteral("SubGroepQRLabel"), QRectF(0, 11, 110, 5),
                    QStringLiteral("Subgroep: ") + selection.subGroep);
    header.addLabel(QStringLiteral("LeverancierQRLabel"), QRectF(0, 16, 110, 5),
                    QStringLiteral("Leverancier: ") + selection.leverancier);

    // Two rows of captions: the upper one at 0 belongs to the group heading, the lower one at 5 to
    // the detail lines.
    ReportBand &columns = addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 11);
    columns.addLabel(QStringLiteral("LevTitel"), QRectF(0, 0, 12, 5), QStringLiteral("Lev"));
    columns.addLabel(QStringLiteral("ArtikelnrTitel"), QRectF(12, 0, 40, 5), QStringLiteral("Artikelnr."));
    columns.addLabel(QStringLiteral("OmschrijvingTitel"), QRectF(52, 0, 100, 5),
                     QStringLiteral("Omschrijving"));
    columns.addLabel(QStringLiteral("VoorraadTitel"), QRectF(160, 0, 30, 5), QStringLiteral("Voorraad"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // Each entry is element name, caption, left edge and width. Left edges and widths equal those
    // of the detail fields below, so both have to change together.
    const QList<std::tuple<const char *, const char *, double, double>> detailColumns = {
        {"AantalTitel", "Aantal", 12, 20}, {"SoortTitel", "Soort", 36, 25},
        {"DatumTitel", "Datum", 62, 25},   {"TijdTitel", "Tijd", 88, 15},
        {"BonnrTitel", "Bonnr.", 104, 25}, {"RegelTitel", "Regel", 130, 15}};
    for (const auto &[element, caption, left, width] : detailColumns)
        columns.addLabel(QString::fromLatin1(element), QRectF(left, 5, width, 5),
                         QString::fromLatin1(caption));

    ReportBand &group = addGroup(
        QStringLiteral("ArtikelQRGroup"),
        [](const ReportContext &context) {
            // The separator keeps different pairs apart: code 12 with supplier 3 and code 1 with
            // supplier 23 would both read 123 without it.
            return QVariant(context.value(QStringLiteral("ArtikelCode")).toString() + QChar(0x1f) +
                            context.value(QStringLiteral("LevKey")).toString());
        },
        6, 7);
    group.addField(QStringLiteral("LevKeyQRDBText"), QRectF(0, 1, 12, 5), QStringLiteral("LevKey"));
    group.addField(QStringLiteral("ArtikelCodeQRDBText"), QRectF(12, 1, 40, 5),
                   QStringLiteral("ArtikelCode"));
    group.addField(QStringLiteral("OmschryvingQRDBText"), QRectF(52, 1, 100, 5),
                   QStringLiteral("Omschryving"));
    // This is the stock held in the article record, not a figure calculated from the listed
    // mutations.
    group.addField(QStringLiteral("VoorraadQRDBText"), QRectF(160, 1, 30, 5), QStringLiteral("Voorraad"))
        .alignment = Qt::AlignRight | Qt::AlignTop;

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    detail
        .addField(QStringLiteral("AantalQRDBText"), QRectF(12, 0, 20, 5), QStringLiteral("Aantal"),
                  QStringLiteral("0"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    detail.addField(QStringLiteral("SoortQRDBText"), QRectF(36, 0, 25, 5), QStringLiteral("Soort"));
    detail.addField(QStringLiteral("DatumQRDBText"), QRectF(62, 0, 25, 5), QStringLiteral("Datum"));
    detail.addField(QStringLiteral("TijdQRDBText"), QRectF(88, 0, 15, 5), QStringLiteral("Tijd"),
                    QStringLiteral("hh:nn"));
    detail.addField(QStringLiteral("KassaBonNrQRDBText"), QRectF(104, 0, 25, 5),
                    QStringLiteral("KassaBonNr"));
    detail.addField(QStringLiteral("KassaBonRegelQRDBText"), QRectF(130, 0, 15, 5),
                    QStringLiteral("KassaBonRegel"));

    // The footer comes with the group made above, so it is filled in here and not added as a band
    // of its own.
    ReportBand &footer = *group.footer;
    footer.addLabel(QStringLiteral("TotaalQRLabel"), QRectF(0, 1, 12, 5), QStringLiteral("Totaal"));
    // Adds up Aantal with its sign, in the same box as the detail quantities: lines of 5 and -2
    // give 3.
    footer
        .addSum(QStringLiteral("TotAantalQRLabel"), QRectF(12, 1, 20, 5), QStringLiteral("Aantal"),
                QStringLiteral("###,###,##0"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
}
