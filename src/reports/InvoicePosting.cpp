#include "reports/InvoicePosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "sales/SalesKinds.h"
#include "sales/SalesTables.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <span>

namespace InvoicePosting
{

namespace
{

// Rows marked per statement on SQLite: 13 parameters each, well below its limit of 32,766.
constexpr int MarkChunk = 1000;

QString t(const QString &table)
{
    return Database::quoteIdentifier(table);
}

// The columns read, in the order LineReader::read takes them.
const char *const Columns[] = {
    "R.VerkoopNr", "R.VolgNr", "R.Klant", "R.Hoofdgroep", "R.Groep", "R.SubGroep", "R.Prijs", "R.Korting",
    "R.InkoopPrijs", "R.BTW", "F.Datum", "K.VoorNaam", "K.Naam", "K.Straat", "K.Hsnr", "K.Pc", "K.Plaats",
    "K.Kengetal", "K.Telefoon", "G.Naam", "G.Rek_Nieuw", "G.Rek_Gebruikt", "G.Rek_Inruil", "S.Naam",
    "W.ArtikelNr", "W.SpecificatieNr", "M.Merk", "W.Type", "W.Uitvoering", "W.Kleur", "W.Soort",
    "W.ArtikelSoort", "W.FrameHoogte", "W.Wielmaat", "W.FrameNr", "W.Slotmerk", "W.Slottype", "W.SlotNr",
    "W.SleutelNr", "W.Verzekering", "W.Garantie", "O.Omschrijving", "A.Omschrijving", "B.Bedrag",
    "B.Betaalwijze"};

QString column(const char *qualified)
{
    const QString text = QString::fromLatin1(qualified);
    return text.left(2) + Database::quoteIdentifier(text.mid(2));
}

// The one statement of the posting: the booking rows of invoices delivered before the bound day
// (the day after the chosen date), with all they are printed with. `rows` narrows it further.
QString selectSql(const QString &rows)
{
    QStringList columns;
    for (const char *c : Columns)
        columns << column(c);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM %1 R JOIN %2 F ON F.%3 = R.%4"
                          " LEFT JOIN %5 K ON K.%3 = R.%6"
                          " LEFT JOIN %7 G ON G.%3 = R.%8"
                          " LEFT JOIN %9 S ON S.%10 = R.%11")
               .arg(t(SalesTables::Bookings), t(SalesTables::Header), q("Nummer"), q("VerkoopNr"), q("KLANT"),
                    q("Klant"), q("GROEP"), q("Groep"), q("SUBGROEP"))
               .arg(q("Subgroepnr"), q("SubGroep")) +
           QStringLiteral(" LEFT JOIN %1 W ON W.%2 = R.%3 AND W.%4 = R.%4"
                          " LEFT JOIN %5 M ON M.%6 = W.%7"
                          " LEFT JOIN %8 O ON O.%2 = R.%3 AND O.%4 = R.%4"
                          " LEFT JOIN %9 A ON A.%2 = R.%3 AND A.%4 = R.%4")
               .arg(t(SalesTables::TwoWheelerLines), q("FactuurNr"), q("VerkoopNr"), q("VolgNr"), q("MERKEN"),
                    q("Nummer"), q("Merk"), t(SalesTables::PartLines), t(SalesTables::LabourLines)) +
           QStringLiteral(" LEFT JOIN %1 B ON B.%2 = R.%3"
                          " WHERE F.%4 > 0 AND (F.%5 IS NULL OR F.%5 < ?) AND %6"
                          " ORDER BY R.%3, R.%7")
               .arg(t(SalesTables::Payments), q("FactuurNr"), q("VerkoopNr"), q("Status"), q("Afleverdatum"), rows,
                    q("VolgNr"));
}

// Reads the selection's rows into lines. Numbers are taken as the engines hand them over
// (DbValue::wholeOf, numberOf): QVariant's general conversions cost more than the rest of a row.
class LineReader
{
public:
    void read(const SqlRow &row, Line &l)
    {
        int i = 0;
        const auto next = [&row, &i]() -> const QVariant & { return row.at(i++); };
        const auto text = [&next] { return next().toString(); };
        l.verkoopNr = int(whole(next()));
        l.volgNr = int(whole(next()));
        l.klant = wholeOrNone(next());
        l.hoofdgroep = int(whole(next()));
        l.groep = wholeOrNone(next());
        l.subGroep = int(whole(next()));
        l.prijs = money(next());
        l.korting = money(next());
        l.inkoopprijs = money(next());
        l.btw = wholeOrNone(next());
        l.datum = date(next());
        l.voorNaam = text();
        l.naam = text();
        l.straat = text();
        l.hsNr = text();
        l.pc = text();
        l.plaats = text();
        l.kengetal = text();
        l.telefoon = text();
        l.groepNaam = text();
        const QString rekNieuw = text();
        const QString rekGebruikt = text();
        const QString rekInruil = text();
        l.subgroepNaam = text();
        readBike(row, i, l);
        i += BikeColumns;
        const QString partText = text();
        const QString labourText = text();
        l.omschrijving = l.hoofdgroep == 3 ? labourText : partText;
        l.betaald = money(next());
        l.betaalwijze = text();
        // A group row that is missing leaves the three accounts empty, so the line has none.
        l.account = ledgerAccount(l.hoofdgroep, l.bike().artikelSoort, rekNieuw, rekGebruikt, rekInruil);
    }

private:
    // From W.ArtikelNr to W.Garantie; all of them empty when the line has no RGL2WIEL row.
    static constexpr int BikeColumns = 17;
    static void readBike(const SqlRow &row, int first, Line &l)
    {
        const std::span<const QVariant> values(row.constData() + first, BikeColumns);
        if (std::all_of(values.begin(), values.end(), [](const QVariant &v) { return v.isNull(); })) {
            l.setBike(nullptr);
            return;
        }
        auto w = std::make_shared<TwoWheeler>();
        int i = 0;
        const auto text = [&values, &i] { return values[i++].toString(); };
        w->artikelNr = text();
        w->specificatieNr = wholeOrNone(values[i++]);
        w->merkNaam = text();
        w->type = text();
        w->uitvoering = text();
        w->kleur = text();
        w->soort = text();
        w->artikelSoort = text();
        w->frameHoogte = text();
        w->wielmaat = wholeOrNone(values[i++]);
        w->frameNr = text();
        w->slotmerk = text();
        w->slottype = text();
        w->slotNr = text();
        w->sleutelNr = text();
        w->verzekering = text();
        w->garantie = text();
        l.setBike(std::move(w));
    }

