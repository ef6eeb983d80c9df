/*
 * Turns the settled receipt lines of a period into bookkeeping figures along two separate paths.
 * For totals per account, PrepareTables comes first; postPeriod then gathers sums in m_posted,
 * savePostings adds them to TempJnp and accounts reads them back. The export path is static and
 * leaves TempJnp alone: BestandAanmaken has exportBytes build all records in memory and writes the
 * file only when none was refused. Both paths share settledLinesSql, its parameters and the
 * LineColumn order, so a change to one of these touches both.
 */
#include "cashoffice/JournalEntries.h"

#include "platform/core/TextEncoding.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "till/ReceiptStore.h"
#include "till/TillTables.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace
{

QDate dateOf(const QVariant &value)
{
    return Database::fromDb(FieldDef::date(QStringLiteral("Datum")), value).toDate();
}

Money moneyOf(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// A GrbRek account counts when it is set: not empty and not 0.
int accountOr(const QVariant &value, int fixed)
{
    // toInt gives 0 for text that is no number, so such an account also falls back to the fixed
    // one.
    const int account = value.isNull() ? 0 : value.toInt();
    return account != 0 ? account : fixed;
}

// Only reserves memory; the length itself follows from the column widths in the two record
// functions. Up to the description they add up to 146, then come 50 for the description and 15 for
// the trailer. Whoever changes one width must make up for it elsewhere in the same record.
constexpr int LineLength = 211;
const QString Trailer = QStringLiteral("KORVELAN      X");

// "0.00" with a decimal point: the absolute value, "-" after it when negative.
QString exportAmount(Money value)
{
    // Works on whole cents, so no floating-point rounding enters: -1234 cents becomes "12.34-" and
    // 5 cents "0.05".
    const qint64 cents = value.cents();
    const quint64 magnitude = cents < 0 ? quint64(-cents) : quint64(cents);
    char digits[32];
    // The end given to to_chars keeps four characters free for the point, the two decimals and the
    // sign.
    char *at = std::to_chars(digits, digits + sizeof digits - 4, magnitude / 100).ptr;
    *at++ = '.';
    *at++ = char('0' + magnitude % 100 / 10);
    *at++ = char('0' + magnitude % 10);
    if (cents < 0)
        *at++ = '-';
    return QString::fromLatin1(digits, at - digits);
}

// The whole quantity, "-" after it when negative.
QString exportQuantity(double aantal)
{
    // Rounds halves away from zero, so 2.5 gives "3" and -2.5 gives "3-". The sign depends on the
    // rounded value too: -0.4 gives "0" and not "0-".
    const qint64 whole = std::llround(std::fabs(aantal));
    return QString::number(whole) + (aantal < 0 && whole != 0 ? QStringLiteral("-") : QString());
}

// Fills one record from position 1; a number that does not fit its column refuses the record,
// since a shifted or cut column would book a wrong amount or account.
class RecordBuilder
{
public:
    // The name given here opens each refusal message, so the user can find the receipt line or
    // cash row concerned.
    explicit RecordBuilder(QString what) : m_what(std::move(what)) { m_text.reserve(LineLength); }

    void fixed(const QString &text) { m_text += text; }
    void blanks(int width) { m_text += QString(width, QLatin1Char(' ')); }
    void left(int width, const QString &text)
    {
        // Text may be cut, unlike the numbers below, since a shortened description still books the
        // right amount.
        m_text += text.left(width).leftJustified(width, QLatin1Char(' '));
    }
    void right(int width, const QString &text, const char *field)
    {
        // A text exactly as wide as the column still fits; only a longer one is refused.
        if (text.size() > width)
            refuse(width, text, field);
        m_text += text.rightJustified(width, QLatin1Char(' '));
    }
    void zeroFilled(int width, qint64 number, const char *field)
    {
        // A negative number is refused whatever its length, because zeros in front of a minus sign
        // would make it unreadable. Number 7 in six positions becomes "000007".
        const QString digits = QString::number(number);
        if (number < 0 || digits.size() > width)
            refuse(width, digits, field);
        m_text += digits.rightJustified(width, QLatin1Char('0'));
    }
    void account(int rekNr)
    {
        // The column has no padding, so only 1000 to 9999 keeps the positions after it in place.
        const QString digits = QString::number(rekNr);
        if (rekNr < 1000 || rekNr > 9999)
            throw JournalExportRefused(
                QStringLiteral("%1: rekening %2 heeft geen vier cijfers. Er is geen bestand aangemaakt.")
                    .arg(m_what, digits));
        m_text += digits;
    }
    void date(const QDate &datum)
    {
        // An invalid date becomes eight blanks, the width of "dd/MM/yy", so the columns after it
        // do not shift.
        m_text += datum.isValid() ? datum.toString(QStringLiteral("dd/MM/yy")) : QString(8, QLatin1Char(' '));
    }
    const QString &text() const { return m_text; }

private:
    [[noreturn]] void refuse(int width, const QString &value, const char *field) const
    {
        throw JournalExportRefused(
            QStringLiteral(
                "%1: %2 %3 past niet in de %4 posities van het bestand. Er is geen bestand aangemaakt.")
                .arg(m_what, QString::fromLatin1(field), value)
                .arg(width));
    }

    QString m_what;
    QString m_text;
};

} // namespace

const QString JournalEntries::TempJnp = QStringLiteral("TempJnp");

TableDef JournalEntries::definition()
{
    TableDef def;
    def.name = TempJnp;
    def.fields = {FieldDef::integer("RekNr"), FieldDef::number("Debet", "0.00"),
                  FieldDef::number("Credit", "0.00")};
    // One row an account is what lets savePostings choose between INSERT and UPDATE by looking up
    // RekNr.
    def.primaryKey = {QStringLiteral("RekNr")};
    return def;
}

// Keeps only the address of the database, which must therefore outlive this object.
JournalEntries::JournalEntries(Database &db, int rekNrKassa) : m_db(&db), m_rekNrKassa(rekNrKassa) {}

void JournalEntries::PrepareTables()
{
    m_db->createScratchTable(definition());
}

void JournalEntries::DestroyTables()
{
    m_db->dropScratchTable(TempJnp);
}

void JournalEntries::MutatieAanmaken(int rekNr, Money bedrag, QChar side)
{
    // Returning before the map is touched keeps an account with nothing but zero postings out of
    // TempJnp. An account whose postings cancel out does get its row.
    if (bedrag.isZero())
        return;
    // The first posting creates the entry with account number 0, hence the assignment after it. A
    // negative amount stays on its side and lowers that sum; it does not move to the other one.
    Account &account = m_posted[rekNr];
    account.rekNr = rekNr;
    (side == QLatin1Char('D') ? account.debet : account.credit) += bedrag;
}

void JournalEntries::savePostings()
{
    Transaction tx(*m_db);
    for (const Account &posted : std::as_const(m_posted)) {
        // An earlier save may have left a row for this account, so its sums are added before
        // writing: 25.00 stored and 10.00 posted gives 35.00.
        const QList<SqlRow> rows = m_db->select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                                    .arg(q("Debet"), q("Credit"), q("TempJnp"), q("RekNr")),
                                                {posted.rekNr});
        Money debetSum = posted.debet, creditSum = posted.credit;
        if (!rows.isEmpty()) {
            debetSum += moneyOf(rows.first().value(0));
            creditSum += moneyOf(rows.first().value(1));
        }
        if (rows.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                           .arg(q("TempJnp"), q("RekNr"), q("Debet"), q("Credit")),
                       {posted.rekNr, debetSum.toDouble(), creditSum.toDouble()});
        else
            m_db->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                           .arg(q("TempJnp"), q("Debet"), q("Credit"), q("RekNr")),
                       {debetSum.toDouble(), creditSum.toDouble(), posted.rekNr});
    }
    tx.commit();
    // Cleared only after the commit, so an exception on the way keeps the sums in memory. Without
    // clearing, the next save would add the same postings again.
    m_posted.clear();
}

