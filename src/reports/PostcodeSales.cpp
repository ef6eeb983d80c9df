/*
 * Reads sold two-wheeler lines with their customers and reshapes them for the postcode reports and
 * a semicolon-separated export. One statement serves both ways of reading: an open query to walk,
 * or PostcodeRows, a table in memory in which names and row values share their positions. From
 * that table postcodeDetailRows adds joined texts and sorts by postcode, postcodeTotalRows adds up
 * per postcode and brand, and postcodeExport writes the lines in the order given. PlaceNames finds
 * the place of a postcode, and the last two functions draw the header and total lines the reports
 * share.
 */
#include "reports/PostcodeSales.h"

#include "platform/core/CsvWriter.h"
#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

#include <QDate>
#include <QMap>
#include <algorithm>

namespace
{

// A whole number as text, empty when there is none.
QString whole(const QVariant &value)
{
    // Keeps a missing value apart from a stored 0, which becomes "0".
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// The statement of the postcode lines, bound and not yet run.
void preparePostcodeLines(Query &query, Database &db, const SalesReportSelection &selection)
{
    // The filter supplies both the where text and the values for it, so both must come from this
    // one object.
    const SalesLineFilter filter(db, selection, SalesLineFilter::upTo(SalesLineFilter::Type),
                                 SalesLineFilter::PrivateSales::PAndRepairNotes);
    // Each piece is filled on its own before joining, so its markers start again at %1, and a
    // second arg call takes those from %10 up. Prys of the line and Prijs from G are both read and
    // are not interchangeable: the totals and the export use Prys, the detail report Prijs. The
    // left joins keep lines whose brand or customer is not found.
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, R.%3, M.%3 AS %4, R.%5, R.%6, R.%7, R.%8, R.%9, R.%10, ")
            .arg(q("FactuurNr"), q("VolgNr"), q("Merk"), q("MerkNaam"), q("Type"), q("Uitvoering"),
                 q("Soort"), q("FrameHoogte"), q("Wielmaat"))
            .arg(q("Kleur")) +
        QStringLiteral("R.%1, R.%2, G.%3, G.%4, R.%5, F.%6, F.%7, K.%8 AS %9, K.%10, K.%11 AS %12, ")
            .arg(q("InkoopPrys"), q("Prys"), q("Prijs"), q("Korting"), q("Verzekering"), q("Datum"),
                 q("Afleverdatum"), q("Nummer"), q("KlantNummer"))
            .arg(q("VoorNaam"), q("Naam"), q("KlantNaam")) +
        QStringLiteral("K.%1, K.%2, K.%3, K.%4 AS %5 FROM %6 LEFT JOIN %7 M ON M.%8 = R.%9 ")
            .arg(q("Straat"), q("Hsnr"), q("Pc"), q("Plaats"), q("KlantPlaats"),
                 SalesLineFilter::fromClause(), q("MERKEN"), q("Nummer"), q("Merk")) +
        QStringLiteral("LEFT JOIN %1 K ON K.%2 = F.%3 WHERE %4 ORDER BY R.%5, R.%6")
            .arg(q("KLANT"), q("Nummer"), q("Klant"), filter.where(), q("FactuurNr"), q("VolgNr"));
    query.setSql(sql);
    for (const QVariant &value : filter.params())
        query.addBindValue(value);
}

} // namespace

void selectPostcodeLines(Query &query, Database &db, const SalesReportSelection &selection)
{
    preparePostcodeLines(query, db, selection);
    query.open();
}

// Ignores case and gives the first match, or -1 when there is none. The functions below use the
// result as an index without testing it, so they need rows that carry the columns they ask for.
int PostcodeRows::column(const QString &name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Works out the value for each row and appends it, then appends the name, so both stay equally
// long. The function sees columns added earlier but not the one being made.
void PostcodeRows::addColumn(const QString &name,
                             const std::function<QVariant(const QVector<QVariant> &)> &value)
{
    for (QVector<QVariant> &row : rows)
        row << value(row);
    names << name;
}

// Past the last row this is an empty value instead of a read outside the table.
QVariant PostcodeRows::value(const QString &field) const
{
    return eof() ? QVariant() : at(m_row, column(field));
}

PostcodeRows selectPostcodeLines(Database &db, const SalesReportSelection &selection,
                                 const std::function<void()> &step)
{
    Query query(db);
    preparePostcodeLines(query, db, selection);
    PostcodeRows lines;
    // Calls step once for each row, when the caller gave one, and moves the row into the table
    // instead of copying it.
    query.read([&lines, &step](SqlRow &row) {
        if (step)
            step();
        lines.rows << std::move(row);
    });
    // Asked for after the rows are read, when the statement has run.
    lines.names = query.fieldNames();
    return lines;
}

// Puts a space between digits and letters: "1234AB" becomes "1234 AB". An empty code stays empty
// and does not turn into a lone space.
QString postcodeText(const QString &postcode)
{
    if (postcode.isEmpty())
        return {};
    return postcode.left(4) + QLatin1Char(' ') + postcode.mid(4, 2);
}

PostcodeRows postcodeDetailRows(PostcodeRows lines)
{
    // These positions stay valid while columns are added, because addColumn only appends.
    const int klant = lines.column(QStringLiteral("KlantNummer")), pc = lines.column(QStringLiteral("Pc"));
    const int voorNaam = lines.column(QStringLiteral("VoorNaam")),
              naam = lines.column(QStringLiteral("KlantNaam"));
    const int straat = lines.column(QStringLiteral("Straat")), hsnr = lines.column(QStringLiteral("Hsnr"));
    const int plaats = lines.column(QStringLiteral("KlantPlaats"));
    // A line without a customer gets an empty postcode, and so falls in the same group as
    // customers who have none.
    lines.addColumn(QStringLiteral("PostCode"), [&](const QVector<QVariant> &row) {
        return row[klant].isNull() ? QString() : row[pc].toString();
    });
    // The position of the PostCode column just added. PlaatsRegel and the sort below read it, so
    // that column has to come first.
    const int postCode = lines.names.size() - 1;
    lines.addColumn(QStringLiteral("Naam"), [&](const QVector<QVariant> &row) {
        const QString first = row[voorNaam].toString();
        // Without a first name the surname stands alone, with no space in front.
        return first.isEmpty() ? row[naam].toString() : first + QLatin1Char(' ') + row[naam].toString();
    });
    lines.addColumn(QStringLiteral("Adres"), [&](const QVector<QVariant> &row) {
        // The QString around the sum makes a finished string even where + is set up to build its
        // result lazily.
        return QString(row[straat].toString() + QLatin1Char(' ') + row[hsnr].toString());
    });
    lines.addColumn(QStringLiteral("PlaatsRegel"), [&](const QVector<QVariant> &row) {
        const QString code = row[postCode].toString();
        // "1234AB" with its place gives "1234 AB" and the place; without a code only the place is
        // left.
        return code.isEmpty() ? row[plaats].toString()
                              : postcodeText(code) + QLatin1Char(' ') + row[plaats].toString();
    });
    // Within a postcode the walk order stays: the lines came by invoice and line.
    std::stable_sort(lines.rows.begin(), lines.rows.end(),
                     [postCode](const QVector<QVariant> &a, const QVector<QVariant> &b) {
                         // Compares the codes as plain text, so lines with an empty postcode come
                         // first.
                         return a[postCode].toString() < b[postCode].toString();
                     });
    return lines;
}

// Adds up per pair of four-digit postcode and brand number. Lines of 500.00 and -200.00 under
// 1234AB and 1234CD, of one brand, become a single row for 1234 with count 0 and amount 300.00.
PostcodeRows postcodeTotalRows(const PostcodeRows &lines)
{
    struct Total {
        QString merkNaam;
        int aantal = 0;
        Money bedrag;
    };
    const int klant = lines.column(QStringLiteral("KlantNummer")), pc = lines.column(QStringLiteral("Pc"));
    const int merk = lines.column(QStringLiteral("Merk")),
              merkNaam = lines.column(QStringLiteral("MerkNaam"));
    const int prys = lines.column(QStringLiteral("Prys"));
    // The map keeps its keys sorted, by postcode and then by brand number, which gives the report
    // its groups without a separate sort.
    QMap<std::pair<QString, qint64>, Total> totals;
    for (const QVector<QVariant> &line : lines.rows) {
        const QString postcode = line[klant].isNull() ? QString() : line[pc].toString().left(4).toUpper();
        // Creates a zero total the first time a pair turns up. Lines with no brand number share
        // the number 0.
        Total &total = totals[{postcode, line[merk].toLongLong()}];
        total.merkNaam = line[merkNaam].toString();
        const Money price = Money::fromDouble(line[prys].toDouble());
        total.aantal += price.cents() >= 0 ? 1 : -1;
        total.bedrag += price;
    }
    PostcodeRows rows;
    // Same order as the values put into each row below; the two lists must change together.
    rows.names = QStringList{QStringLiteral("PostCode"), QStringLiteral("Merk"), QStringLiteral("MerkNaam"),
                             QStringLiteral("Aantal"), QStringLiteral("Bedrag")};
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        rows.rows << QVector<QVariant>{it.key().first, it.key().second, it->merkNaam, it->aantal,
                                       it->bedrag.toDouble()};
    return rows;
}

// Reads the whole table once, so that looking up a place later needs no query.
PlaceNames::PlaceNames(Database &db) : m_db(db)
{
    // Each postcode's first place by name: the later rows of a postcode leave it as it is.
    m_db.forEachRow(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2").arg(q("Postcode"), q("Plaats"), q("PLAATS")),
        {}, [this](const SqlRow &row) {
            const int postcode = row.value(0).toInt();
            if (!m_places.contains(postcode))
                m_places.insert(postcode, row.value(1).toString());
        });
}

// Looks at the first four characters only: "1234AB" is looked up as 1234. Text that is not a
// number is looked up as 0, and a number not in the table gives an empty name.
QString PlaceNames::of(const QString &postcode)
{
    bool number = false;
    const int digits = postcode.left(4).toInt(&number);
    return m_places.value(number ? digits : 0);
}

// Writes one row per line and no row of titles: date, brand, type, price, wheel size, customer
// number and six customer fields.
QByteArray postcodeExport(const PostcodeRows &lines)
{
    const auto column = [&lines](const char *name) { return lines.column(QString::fromLatin1(name)); };
    const int klant = column("KlantNummer"), datum = column("Datum"), prys = column("Prys"),
              wielmaat = column("Wielmaat");
    const QList<int> texts{column("MerkNaam"), column("Type")};
    const QList<int> customer{column("VoorNaam"), column("KlantNaam"), column("Straat"),
                              column("Hsnr"),     column("Pc"),        column("KlantPlaats")};
    CsvWriter csv(QLatin1Char(';'), CsvWriter::Quoting::WhenNeeded);
    for (const QVector<QVariant> &line : lines.rows) {
        QStringList fields{line[datum].toDate().toString(QStringLiteral("dd-MM-yyyy")),
                           line[texts[0]].toString(), line[texts[1]].toString(),
                           formatReportNumber(QStringLiteral("0.00"), line[prys].toDouble()),
                           whole(line[wielmaat])};
        // The customer number is null when the join found no customer. The seven customer fields
        // are then written empty, so that every row keeps its twelve fields.
        const bool found = !line[klant].isNull();
        fields << (found ? whole(line[klant]) : QString());
        for (int c : customer)
            fields << (found ? line[c].toString() : QString());
        csv.addRow(fields);
    }
    return csv.bytes();
}

// Draws the period, the selection and the options under the shop's header and returns the band, so
// that a report can add its column titles below them. It reads report.title, which must be set
// first.
ReportBand &addPostcodePageHeader(Report &report, const SalesReportSelection &s, double widthMm,
                                  double heightMm)
{
    ReportBand &header = addShopPageHeader(report, report.title, widthMm, heightMm);
    // Divides the selection row evenly over either page: 47.5 each at a width of 190, 69.25 at
    // 277.
    const double quarter = widthMm / 4;
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(s.fromText, s.toText), 0, 120}});
    addSelectionLabels(header, ShopPageHeaderTop + 5,
                       {{"GroepQRLabel", QStringLiteral("Groep: ") + s.groepText, 0, quarter},
                        {"SubgroepQRLabel", QStringLiteral("Subgroep: ") + s.subGroepText, quarter, quarter},
                        {"MerkQRLabel", QStringLiteral("Merk: ") + s.merkText, 2 * quarter, quarter},
                        {"TypeQRLabel", QStringLiteral("Type: ") + s.type, 3 * quarter, quarter}});
    addColumnLabels(header, ShopPageHeaderTop + 10,
                    {{"OptiesQRLabel", QStringLiteral("Opties: ") + salesOptionsLine(s), 0, widthMm}});
    return header;
}

// Puts the caption in front of every element name, so "Subtotaal" and "Totalen" lines can share
// one list of labels. The amounts start empty; the report fills them by these names just before
// the band prints.
void addTotalsLine(ReportBand &band, const QString &caption, double widthMm, const QList<TotalLabel> &labels)
{
    band.addLine(caption + QStringLiteral("QRShape"), QRectF(0, 1, widthMm, 0));
    band.addLabel(caption + QStringLiteral("QRLabel"), QRectF(0, 2, 25, 5), caption);
    for (const TotalLabel &label : labels)
        band.addLabel(caption + QString::fromLatin1(label.name), QRectF(label.left, 2, label.width, 5),
                      QString())
            .alignment = Qt::AlignRight | Qt::AlignTop;
}