    static qint64 whole(const QVariant &value) { return DbValue::wholeOf(value); }
    static std::optional<int> wholeOrNone(const QVariant &value)
    {
        if (value.isNull())
            return std::nullopt;
        return int(DbValue::wholeOf(value));
    }
    static Money money(const QVariant &value) { return Money::fromDouble(DbValue::numberOf(value)); }
    // SQLite hands dates over as text; an invoice's lines follow each other and share its date.
    QDate date(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate();
        const QString text = value.toString();
        if (text != m_dateText) {
            m_dateText = text;
            m_date = QDate::fromString(QStringView(text).left(10), Qt::ISODate);
        }
        return m_date;
    }

    QString m_dateText;
    QDate m_date;
};

// The paid amount belongs to an invoice's first taken line.
void settlePayments(QVector<Line> &lines)
{
    int last = -1;
    for (Line &l : lines) {
        l.firstOfInvoice = l.verkoopNr != last;
        last = l.verkoopNr;
        if (!l.firstOfInvoice) {
            l.betaald = {};
            l.betaalwijze.clear();
        }
    }
}

QVariantList selectParams(const QDate &upTo)
{
    return {upTo.addDays(1)};
}


// The values a listed row is held against when it is marked, in the order markSql() takes them:
// its key, its booking row, its invoice's date and, on the invoice's first listed line, the
// payment (empty on the others).
constexpr int MarkColumns = 13;
QVariantList listedValues(const QVector<Line> &lines, qsizetype i)
{
    const Line &l = lines[i];
    const auto orNone = [](const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); };
    const bool first = i == 0 || lines[i - 1].verkoopNr != l.verkoopNr;
    return {l.verkoopNr,
            l.volgNr,
            orNone(l.klant),
            l.hoofdgroep,
            orNone(l.groep),
            l.subGroep,
            l.prijs.cents(),
            l.korting.cents(),
            l.inkoopprijs.cents(),
            orNone(l.btw),
            l.datum.isValid() ? QVariant(l.datum) : QVariant(),
            first ? QVariant(l.betaald.cents()) : QVariant(),
            first ? QVariant(l.betaalwijze) : QVariant()};
}