namespace
{

// The lines of the settled receipts dated from ? to ?, in date order (then receipt and line), each
// with its subgroup's accounts. GrbRek is optional: a shop without it books on the fixed accounts.
QString settledLinesSql(Database &db)
{
    // Without GrbRek four NULLs take the place of the accounts, so the result keeps its fourteen
    // columns and accountsOf falls back to the fixed accounts.
    const bool ledger = db.tableExists(QStringLiteral("GrbRek"));
    const QString accounts =
        ledger ? QStringLiteral("G.%1, G.%2, G.%3, G.%4")
                     .arg(q("RekNrOmzet"), q("RekNrBtw"), q("RekNrInkoop"), q("RekNrVoorraad"))
               : QStringLiteral("NULL, NULL, NULL, NULL");
    // The LEFT JOIN keeps lines whose subgroup has no GrbRek row. It counts on one row a subgroup
    // at most: with two, the line would come back, and be booked, twice.
    const QString join = ledger ? QStringLiteral("LEFT JOIN %1 G ON G.%2 = R.%3 ")
                                      .arg(q("GrbRek"), q("SubgroepNr"), q("Subgroep"))
                                : QString();
    // The first arg call fills %1 to %9, the second %10 to %14. Datum is selected from both the
    // line and its receipt, but the period and the sorting go by the receipt's date.
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, R.%3, H.%3, R.%4, R.%5, R.%6, R.%7, R.%8, R.%9, %10 FROM %11 H "
                       "JOIN %12 R ON R.%1 = H.%1 %13WHERE H.%14 = ? AND H.%3 >= ? AND H.%3 <= ? "
                       "ORDER BY H.%3, H.%1, R.%2")
            .arg(q("Bonnummer"), q("Bonregel"), q("Datum"), q("Omschrijving"), q("Aantal"), q("Totaal"),
                 q("BtwBedr"), q("BtwCode"), q("Inkoopprijs"))
            .arg(accounts, Database::quoteIdentifier(TillTables::Headers),
                 Database::quoteIdentifier(TillTables::Lines), join, q("Status"));
    return sql;
}

