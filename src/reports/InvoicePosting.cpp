#include "reports/InvoicePosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/SqlName.h"
#include "sales/SalesKinds.h"
#include "sales/SalesTables.h"

#include <algorithm>
#include <set>
#include <span>

namespace InvoicePosting
{

namespace
{

// Rows marked per statement: 2 parameters each, well below the engines' limits.
constexpr int MarkChunk = 200;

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
    db.forEachRow(statement.sql, statement.params,
                  [&lines, &reader](const SqlRow &row) { reader.read(row, lines.emplaceBack()); });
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

void mark(Database &db, const QVector<Line> &lines, const QDate &upTo, const std::function<void(int)> &progress)
{
    if (lines.isEmpty())
        return;
    // Each invoice's header first, in ascending number, as every write on a document locks it: a
    // second posting of the same invoices waits here until this one has committed and then finds
    // its rows posted, and two postings never hold each other's rows.
    std::set<int> numbers;
    for (const Line &l : lines)
        numbers.insert(l.verkoopNr);
    for (const int nummer : numbers) {
        const std::optional<QVariant> status = DocumentLock::lockHeader(
            db, SalesTables::Header, QStringLiteral("Nummer"), nummer, QStringLiteral("Status"));
        if (!status || DbValue::wholeOf(*status) <= 0)
            throw ChangedMeanwhile();
    }
    const QStringList posted = SalesKinds::postedBookingValues();
    // The marks next, a fixed number of rows per statement: they hold the rows against other
    // workstations while they are compared. A row posted meanwhile is not updated, so the count
    // tells. The last chunk repeats its last row, so that one statement text serves every chunk.
    QStringList terms;
    for (int i = 0; i < MarkChunk; ++i)
        terms << QStringLiteral("(%1 = ? AND %2 = ?)").arg(q("VerkoopNr"), q("VolgNr"));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE COALESCE(%2, '') NOT IN (?, ?) AND (%3)")
                               .arg(t(SalesTables::Bookings), q("Boeking"), terms.join(QStringLiteral(" OR ")));
    for (qsizetype from = 0; from < lines.size(); from += MarkChunk) {
        const qsizetype count = std::min<qsizetype>(MarkChunk, lines.size() - from);
        QVariantList params{QStringLiteral("J"), posted.value(0), posted.value(1)};
        params.reserve(3 + 2 * MarkChunk);
        for (int i = 0; i < MarkChunk; ++i) {
            const Line &l = lines[from + std::min<qsizetype>(i, count - 1)];
            params << l.verkoopNr << l.volgNr;
        }
        if (db.exec(update, params) != count)
            throw ChangedMeanwhile();
        if (progress)
            progress(int(from + count));
    }
    // The rows read again, in the same order, must be the rows shown as they were shown; rows
    // that became eligible meanwhile come in between and are passed over.
    const QString range = QStringLiteral("R.%1 BETWEEN ? AND ?").arg(q("VerkoopNr"));
    QVariantList params = selectParams(upTo);
    params << lines.first().verkoopNr << lines.last().verkoopNr;
    qsizetype next = 0;
    LineReader reader;
    Line now;
    db.forEachRow(selectSql(range), params, [&lines, &next, &reader, &now](const SqlRow &row) {
        if (next == lines.size())
            return;
        const Line &shown = lines[next];
        if (DbValue::wholeOf(row[0]) != shown.verkoopNr || DbValue::wholeOf(row[1]) != shown.volgNr)
            return;
        reader.read(row, now);
        now.firstOfInvoice = next == 0 || lines[next - 1].verkoopNr != now.verkoopNr;
        if (!now.firstOfInvoice) {
            now.betaald = {};
            now.betaalwijze.clear();
        }
        if (now != shown)
            throw ChangedMeanwhile();
        ++next;
    });
    if (next != lines.size())
        throw ChangedMeanwhile();
}

} // namespace InvoicePosting