// A column of the list as one PostgreSQL array literal, so that the whole list goes in a few
// parameters of one statement.
class ArrayLiteral
{
public:
    void add(const QVariant &value)
    {
        m_text += m_text.isEmpty() ? u'{' : u',';
        if (value.isNull()) {
            m_text += QLatin1String("NULL");
        } else if (value.typeId() == QMetaType::QString) {
            m_text += u'"';
            for (const QChar c : value.toString()) {
                if (c == u'"' || c == u'\\')
                    m_text += u'\\';
                m_text += c;
            }
            m_text += u'"';
        } else if (value.typeId() == QMetaType::QDate) {
            m_text += value.toDate().toString(Qt::ISODate);
        } else {
            m_text += QString::number(value.toLongLong());
        }
    }
    QString text() const { return m_text.isEmpty() ? QStringLiteral("{}") : m_text + u'}'; }

private:
    QString m_text;
};

// Locks the headers of the listed invoices in one statement, in ascending number as every write on
// a document locks its header first: a second posting of the same invoices waits here until this
// one has committed and then finds its rows posted, and two postings never hold each other's rows.
// Its one value counts the headers locked, which must be every listed invoice's.
MarkStatement lockHeaders(const QVector<Line> &lines)
{
    std::set<int> numbers;
    for (const Line &l : lines)
        numbers.insert(l.verkoopNr);
    ArrayLiteral list;
    for (const int nummer : numbers)
        list.add(nummer);
    // A join with the list rather than a search of it per header: a plan the server keeps for the
    // statement finds each header by its key.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT F.%1 FROM unnest(?::integer[]) AS N(nummer)"
                                       " JOIN %2 AS F ON F.%1 = N.nummer ORDER BY F.%1 FOR UPDATE OF F) AS locked")
                            .arg(q("Nummer"), t(SalesTables::Header));
    return {{sql, {list.text()}}, qsizetype(numbers.size()), MarkStatement::Kind::LockHeaders};
}