QVariantList settledLinesParams(const QDate &from, const QDate &to)
{
    // Same order as the question marks: status, first day, last day. A first day after the last
    // one simply finds no lines.
    return {ReceiptStatus::Afgerekend, from, to};
}

// Positions in the SELECT list of settledLinesSql. Both must change together, or amounts and
// accounts are read from the wrong column without an error.
enum LineColumn {
    Bonnummer,
    Bonregel,
    LineDatum,
    HeaderDatum,
    Omschrijving,
    Aantal,
    Totaal,
    BtwBedr,
    BtwCode,
    Inkoopprijs,
    RekNrOmzet,
    RekNrBtw,
    RekNrInkoop,
    RekNrVoorraad
};

LedgerAccounts accountsOf(const SqlRow &row)
{
    LedgerAccounts a;
    a.omzet = accountOr(row.value(RekNrOmzet), LedgerAccounts::Omzet);
    a.btw = accountOr(row.value(RekNrBtw), LedgerAccounts::Btw);
    a.inkoop = accountOr(row.value(RekNrInkoop), LedgerAccounts::Inkoop);
    a.voorraad = accountOr(row.value(RekNrVoorraad), LedgerAccounts::Voorraad);
    return a;
}

} // namespace

void JournalEntries::postPeriod(const QDate &from, const QDate &to)
{
    // Each line balances by itself. With Totaal 12.10, BtwBedr 2.10, Inkoopprijs 3.00 and Aantal
    // 2, debit gets 12.10 and 6.00, credit gets 10.00, 2.10 and 6.00: 18.10 on both sides.
    m_db->forEachRow(settledLinesSql(*m_db), settledLinesParams(from, to), [this](const SqlRow &row) {
        const LedgerAccounts accounts = accountsOf(row);
        const Money totaal = moneyOf(row.value(Totaal));
        const Money btw = moneyOf(row.value(BtwBedr));
        // Calculated once and posted to both cost of sales and stock, so rounding cannot make the
        // two differ.
        const Money inkoop = moneyOf(row.value(Inkoopprijs)) * row.value(Aantal).toDouble();
        MutatieAanmaken(m_rekNrKassa, totaal, QLatin1Char('D'));
        MutatieAanmaken(accounts.omzet, totaal - btw, QLatin1Char('C'));
        MutatieAanmaken(accounts.btw, btw, QLatin1Char('C'));
        MutatieAanmaken(accounts.inkoop, inkoop, QLatin1Char('D'));
        MutatieAanmaken(accounts.voorraad, inkoop, QLatin1Char('C'));
    });
    // Also writes whatever was posted through MutatieAanmaken beforehand and not yet saved.
    savePostings();
}