// Marks the listed rows that are still as listed: unposted, the same values, the invoice still
// taken by the date and paid as it was. The list is L, `rows` rows of VALUES on SQLite (0: the
// arrays of one row per line on PostgreSQL). A money amount counts as the same when it rounds to
// the listed cents.
QString markSql(bool pg, int rows)
{
    QString list;
    if (pg) {
        const char *const types[MarkColumns] = {"integer", "integer", "integer", "integer", "integer",
                                                "integer", "bigint",  "bigint",  "bigint",  "integer",
                                                "date",    "bigint",  "text"};
        QStringList arrays, names;
        for (int c = 0; c < MarkColumns; ++c) {
            arrays << QStringLiteral("?::%1[]").arg(QLatin1String(types[c]));
            names << QStringLiteral("column%1").arg(c + 1);
        }
        list = QStringLiteral("unnest(%1) AS L(%2)").arg(arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    } else {
        const QString row = QStringLiteral("(?") + QStringLiteral(", ?").repeated(MarkColumns - 1) + u')';
        QStringList values(rows, row);
        list = QStringLiteral("(VALUES %1) AS L").arg(values.join(QStringLiteral(", ")));
    }
    const QString same = pg ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
    const auto sameMoney = [](const QString &column, int listed) {
        return QStringLiteral("ABS(COALESCE(%1, 0) * 100 - L.column%2) < 0.5000001").arg(column).arg(listed);
    };
    const QString datum = pg ? QStringLiteral("F.%1").arg(q("Datum")) : QStringLiteral("substr(F.%1, 1, 10)").arg(q("Datum"));
    QStringList conditions{
        QStringLiteral("R.%1 = L.column1 AND R.%2 = L.column2").arg(q("VerkoopNr"), q("VolgNr")),
        QStringLiteral("R.%1 %2 L.column3").arg(q("Klant"), same),
        QStringLiteral("COALESCE(R.%1, 0) = L.column4").arg(q("Hoofdgroep")),
        QStringLiteral("R.%1 %2 L.column5").arg(q("Groep"), same),
        QStringLiteral("COALESCE(R.%1, 0) = L.column6").arg(q("SubGroep")),
        sameMoney(QStringLiteral("R.") + q("Prijs"), 7),
        sameMoney(QStringLiteral("R.") + q("Korting"), 8),
        sameMoney(QStringLiteral("R.") + q("InkoopPrijs"), 9),
        QStringLiteral("R.%1 %2 L.column10").arg(q("BTW"), same),
        QStringLiteral("%1 %2 L.column11").arg(datum, same),
        // An empty payment kind may come bound as NULL.
        QStringLiteral("(L.column12 IS NULL OR (%1 AND COALESCE(B.%2, '') = COALESCE(L.column13, '')))")
            .arg(sameMoney(QStringLiteral("B.") + q("Bedrag"), 12), q("Betaalwijze")),
        // Unposted and still taken, as one term over the row and its header: a term on one of them
        // alone has SQLite's planner build a Bloom filter of that whole table for every statement.
        QStringLiteral("CASE WHEN COALESCE(R.%1, '') NOT IN (?, ?) AND F.%2 > 0 AND (F.%3 IS NULL OR F.%3 < ?)"
                       " THEN 1 ELSE 0 END = 1")
            .arg(q("Boeking"), q("Status"), q("Afleverdatum"))};
    return QStringLiteral("UPDATE %1 AS R SET %2 = ? FROM %3 JOIN %4 AS F ON F.%5 = L.column1"
                          " LEFT JOIN %6 AS B ON B.%7 = L.column1 WHERE ")
               .arg(t(SalesTables::Bookings), q("Boeking"), list, t(SalesTables::Header), q("Nummer"),
                    t(SalesTables::Payments), q("FactuurNr")) +
           conditions.join(QStringLiteral(" AND "));
}

// PostgreSQL's mark by the range of the listed invoices and the rule of the selection, without the
// list: the rows it marked come back in VerkoopNr;VolgNr order with the values the list holds them
// against (as readRangeSql() gives them), and only when they are exactly the listed ones, each as
// listed, does the mark stand; otherwise the caller undoes it and marks through the list
// (markSql). Sending the list costs the server more than the marking itself: it parses and
// unnests thirteen arrays of a value per row.
QString rangeMarkSql()
{
    const QString returned =
        QStringLiteral("R.%1 AS c1, R.%2 AS c2, R.%3 AS c3, R.%4 AS c4, R.%5 AS c5, R.%6 AS c6, R.%7 AS c7, "
                       "R.%8 AS c8, R.%9 AS c9")
            .arg(q("VerkoopNr"), q("VolgNr"), q("Klant"), q("Hoofdgroep"), q("Groep"), q("SubGroep"),
                 q("Prijs"), q("Korting"), q("InkoopPrijs")) +
        QStringLiteral(", R.%1 AS c10, F.%2 AS c11, B.%3 AS c12, B.%4 AS c13")
            .arg(q("BTW"), q("Datum"), q("Bedrag"), q("Betaalwijze"));
    return QStringLiteral(
               "WITH marked AS (UPDATE %1 AS R SET %2 = ? FROM %3 AS F LEFT JOIN %4 AS B ON B.%5 = F.%6 "
               "WHERE R.%7 BETWEEN ? AND ? AND F.%6 BETWEEN ? AND ? AND F.%6 = R.%7 AND "
               "COALESCE(R.%2, '') NOT IN (?, ?) AND F.%8 > 0 AND (F.%9 IS NULL OR F.%9 < ?) RETURNING ")
               .arg(t(SalesTables::Bookings), q("Boeking"), t(SalesTables::Header), t(SalesTables::Payments),
                    q("FactuurNr"), q("Nummer"), q("VerkoopNr"), q("Status"), q("Afleverdatum")) +
           returned + QStringLiteral(") SELECT * FROM marked ORDER BY c1, c2");
}
} // namespace