QList<JournalEntries::Account> JournalEntries::accounts() const
{
    QList<Account> result;
    // Shows saved sums only; postings still in m_posted are not included.
    for (const SqlRow &row : m_db->select(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                                              .arg(q("RekNr"), q("Debet"), q("Credit"), q("TempJnp"))))
        result.append({row.value(0).toInt(), moneyOf(row.value(1)), moneyOf(row.value(2))});
    return result;
}

QString JournalEntries::exportPath()
{
    return Paths::mapWindowsPathForWriting(exportName());
}

QString JournalEntries::BestandsRegelAanmaken(const LineRecord &line)
{
    RecordBuilder b(QStringLiteral("Bon %1 regel %2").arg(line.bonnummer).arg(line.bonregel));
    b.zeroFilled(6, line.bonnummer, "het bonnummer");
    b.fixed(QStringLiteral("KA C"));
    b.date(line.datum);
    b.fixed(QStringLiteral("G"));
    b.account(line.rekNr);
    b.blanks(14);
    // Code 1 gives VHO, 2 gives VLG and any other code three blanks. The field name can stay empty
    // because none of these texts is wider than the column, so no refusal will print it.
    b.right(3,
            line.btwCode == 1   ? QStringLiteral("VHO")
            : line.btwCode == 2 ? QStringLiteral("VLG")
                                : QString(),
            "");
    b.blanks(13);
    // Twelve positions hold at most 999999999.99, or 99999999.99- when negative; beyond that the
    // record is refused.
    b.right(12, exportAmount(line.totaal), "het bedrag");
    b.blanks(12);
    b.right(12, exportAmount(line.totaal - line.btwBedr), "het bedrag zonder BTW");
    b.right(12, exportAmount(line.btwBedr), "het BTW-bedrag");
    b.blanks(24);
    b.right(10, exportQuantity(line.aantal), "het aantal");
    b.blanks(11);
    // Converted before left() measures it, so a change in length is still cut or padded to 50.
    b.left(50, TextEncoding::fixedWidthText(line.omschrijving));
    b.fixed(Trailer);
    return b.text();
}

QString JournalEntries::BestandsRegelInUitKasAanmaken(const CashRecord &cash)
{
    RecordBuilder b(QStringLiteral("Kas in/uit van %1 \"%2\"")
                        .arg(cash.datum.toString(QStringLiteral("dd-MM-yyyy")), cash.omschrijving));
    const bool in = cash.inUit == QLatin1String("In");
    const bool positive = cash.bedrag > Money();
    // The week number fills the six positions where a receipt line has its receipt number.
    b.zeroFilled(6, cash.weekNr, "het weeknummer");
    b.fixed(QStringLiteral("KA "));
    // The side follows direction and sign together: "In" with 25.00 gives C and with -25.00 gives
    // D, while money out gives D and C. Any text other than "In" counts as out. A negative amount
    // still carries its minus sign in the amount column.
    b.fixed(in == positive ? QStringLiteral("C") : QStringLiteral("D"));
    b.date(cash.datum);
    b.fixed(QStringLiteral("G9999"));
    // The blanks match those of a receipt line, with the three positions of its VAT code left
    // empty, so the amount starts at the same position in both records.
    b.blanks(14 + 3 + 13);
    b.right(12, exportAmount(cash.bedrag), "het bedrag");
    b.blanks(12);
    // Cash movements have no VAT split or quantity; the zeros keep these columns filled.
    b.right(12, QStringLiteral("0.00"), "");
    b.right(12, QStringLiteral("0.00"), "");
    b.blanks(24);
    b.right(10, QStringLiteral("0"), "");
    b.blanks(11);
    b.left(50, TextEncoding::fixedWidthText(cash.omschrijving));
    b.fixed(Trailer);
    return b.text();
}

QByteArray JournalEntries::exportBytes(Database &db, const QDate &from, const QDate &to)
{
    QByteArray bytes;
    const auto add = [&bytes](const QString &record) {
        TextEncoding::appendWindows1252(bytes, record);
        bytes += "\r\n";
    };
    db.forEachRow(settledLinesSql(db), settledLinesParams(from, to), [&](const SqlRow &row) {
        LineRecord line;
        line.totaal = moneyOf(row.value(Totaal));
        line.btwBedr = moneyOf(row.value(BtwBedr));
        // Skips lines without net revenue, such as a free article. postPeriod differs here: it
        // still posts their purchase value.
        if ((line.totaal - line.btwBedr).isZero())
            return;
        line.bonnummer = row.value(Bonnummer).toInt();
        line.bonregel = row.value(Bonregel).toInt();
        // A line without its own date takes its receipt's.
        line.datum =
            row.value(LineDatum).isNull() ? dateOf(row.value(HeaderDatum)) : dateOf(row.value(LineDatum));
        // Only the revenue account goes into the record; the VAT, cost and stock accounts serve
        // postPeriod alone.
        line.rekNr = accountsOf(row).omzet;
        line.btwCode = row.value(BtwCode).toInt();
        line.aantal = row.value(Aantal).toDouble();
        line.omschrijving = row.value(Omschrijving).toString();
        add(BestandsRegelAanmaken(line));
    });
    // Volgnr comes last in the arg list as %7 and only sorts the movements within a day.
    db.forEachRow(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1 >= ? AND %1 <= ? AND %4 <> 0 "
                                 "ORDER BY %1, %7")
                      .arg(q("Datum"), q("WeekNr"), q("InUit"), q("Bedrag"), q("Omschrijving"),
                           Database::quoteIdentifier(TillTables::CashMovements), q("Volgnr")),
                  {from, to}, [&](const SqlRow &row) {
                      CashRecord cash;
                      cash.datum = dateOf(row.value(0));
                      cash.weekNr = row.value(1).toInt();
                      cash.inUit = row.value(2).toString();
                      cash.bedrag = moneyOf(row.value(3));
                      cash.omschrijving = row.value(4).toString();
                      // The query already leaves out amounts of exactly 0; this also catches a
                      // stored fraction that comes to zero once it is Money.
                      if (!cash.bedrag.isZero())
                          add(BestandsRegelInUitKasAanmaken(cash));
                  });
    return bytes;
}

Result JournalEntries::writeExportFile(const QString &path, const QByteArray &bytes)
{
    // The shop's takings: private, also where an earlier export was left open to others.
    if (const Result written =
            WholeFile::write(path, bytes, FilePermissions::privateFile(), WholeFile::Permissions::Always);
        !written)
        return Result::failure(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                                   .arg(QDir::toNativeSeparators(path), written.message));
    return Result::success();
}

Result JournalEntries::BestandAanmaken(Database &db, const QDate &from, const QDate &to)
{
    QByteArray bytes;
    // Only a refused record becomes a failed Result here; other exceptions, such as one from the
    // database, pass on to the caller. In both cases writeExportFile is not reached.
    try {
        bytes = exportBytes(db, from, to);
    } catch (const JournalExportRefused &refused) {
        return Result::failure(refused.message());
    }
    return writeExportFile(exportPath(), bytes);
}