QString ledgerAccount(int hoofdgroep, const QString &artikelSoort, const QString &rekNieuw,
                      const QString &rekGebruikt, const QString &rekInruil)
{
    if (hoofdgroep != 1)
        return rekNieuw;
    const QString kind = artikelSoort.trimmed();
    if (SalesKinds::isNew(kind, Qt::CaseInsensitive))
        return rekNieuw;
    if (SalesKinds::isUsed(kind, Qt::CaseInsensitive))
        return rekGebruikt;
    return rekInruil;
}

Statement selection(const QDate &upTo)
{
    QStringList marks;
    QVariantList params = selectParams(upTo);
    for (const QString &value : SalesKinds::postedBookingValues()) {
        marks << QStringLiteral("?");
        params << value;
    }
    // A row without a mark is not posted: NOT IN on a NULL would leave it out.
    const QString unposted =
        QStringLiteral("COALESCE(R.%1, '') NOT IN (%2)").arg(q("Boeking"), marks.join(QStringLiteral(", ")));
    return {selectSql(unposted), params};
}

QVector<Line> select(Database &db, const QDate &upTo)
{
    const Statement statement = selection(upTo);
    QVector<Line> lines;
    LineReader reader;
    // The reader runs no statement: the lines come as the server reads them, without a cursor.
    db.streamRows(statement.sql, statement.params,
                  [&lines, &reader](const SqlRow &row) { reader.read(row, lines.emplaceBack()); });
    settlePayments(lines);
    return lines;
}

QVector<Line> selectListed(Database &db, const QList<std::pair<int, int>> &listed)
{
    QVector<Line> lines;
    if (listed.isEmpty())
        return lines;
    QSet<std::pair<int, int>> wanted;
    int first = listed.first().first, last = first;
    for (const auto &l : listed) {
        wanted.insert(l);
        first = std::min(first, l.first);
        last = std::max(last, l.first);
    }
    LineReader reader;
    // Every delivery date counts: the rows were taken by theirs when they were marked.
    db.streamRows(selectSql(QStringLiteral("R.%1 BETWEEN ? AND ?").arg(q("VerkoopNr"))),
                  {QDate(9999, 12, 31), first, last}, [&](const SqlRow &row) {
                      Line read;
                      reader.read(row, read);
                      if (wanted.contains({read.verkoopNr, read.volgNr}))
                          lines.append(read);
                  });
    settlePayments(lines);
    return lines;
}

QList<Invoice> invoices(const QVector<Line> &lines)
{
    QList<Invoice> result;
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (result.isEmpty() || lines[result.last().first].verkoopNr != l.verkoopNr) {
            Invoice invoice;
            invoice.first = i;
            invoice.betaald = l.betaald;
            invoice.betaalwijze = l.betaalwijze;
            result.append(invoice);
        }
        Invoice &invoice = result.last();
        ++invoice.count;
        invoice.bedrag += l.prijs;
        invoice.korting += l.korting;
    }
    return result;
}

Totals totals(const QList<Invoice> &invoices)
{
    Totals t;
    for (const Invoice &i : invoices) {
        t.bedrag += i.bedrag;
        t.korting += i.korting;
        t.teBetalen += i.teBetalen();
        t.betaald += i.betaald;
        t.openstaand += i.openstaand();
    }
    return t;
}

namespace
{

// The rule's values after the list: the posted marks and the day after the date.
QVariantList markAfter(const QDate &upTo)
{
    const QStringList posted = SalesKinds::postedBookingValues();
    return {posted.value(0), posted.value(1), selectParams(upTo).first()};
}

std::pair<int, int> invoiceRange(const QVector<Line> &lines)
{
    int first = lines.first().verkoopNr, last = first;
    for (const Line &l : lines) {
        first = std::min(first, l.verkoopNr);
        last = std::max(last, l.verkoopNr);
    }
    return {first, last};
}

// The unposted rows of the range's invoices that the selection's rule takes, the values the list
// holds them against, in VerkoopNr;VolgNr order.
QString readRangeSql()
{
    return QStringLiteral("SELECT R.%1, R.%2, R.%3, R.%4, R.%5, R.%6, R.%7, R.%8, R.%9")
               .arg(q("VerkoopNr"), q("VolgNr"), q("Klant"), q("Hoofdgroep"), q("Groep"), q("SubGroep"),
                    q("Prijs"), q("Korting"), q("InkoopPrijs")) +
           QStringLiteral(
               ", R.%1, F.%2, B.%3, B.%4 FROM %5 R JOIN %6 F ON F.%7 = R.%8 LEFT JOIN %9 B ON B.%10 = R.%8")
               .arg(q("BTW"), q("Datum"), q("Bedrag"), q("Betaalwijze"), t(SalesTables::Bookings),
                    t(SalesTables::Header), q("Nummer"), q("VerkoopNr"), t(SalesTables::Payments))
               .arg(q("FactuurNr")) +
           QStringLiteral(" WHERE R.%1 BETWEEN ? AND ? AND COALESCE(R.%2, '') NOT IN (?, ?) AND F.%3 > 0 AND "
                          "(F.%4 IS NULL OR F.%4 < ?) ORDER BY R.%1, R.%5")
               .arg(q("VerkoopNr"), q("Boeking"), q("Status"), q("Afleverdatum"), q("VolgNr"));
}

// SQLite's mark of the rows readRangeSql() gives, which its write lock keeps as read.
QString sqliteRangeMarkSql()
{
    return QStringLiteral(
               "UPDATE %1 SET %2 = ? WHERE %3 BETWEEN ? AND ? AND COALESCE(%2, '') NOT IN (?, ?) AND %3 IN "
               "(SELECT %4 FROM %5 WHERE %4 BETWEEN ? AND ? AND %6 > 0 AND (%7 IS NULL OR %7 < ?))")
        .arg(t(SalesTables::Bookings), q("Boeking"), q("VerkoopNr"), q("Nummer"), t(SalesTables::Header),
             q("Status"), q("Afleverdatum"));
}

QList<MarkStatement> rangeStatements(bool postgres, const QVector<Line> &lines, const QDate &upTo)
{
    QList<MarkStatement> statements;
    // SQLite's write lock holds every row already.
    if (postgres)
        statements << lockHeaders(lines);
    const QVariantList after = markAfter(upTo);
    const auto [first, last] = invoiceRange(lines);
    if (postgres) {
        statements.append(
            {{rangeMarkSql(), {QStringLiteral("J"), first, last, first, last, after[0], after[1], after[2]}},
             lines.size(),
             MarkStatement::Kind::MarkRange});
        return statements;
    }
    statements.append({{readRangeSql(), {first, last, after[0], after[1], after[2]}},
                       lines.size(),
                       MarkStatement::Kind::ReadRange});
    statements.append({{sqliteRangeMarkSql(),
                        {QStringLiteral("J"), first, last, after[0], after[1], first, last, after[2]}},
                       lines.size(),
                       MarkStatement::Kind::MarkRange});
    return statements;
}

QList<MarkStatement> listStatements(bool postgres, const QVector<Line> &lines, const QDate &upTo)
{
    // Every row of the list is marked only when it is still as listed, and no row outside the
    // list is touched: as many rows marked as listed proves that nothing listed changed (a row
    // listed twice would be marked once, and fail the count too).
    QList<MarkStatement> statements;
    const QVariantList after = markAfter(upTo);
    if (postgres) {
        std::vector<ArrayLiteral> columns(MarkColumns);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QVariantList values = listedValues(lines, i);
            for (int c = 0; c < MarkColumns; ++c)
                columns[c].add(values[c]);
        }
        QVariantList params{QStringLiteral("J")};
        for (const ArrayLiteral &column : columns)
            params << column.text();
        params << after;
        statements.append({{markSql(true, 0), params}, lines.size()});
        return statements;
    }
    // The list goes in a fixed number of rows per statement, so that one statement text serves
    // every chunk: the last is filled up with rows that match nothing.
    const QString update = markSql(false, MarkChunk);
    for (qsizetype from = 0; from < lines.size(); from += MarkChunk) {
        const qsizetype count = std::min<qsizetype>(MarkChunk, lines.size() - from);
        QVariantList params{QStringLiteral("J")};
        params.reserve(1 + MarkChunk * MarkColumns + after.size());
        for (qsizetype i = from; i < from + count; ++i)
            params << listedValues(lines, i);
        for (qsizetype i = count * MarkColumns; i < MarkChunk * MarkColumns; ++i)
            params << QVariant();
        params << after;
        statements.append({{update, params}, count});
    }
    return statements;
}

// Whether the rows readRangeSql() or rangeMarkSql() give are exactly the listed ones, each as
// listed (as the selection reads them), fed row by row.
class ListedRows
{
public:
    explicit ListedRows(const QVector<Line> &lines) : m_lines(lines) {}

    void add(const SqlRow &row)
    {
        if (!m_same)
            return;
        if (m_next >= m_lines.size()) {
            m_same = false;
            return;
        }
        const qsizetype i = m_next++;
        const Line &l = m_lines[i];
        const auto whole = [&row](int c) { return DbValue::wholeOf(row.at(c)); };
        const auto orNone = [&row](int c) {
            return row.at(c).isNull() ? std::optional<int>()
                                      : std::optional<int>(int(DbValue::wholeOf(row.at(c))));
        };
        const auto money = [&row](int c) { return Money::fromDouble(DbValue::numberOf(row.at(c))); };
        if (row.at(10).typeId() == QMetaType::QDate) {
            m_date = row.at(10).toDate();
        } else if (const QString text = row.at(10).toString(); text != m_dateText) {
            m_dateText = text;
            m_date = QDate::fromString(QStringView(text).left(10), Qt::ISODate);
        }
        const bool first = i == 0 || m_lines[i - 1].verkoopNr != l.verkoopNr;
        m_same = whole(0) == l.verkoopNr && whole(1) == l.volgNr && orNone(2) == l.klant &&
                 whole(3) == l.hoofdgroep && orNone(4) == l.groep && whole(5) == l.subGroep &&
                 money(6) == l.prijs && money(7) == l.korting && money(8) == l.inkoopprijs &&
                 orNone(9) == l.btw && m_date == l.datum &&
                 (!first || (money(11) == l.betaald && row.at(12).toString() == l.betaalwijze));
    }
    bool same() const { return m_same && m_next == m_lines.size(); }

private:
    const QVector<Line> &m_lines;
    qsizetype m_next = 0;
    bool m_same = true;
    QString m_dateText;
    QDate m_date;
};

} // namespace

QList<MarkStatement> markStatements(bool postgres, const QVector<Line> &lines, const QDate &upTo)
{
    if (lines.isEmpty())
        return {};
    QList<MarkStatement> statements = rangeStatements(postgres, lines, upTo);
    statements << listStatements(postgres, lines, upTo);
    return statements;
}

void mark(Database &db, const QVector<Line> &lines, const QDate &upTo, const std::function<void(int)> &progress)
{
    if (db.transactionDepth() == 0)
        throw DatabaseError(QStringLiteral("Invoice lines are marked posted inside a transaction only"));
    if (lines.isEmpty())
        return;
    // Inside a savepoint of its own, so that a comparison that fails halfway leaves no marks even
    // when the caller would go on.
    Transaction marking(db);
    bool changed = false;
    for (const MarkStatement &m : rangeStatements(db.isPostgres(), lines, upTo)) {
        const Statement &s = m.statement;
        if (m.kind == MarkStatement::Kind::LockHeaders) {
            if (DbValue::wholeOf(db.selectValue(s.sql, s.params)) != m.rows)
                throw ChangedMeanwhile();
        } else if (m.kind == MarkStatement::Kind::ReadRange) {
            ListedRows listed(lines);
            db.forEachRow(s.sql, s.params, [&listed](const SqlRow &row) { listed.add(row); });
            changed = !listed.same();
        } else if (!changed) {
            Transaction range(db);
            bool same;
            if (db.isPostgres()) {
                ListedRows listed(lines);
                db.streamRows(s.sql, s.params, [&listed](const SqlRow &row) { listed.add(row); });
                same = listed.same();
            } else {
                same = db.exec(s.sql, s.params) == m.rows;
            }
            if (same) {
                range.commit();
                if (progress)
                    progress(int(lines.size()));
                marking.commit();
                return;
            }
            range.rollback();
            changed = true;
        }
    }
    qsizetype done = 0;
    for (const MarkStatement &m : listStatements(db.isPostgres(), lines, upTo)) {
        if (db.exec(m.statement.sql, m.statement.params) != m.rows)
            throw ChangedMeanwhile();
        done += m.rows;
        if (progress)
            progress(int(done));
    }
    marking.commit();
}

} // namespace InvoicePosting
