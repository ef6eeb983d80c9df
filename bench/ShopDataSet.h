/*
 * Fills a database with a generated shop, keeps it, and hands out connection settings to it or to
 * a copy. fill() writes the demo tables and then the large ones: each row function computes its
 * values from a row index, so a rerun gives the same rows, and passes them to BulkRows. The ensure
 * functions take a lock, compare a stored key with keyText() and call fill() only when the two
 * differ. settings() remembers their answer for the run, and database() and copyOf() start from
 * it. The sizes are functions of scale(), which settingsAt() overrides for as long as it runs.
 */
#pragma once

// The one data set of a shop of a real size for the speed benchmarks of the forms, the look-ups,
// the till and the reports: the demo shop (as the data-folder tool makes it) plus
//   100,000 articles with EAN-13 barcodes in ARTIKEL, the same in the wholesalers' catalogue,
//   1,000,000 customers (Dutch names, streets, postcodes and telephone numbers of their places),
//   400 bike models with 2,000 bikes in stock,
//   100,000 sales documents of 2025 in number order through the year (two in five repair notes,
//   one in five a bike sale, so 20,000 bikes sold, the rest counter sales) with their lines, booking
//   rows and payments; the last 2,000 are orders still open, and of the invoices one in twenty is
//   unpaid and one in twenty paid in part,
//   a year (2025) of three busy tills: 30,000 receipts with 90,000 lines and their stock journal,
//   each day's cash in and out and closed sessions.
// It is made once through the engines' own bulk paths (sqlite3 prepared inserts, libpq COPY) and
// kept: a data folder under build/bench-data (or $ROVENA_BENCH_DATA) and the PostgreSQL schema
// bench_shop on the benches' server (ROVENA_TEST_PG), each made again only when missing or made by
// another Version of this generator. ROVENA_SHOP_SCALE=n divides every size by n for a quick run
// while developing (kept apart from the full size).
//
// Benchmarks that only read open the kept data set (settings()); one that writes works on a copy
// (copyOf), which it drops at its end.
#include "app/Modules.h"
#include "cashoffice/CashOfficeModule.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/core/Money.h"
#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "sales/SalesModule.h"
#include "shell/ShopSetup.h"
#include "shell/SystemNumbers.h"
#include "stock/StockModule.h"
#include "till/TillModule.h"
#include "workshop/WorkshopModule.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTime>
#include <cstdio>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace ShopDataSet
{

// Raise it whenever what is generated changes: a kept data set of another version is made again.
constexpr int Version = 2; // 2: the customers' name-and-place index

// The divisor of every size: ROVENA_SHOP_SCALE, or the one settingsAt() makes the data set at.
inline int &scaleOverride()
{
    // 0 means no override. A positive value goes before the environment in scale(), and
    // settingsAt() must put it back to 0, or the sizes of the rest of the run would change with
    // it.
    static int s = 0;
    return s;
}
// Worked out again at each call, never cached, so articles(), customers() and the other sizes
// follow an override at once.
inline int scale()
{
    if (scaleOverride() > 0)
        return scaleOverride();
    // An unset or unreadable variable gives 0 here, which falls to 1, the full size, like any
    // value below 2.
    const int s = qEnvironmentVariableIntValue("ROVENA_SHOP_SCALE");
    return s > 1 ? s : 1;
}

constexpr int FullArticles = 100000;
constexpr int FullCustomers = 1000000;
constexpr int FullInvoices = 100000;
constexpr int FullReceipts = 30000;
// Whole division: a scale of 7 gives 14,285 articles. Bike models, bikes in stock, tills and days
// of the year are not divided, so a small data set still has 2,000 bikes in stock and 365 days of
// cash movements.
inline int articles() { return FullArticles / scale(); }
inline int customers() { return FullCustomers / scale(); }
inline int invoices() { return FullInvoices / scale(); }
inline int receipts() { return FullReceipts / scale(); }
// The last documents are orders still open.
inline int openOrders() { return invoices() / 50; }
constexpr int BikeModels = 400;
constexpr int BikesPerModel = 5;
constexpr int Tills = 3;
constexpr double Btw1 = 21;
constexpr double Btw2 = 9;

// Numbers that stay clear of the demo shop's own.
constexpr int FirstCustomer = 1001;
constexpr int FirstInvoice = 250001;
// Codes run from 200000 to 299999 at full size, so they stay six digits long.
constexpr int FirstArticleCode = 200000;
// Receipts follow the demo's (numbered from 1), as the till would number them.
constexpr int FirstReceipt = 101;

inline const QDate FirstDay{2025, 1, 1};
inline const QDate LastDay{2025, 12, 31};

// The day of a sales document (0 based) and of a receipt (1 based): spread evenly over the year in
// number order.
inline QDate invoiceDay(int i) { return FirstDay.addDays(qint64(i) * 365 / invoices()); }
inline int invoiceNumber(int i) { return FirstInvoice + i; }
// At full size these are the indexes from 98,000 on. invoiceDay() puts the first of them at 98,000
// * 365 / 100,000 = 357 days after 1 January, so the open orders date from 24 December on.
inline bool isOpenOrder(int i) { return i >= invoices() - openOrders(); }
// Receipt 1 falls on 1 January because of the bon - 1. At full size the last gets 29,999 * 365 /
// 30,000 = 364 days, 31 December, so no receipt leaves the year. tillRows() inverts this formula
// to find the first receipt of a day; change the two together.
inline QDate receiptDay(int bon) { return FirstDay.addDays(qint64(bon - 1) * 365 / receipts()); }

// The article of index i (0 based): its key and barcode.
inline const char *const Suppliers[] = {"JUN", "KRU", "ROH", "ACD", "SHI", "HUL"};
inline const int SupplierNumbers[] = {6, 7, 4, 5, 8, 9};
inline QString articleCode(int i) { return QString::number(FirstArticleCode + i); }
inline QString articleLevKey(int i) { return QString::fromLatin1(Suppliers[i % 6]); }
// Appends the check digit to exactly twelve digits; the length is not checked. The digits weigh 1
// and 3 in turn: 871900000000 sums to 8 + 21 + 1 + 27 = 57, so the check digit is 3. The outer %
// 10 turns the 10 of a sum that is a multiple of ten into 0.
inline QString ean13(const QString &twelve)
{
    int sum = 0;
    for (int d = 0; d < 12; ++d)
        sum += (twelve[d].unicode() - '0') * (d % 2 ? 3 : 1);
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
}
// The index fills eight digits after a fixed 8719, so no two articles share a barcode. The bike
// models use 8718, which keeps them apart from the articles.
inline QString articleBarcode(int i) { return ean13(QStringLiteral("8719%1").arg(i, 8, 10, QLatin1Char('0'))); }
// The demo's part subgroups (main group 2) and their groups, and the workshop's (main group 3).
inline const int PartSubgroups[] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
// Subgroups 1-4 give group 1, 5-6 group 2, 7-10 group 3, 11-13 group 4, 14-15 group 5, 16-17 group
// 6 and higher ones 7. The booking, till and journal rows store the group beside the subgroup, so
// this has to agree with the demo's own group tables.
inline int groupOfSubgroup(int s) { return s <= 6 ? (s <= 4 ? 1 : 2) : s <= 10 ? 3 : s <= 13 ? 4 : s <= 15 ? 5 : s <= 17 ? 6 : 7; }
inline int mainGroupOfSubgroup(int s) { return s <= 6 ? 1 : s <= 15 ? 2 : 3; }
// Seven neighbouring articles share a subgroup and the nine subgroups come round every 63
// articles. articleDescription() picks its row of words by the same (i / 7) % 9, so the text fits
// the subgroup; change both or neither.
inline int articleSubgroup(int i) { return PartSubgroups[(i / 7) % 9]; }
// The factors bind before the sum: i = 1 gives 7919 % 14800 = 7919, cut to 7915 by / 5 * 5, plus
// 195, so 81.10. Prices are multiples of five cents from 1.95 to 149.90. The invoice and till rows
// call this again instead of reading ARTIKEL, which keeps the three in step.
inline Money articlePrice(int i) { return Money::fromCents(195 + qint64(i) * 7919 % 14800 / 5 * 5); }
inline bool articleKeepsStock(int i) { return i % 10 != 9; }

// ---------------------------------------------------------------------------------------------
// Rows written through the engine's own bulk path: sqlite3 prepared inserts, or libpq COPY in text
// form in chunks. Values are the program's (QDate, QTime, double, int, QString; a null QVariant is
// NULL) and are stored as the layer stores them (DbValue::toDb).
class BulkRows
{
public:
    // Looks up each field's definition in the order given, which is also the order add() expects
    // its values in. An unknown table or field throws here, before a row is written.
    BulkRows(Database &db, const QString &table, const QStringList &fields)
        : m_db(db), m_postgres(db.isPostgres()), m_table(table)
    {
        const TableDef *def = db.tableDef(table);
        if (!def)
            throw std::runtime_error(("no table " + table).toStdString());
        QStringList columns, marks;
        for (const QString &f : fields) {
            const FieldDef *fd = def->field(f);
            if (!fd)
                throw std::runtime_error(("no field " + table + "." + f).toStdString());
            m_defs.push_back(*fd);
            columns << q(f);
            marks << QStringLiteral("?");
        }
        m_columns = columns.join(QStringLiteral(", "));
        // The driver's QVariant holds the native pointer itself, so constData() points at a
        // pointer and is read through one more level. The handle still belongs to db's connection:
        // rows written through it join the transaction open there, and a BulkRows must not outlive
        // that connection.
        const QVariant handle = db.connection().driver()->handle();
        if (m_postgres) {
            m_pg = *static_cast<PGconn *const *>(handle.constData());
        } else {
            m_lite = *static_cast<sqlite3 *const *>(handle.constData());
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(q(table), m_columns, marks.join(QStringLiteral(", ")))
                                       .toUtf8();
            // The destructor does not run when a constructor throws, but SQLite leaves the
            // statement null when preparing fails, so there is nothing to finalize.
            if (sqlite3_prepare_v2(m_lite, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(m_lite));
        }
    }
    // Sends nothing: PostgreSQL rows still in m_copy are dropped, so call flush() after the last
    // add().
    ~BulkRows()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
    }
    // Two objects sharing one m_stmt would finalize it twice, hence no copies.
    BulkRows(const BulkRows &) = delete;
    BulkRows &operator=(const BulkRows &) = delete;

    // Values go by position, and only their number is checked. Two swapped values of like type are
    // stored without complaint, so keep each call in step with the field list of the constructor.
    void add(const QVariantList &values)
    {
        if (values.size() != int(m_defs.size()))
            throw std::runtime_error(("wrong number of values for " + m_table).toStdString());
        // For COPY a row is one line of text with tabs between its columns. It only goes into the
        // buffer here, so a value the server refuses shows up in a later flush().
        if (m_postgres) {
            for (int c = 0; c < values.size(); ++c) {
                if (c)
                    m_copy += '\t';
                appendCopyValue(m_defs[size_t(c)], values[c]);
            }
            m_copy += '\n';
            // 16 << 20 is 16,777,216 bytes. Sending in pieces keeps memory bounded over a million
            // customers, and keeps the size well within the int that PQputCopyData takes.
            if (m_copy.size() > (16 << 20))
                flush();
            return;
        }
        // A statement that has been stepped takes no new bindings until it is reset. The reset
        // keeps the old bindings, but the loop below binds every parameter again, so no value
        // carries over from the row before.
        sqlite3_reset(m_stmt);
        for (int c = 0; c < values.size(); ++c) {
            const QVariant v = DbValue::toDb(m_defs[size_t(c)], values[c], false);
            // SQLite numbers its parameters from 1, the list from 0.
            const int i = c + 1;
            if (v.isNull())
                sqlite3_bind_null(m_stmt, i);
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(m_stmt, i, v.toDouble());
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                     v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::Short)
                sqlite3_bind_int64(m_stmt, i, v.toLongLong());
            else {
                // This text is gone at the end of the block, before sqlite3_step() reads it;
                // SQLITE_TRANSIENT makes SQLite take its own copy.
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        // An INSERT returns no rows, so SQLITE_DONE is the one good outcome; a broken constraint,
        // for one, comes out here.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_lite)) + " in " + m_table.toStdString());
    }

    // Sends what is left (PostgreSQL); the rows of an SQLite table are in already.
    void flush()
    {
        // Doing nothing for SQLite or for an empty buffer lets callers flush without asking for
        // the engine.
        if (!m_postgres || m_copy.isEmpty())
            return;
        // Each flush is a complete COPY: start it, send the data, end it, read the outcome.
        // Several BulkRows can therefore fill side by side on one connection, as the invoice rows
        // do with seven: between flushes none of them holds the connection in copy mode.
        const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(q(m_table), m_columns).toUtf8();
        PGresult *r = PQexec(m_pg, sql.constData());
        if (PQresultStatus(r) != PGRES_COPY_IN)
            fail(r);
        PQclear(r);
        if (PQputCopyData(m_pg, m_copy.constData(), int(m_copy.size())) != 1 || PQputCopyEnd(m_pg, nullptr) != 1)
            throw std::runtime_error(PQerrorMessage(m_pg));
        // The put calls above only queue data. Whether the server accepted the rows is known from
        // this result.
        r = PQgetResult(m_pg);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(r);
        PQclear(r);
        // libpq takes no new command until PQgetResult() has returned null, so the rest is read
        // off even though nothing is expected.
        while ((r = PQgetResult(m_pg)))
            PQclear(r);
        m_copy.clear();
    }

private:
    // Takes over r. The message is copied into a string first, because PQclear() frees the text it
    // points to.
    [[noreturn]] void fail(PGresult *r)
    {
        const std::string message = PQresultErrorMessage(r) + std::string(" in ") + m_table.toStdString();
        PQclear(r);
        throw std::runtime_error(message);
    }

    // Puts one value into the form COPY reads. The true passed to toDb asks for the PostgreSQL
    // form; the SQLite branch of add() passes false.
    void appendCopyValue(const FieldDef &def, const QVariant &value)
    {
        const QVariant v = DbValue::toDb(def, value, true);
        // \N is NULL to COPY, whereas an empty string adds nothing between its tabs, so the two
        // stay distinct.
        if (v.isNull()) {
            m_copy += "\\N";
            return;
        }
        QString text;
        switch (v.typeId()) {
        case QMetaType::QDate:
            text = v.toDate().toString(Qt::ISODate);
            break;
        case QMetaType::QTime:
            text = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
            break;
        case QMetaType::Bool:
            text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case QMetaType::Double:
            // Fifteen significant digits give a decimal amount back as it was meant: 499.00 * 0.7
            // is written as 349.3, without the rounding noise of the binary product.
            text = QString::number(v.toDouble(), 'g', 15);
            break;
        default:
            text = v.toString();
        }
        // A bare tab would start the next column, a bare newline the next row and a backslash an
        // escape, so these are written escaped. The bytes of a multi-byte UTF-8 character are all
        // above 127 and cannot match a case.
        for (const char c : text.toUtf8()) {
            switch (c) {
            case '\\':
                m_copy += "\\\\";
                break;
            case '\t':
                m_copy += "\\t";
                break;
            case '\n':
                m_copy += "\\n";
                break;
            case '\r':
                m_copy += "\\r";
                break;
            default:
                m_copy += c;
            }
        }
    }

    Database &m_db;
    bool m_postgres;
    QString m_table;
    QString m_columns;
    // In the order of the columns; both engines use it to convert the value at the same position.
    std::vector<FieldDef> m_defs;
    PGconn *m_pg = nullptr;
    // Borrowed from the connection like m_pg, and kept for the error texts. m_stmt is the one
    // handle this object frees.
    sqlite3 *m_lite = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_copy;
};

// ---------------------------------------------------------------------------------------------
namespace Detail
{

inline void progress(const char *what, const QElapsedTimer &timer)
{
    // The seconds count from the start of fill(), so a step's own time is the difference with the
    // line before.
    std::fprintf(stderr, "shop data set: %-28s %6.1f s\n", what, timer.nsecsElapsed() / 1e9);
}

// The tables the data set fills by the thousand: their indexes are dropped while the rows go in and
// built again after them.
inline const QStringList &bigTables()
{
    // fill() walks this one list both to drop the indexes and to build them again, so a table
    // added here gets both. 2WIELERS receives only 400 rows and keeps its indexes throughout.
    static const QStringList t{"KLANT",    "ARTIKEL",  "Catalogi", "SPECIFIC", "FACTUUR",  "FACTRGL",
                               "RGL2WIEL", "RGLONDER", "RGLWERKP", "BETAAL",   "Kassahfd", "Kassargl",
                               "VoMut",    "InUitKas", "KasSaldo"};
    return t;
}

struct Place {
    const char *name;
    int postcode; // the first of the place's four-digit postcodes
    int postcodes;
    // Its length decides how many digits follow: seven after a code of three, six after one of
    // four.
    const char *kengetal;
};
// customerRows() picks by hash modulo the number of entries, so one place more or fewer moves
// nearly all customers. As with the names and streets below, raise Version after such a change.
inline const Place Places[] = {
    {"Amsterdam", 1011, 90, "020"}, {"Rotterdam", 3011, 80, "010"},  {"Den Haag", 2491, 100, "070"},
    {"Utrecht", 3511, 70, "030"},   {"Eindhoven", 5611, 50, "040"},  {"Groningen", 9711, 40, "050"},
    {"Tilburg", 5011, 40, "013"},   {"Almere", 1311, 50, "036"},     {"Breda", 4811, 40, "076"},
    {"Nijmegen", 6511, 40, "024"},  {"Apeldoorn", 7311, 30, "055"},  {"Haarlem", 2011, 30, "023"},
    {"Arnhem", 6811, 40, "026"},    {"Enschede", 7511, 40, "053"},   {"Amersfoort", 3811, 20, "033"},
    {"Zwolle", 8011, 30, "038"},    {"Leiden", 2311, 20, "071"},     {"Maastricht", 6211, 20, "043"},
    {"Dordrecht", 3311, 20, "078"}, {"Zoetermeer", 2711, 20, "079"}, {"Deventer", 7411, 20, "0570"},
    {"Delft", 2611, 18, "015"},     {"Alkmaar", 1811, 20, "072"},    {"Leeuwarden", 8911, 30, "058"},
    {"Assen", 9401, 11, "0592"},    {"Gouda", 2801, 8, "0182"},      {"Hoorn", 1621, 10, "0229"},
    {"Venlo", 5911, 20, "077"},     {"Haren", 9751, 5, "050"},       {"Dieren", 6951, 3, "0313"},
    {"Emmen", 7811, 20, "0591"},    {"Heerenveen", 8441, 10, "0513"}, {"Meppel", 7941, 5, "0522"},
    {"Zutphen", 7201, 10, "0575"},  {"Hengelo", 7551, 15, "074"},    {"Roermond", 6041, 10, "0475"}};
// Read as UTF-8, like the first names, because some carry accents.
inline const char *const Surnames[] = {
    "de Jong",    "Jansen",      "de Vries",   "van den Berg", "van Dijk",    "Bakker",     "Janssen",
    "Visser",     "Smit",        "Meijer",     "de Boer",      "Mulder",      "de Groot",   "Bos",
    "Vos",        "Peters",      "Hendriks",   "van Leeuwen",  "Dekker",      "Brouwer",    "de Wit",
    "Dijkstra",   "Smits",       "de Graaf",   "van der Meer", "van der Linden", "Kok",     "Jacobs",
    "de Haan",    "Vermeulen",   "van den Heuvel", "van der Veen", "van den Broek", "de Bruijn", "de Bruin",
    "van der Heijden", "Schouten", "van Beek", "Willems",     "van Vliet",   "van de Ven", "Hoekstra",
    "Maas",       "Verhoeven",   "Koster",     "van Dam",      "van der Wal", "Prins",      "Blom",
    "Huisman",    "Peeters",     "de Jonge",   "Kuipers",      "van Veen",    "Post",       "Kuiper",
    "Veenstra",   "Kramer",      "van den Brink", "Scholten",  "van Wijk",    "Postma",     "Martens",
    "Vink",       "de Ruiter",   "Timmermans", "Groen",        "Gerritsen",   "Jonker",     "van Loon",
    "Boer",       "van der Velde", "Willemsen", "Smeets",      "de Lange",    "de Vos",     "Bosch",
    "van Dongen", "Schipper",    "de Koning",  "van der Laan", "Koning",      "van der Velden", "Driessen",
    "van Doorn",  "Hermans",     "Evers",      "van den Bosch", "van der Meulen", "Hofman", "Bosman",
    "Wolters",    "Sanders",     "van der Horst", "Mol",       "Kuijpers",    "Molenaar",   "van de Pol",
    "de Leeuw",   "Verbeek",     "El Amrani",  "Yilmaz",       "Bouzid",      "Öztürk",     "Nguyen"};
inline const char *const FirstNames[] = {
    "Jan",   "Piet",  "Kees",  "Henk",  "Anna",  "Maria", "Sanne", "Lotte", "Daan",   "Sem",   "Lucas",
    "Emma",  "Julia", "Tess",  "Sophie", "Noah", "Finn",  "Milan", "Eva",   "Fleur",  "Bram",  "Ruben",
    "Anouk", "Iris",  "Thijs", "Joost", "Mohamed", "Fatima", "Mehmet", "Ayşe", "Chloé", "Jeroen", "Ingrid"};
// Read as Latin-1, like the place names, so keep these entries to plain ASCII or change the
// reading in customerRows() as well.
inline const char *const Streets[] = {
    "Kerkstraat",     "Dorpsstraat",     "Schoolstraat",  "Molenweg",     "Stationsweg", "Hoofdstraat",
    "Julianastraat",  "Wilhelminastraat", "Beatrixstraat", "Kastanjelaan", "Eikenlaan",   "Lindelaan",
    "Parkweg",        "Nieuwstraat",     "Emmastraat",    "Oranjestraat", "Prins Hendrikstraat", "Burgemeester de Withstraat",
    "Sportlaan",      "Industrieweg",    "Prinses Irenestraat", "Weverstraat", "Kanaalweg", "Havenstraat",
    "Marktstraat",    "Ringweg",         "Esdoornlaan",   "Berkenlaan",   "Populierenlaan", "Zonnebloemstraat",
    "Tulpstraat",     "Rozenstraat",     "Vondellaan",    "Rembrandtlaan", "Van Goghstraat", "Bilderdijkstraat"};

inline void customerRows(Database &db)
{
    BulkRows rows(db, QStringLiteral("KLANT"),
                  {"Nummer", "VoorNaam", "Naam", "Straat", "Hsnr", "Pc", "Plaats", "Kengetal", "Telefoon",
                   "Rekeningnummer", "Opmerking", "Mailcode1", "Mailcode2", "Mailcode3", "Mailcode4", "contant",
                   "rembours", "pro_forma", "rekening", "creditcard", "kortingspercentage", "crediteur",
                   "kredietlimiet", "Telefoon2", "EMail", "Titulatuurcode", "Barcode"});
    const int n = customers();
    const int surnames = int(std::size(Surnames)), firsts = int(std::size(FirstNames)),
              streets = int(std::size(Streets)), places = int(std::size(Places));
    for (int k = 0; k < n; ++k) {
        // Stands in for a random generator: the unsigned product wraps modulo 2^32 and is the same
        // on each run and engine. The fields below take different shifts of it, so that they do
        // not move in step. For k = 0, h >> 8 is 10,368,889, modulo 36 places 25, so customer 1001
        // lives in Gouda.
        const quint32 h = quint32(k + 1) * 2654435761u;
        const int nummer = FirstCustomer + k;
        const Place &place = Places[(h >> 8) % places];
        const QString letters = QString(QChar(u'A' + (h >> 3) % 26)) + QChar(u'A' + (h >> 13) % 26);
        // The first of the place's codes plus an offset below its count. For k = 0 that is 2801 +
        // 20251 % 8 = 2804 with the letters KP.
        const QString pc = QString::number(place.postcode + int((h >> 17) % place.postcodes)) + letters;
        // Seven in ten give a telephone number: four a mobile one, three at home; ten digits in all.
        QString kengetal, telefoon;
        // Last digit 0-3 takes the mobile branch, 4-6 the home one, and 7-9 leaves both fields
        // empty.
        const int phone = k % 10;
        const quint32 digits = (h ^ (h >> 15)) % 100000000u;
        if (phone < 4) {
            kengetal = QStringLiteral("06");
            telefoon = QStringLiteral("%1").arg(digits, 8, 10, QLatin1Char('0'));
        } else if (phone < 7) {
            kengetal = QString::fromLatin1(place.kengetal);
            // The modulo and the field width must agree: 020 takes seven digits (below 10,000,000,
            // padded to 10 - 3), 0570 six.
            telefoon = QStringLiteral("%1").arg(digits % quint32(kengetal.size() == 3 ? 10000000 : 1000000),
                                                10 - int(kengetal.size()), 10, QLatin1Char('0'));
            // Overwrites the first digit with 2 to 8, so that no home number starts with the 0
            // that padding may have put there.
            telefoon[0] = QChar(u'2' + digits % 7);
        }
        const QString naam = QString::fromUtf8(Surnames[(h >> 4) % surnames]);
        const QString voornaam = k % 2 ? QString::fromUtf8(FirstNames[(h >> 6) % firsts])
                                       : QStringLiteral("%1.").arg(QChar(u'A' + (h >> 11) % 26));
        QString mail;
        // Two customers in five have an address. Surnames repeat by the thousand, so the customer
        // number after the name is what keeps the addresses distinct.
        if (k % 5 < 2) {
            QString local = naam;
            local.remove(u' ');
            mail = QStringLiteral("%1%2@example.nl").arg(DbValue::fold(local)).arg(nummer);
        }
        // The small fractions come from k, not from h, so they are exact: every twentieth customer
        // may buy on account and gets the credit limit of 1000 under the same condition. Customers
        // with k % 10 == 3 have a barcode of thirteen digits that ends in their number.
        rows.add({nummer, voornaam, naam, QString::fromLatin1(Streets[(h >> 9) % streets]),
                  QString::number(1 + (h >> 12) % 180) + (k % 17 == 0 ? QStringLiteral("a") : QString()), pc,
                  QString::fromLatin1(place.name), kengetal, telefoon,
                  k % 3 == 0 ? QString::number(100000000 + (h >> 2) % 899999999) : QString(),
                  k % 50 == 0 ? QStringLiteral("Belt liever na 18:00") : QString(), k % 4 == 0 ? 1 : 0,
                  k % 7 == 0 ? 1 : 0, 0, 0, 1, 0, 0, k % 20 == 0 ? 1 : 0, 0, k % 100 == 0 ? 5.0 : 0.0, 0,
                  k % 20 == 0 ? 1000.0 : 0.0, k % 12 == 0 ? QStringLiteral("06-%1").arg(h % 100000000u, 8, 10, QLatin1Char('0')) : QString(),
                  mail, k % 2 ? 1 : 2,
                  k % 10 == 3 ? QStringLiteral("871000%1").arg(nummer, 7, 10, QLatin1Char('0')) : QString()});
    }
    rows.flush();
}

// Builds a text from the article's kind, a size and a number: i = 100 has sub 14 % 9 = 5, kind 100
// % 4 = 0 and size 100 / 63 = 1, so "Ringslot 28 x 1.75 100". The cut at 40 characters bounds what
// ARTIKEL and the catalogue get.
inline QString articleDescription(int i)
{
    static const char *const kinds[9][4] = {
        {"Buitenband", "Buitenband reflectie", "Buitenband anti-lek", "Racerband"},
        {"Binnenband", "Binnenband FV", "Binnenband AV", "Binnenband DV"},
        {"Ketting", "Ketting 8-speed", "Kettingblad", "Tandwiel"},
        {"Remblokken V-brake", "Remkabel", "Remschijf", "Remblokken schijfrem"},
        {"Koplamp LED", "Achterlicht LED", "Dynamo", "Lampenset"},
        {"Ringslot", "Kettingslot", "Vouwslot", "Kabelslot"},
        {"Fietstas enkel", "Dubbele fietstas", "Stuurtas", "Boodschappenmand"},
        {"Regenjas", "Regenbroek", "Poncho", "Overschoenen"},
        {"Fietshelm", "Kinderhelm", "Helmklep", "Speed pedelec helm"}};
    static const char *const sizes[] = {"28 x 1.40", "28 x 1.75", "26 x 2.00", "24 x 1.75", "20 x 1.95",
                                        "maat S",    "maat M",    "maat L",    "zwart",     "grijs"};
    const int sub = (i / 7) % 9;
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(kinds[sub][i % 4]), QString::fromLatin1(sizes[(i / 63) % 10]))
        .arg(i % 9973)
        .left(40);
}

inline void articleRows(Database &db)
{
    BulkRows rows(db, QStringLiteral("ARTIKEL"),
                  {"Code", "LevKey", "SubGroep", "Barcode", "Omschryving", "VoorraadMuteren", "Voorraad", "Minimum",
                   "VerkPrys", "Leverancier1", "Barcode1", "Bestelnr1", "Inkoopprijs1", "Marge1", "Voorkeur",
                   "VerkoopTeller1", "VerkoopTeller2", "Groep", "Btw"});
    BulkRows catalogue(db, QStringLiteral("Catalogi"),
                       {"Code", "LevKey", "Omschrijving", "Barcode", "InkoopPrijs", "VerkoopPrijs", "Marge",
                        "Gemuteerd", "NaarVoorraad"});
    for (int i = 0; i < articles(); ++i) {
        const int sub = articleSubgroup(i);
        const Money price = articlePrice(i);
        // 55 percent in whole cents, rounded down: 195 * 55 / 100 gives 107. The invoices and the
        // till work out their purchase prices by the same factor.
        const Money purchase = Money::fromCents(price.cents() * 55 / 100);
        const QString code = articleCode(i), levKey = articleLevKey(i), barcode = articleBarcode(i);
        const QString description = articleDescription(i);
        // i % 23 in stock against a minimum of i % 4 leaves some articles below their minimum: i =
        // 23 has 0 in stock and a minimum of 3.
        rows.add({code, levKey, sub, barcode, description, articleKeepsStock(i) ? 1 : 0, i % 23, i % 4,
                  price.toDouble(), SupplierNumbers[i % 6], barcode, code, purchase.toDouble(),
                  (price - purchase).toDouble(), 1, i % 37, i % 11, groupOfSubgroup(sub), i % 40 == 0 ? 2 : 1});
        // Same code, supplier key, barcode and prices as the ARTIKEL row, so a look-up finds an
        // article in both tables. The margin of 45 percent matches the purchase price at 55.
        catalogue.add({code, levKey, description, barcode, purchase.toDouble(), price.toDouble(), 45.0,
                       i % 30 == 0 ? QStringLiteral("W") : QStringLiteral("N"), QStringLiteral("J")});
    }
    rows.flush();
    catalogue.flush();
}

inline const char *const BikeTypes[] = {"Grenoble",  "Ultimate C8", "Arroyo",    "Orange",   "Cruiser",
                                        "Amazone",   "Tour",        "Miss Grace", "Paris",    "Cityline",
                                        "Kids 20",   "Speed 45",    "Trekking",   "Gravel",   "E-Motion"};
inline const char *const Colours[] = {"Zwart", "Antraciet", "Wit", "Donkerblauw", "Groen", "Rood", "Zilver"};
// These functions of the model index are shared by the stock rows and the sales lines, so a bike
// sold names a model that exists in 2WIELERS with the same brand, type and price.
inline QString bikeModel(int m) { return QStringLiteral("M%1").arg(10000 + m); }
inline int bikeBrand(int m) { return 1 + m % 10; }
inline QString bikeType(int m) { return QString::fromLatin1(BikeTypes[(m / 10) % 15]) + QStringLiteral(" %1").arg(2020 + m % 6); }
// Whole euros from 499.00 up to below 3,499.00: m = 1 gives 536.00, and m = 82 passes the modulo,
// 303,400 % 300,000 = 3,400, and gives 533.00.
inline Money bikePrice(int m) { return Money::fromCents(49900 + qint64(m) * 3700 % 300000 / 100 * 100); }
inline QString bikeLevKey(int m) { return QString::fromLatin1(m % 3 == 0 ? "GAZ" : m % 3 == 1 ? "BAT" : "SPA"); }

inline void bikeRows(Database &db)
{
    BulkRows models(db, QStringLiteral("2WIELERS"),
                    {"ArtikelNr", "LevKey", "GroepNr", "SubGroepNr", "Merk", "Type", "Framehoogte", "Wielmaat",
                     "Kleur", "Inkoopprys", "Verkoopprys", "Aantal", "Minimum", "LeverancierNr", "Barcode", "Soort",
                     "Btw", "Artikelsoort", "Uitvoering", "RAIcode", "VerkoopTeller1", "VerkoopTeller2",
                     "ModelJaar"});
    BulkRows bikes(db, QStringLiteral("SPECIFIC"),
                   {"ArtikelNr", "LevKey", "SpecNr", "FrameNr", "Locatie", "Datum", "Slotmerk", "Slottype",
                    "SlotNr", "SleutelNr", "Afdruk", "Inkoopprys"});
    for (int m = 0; m < BikeModels; ++m) {
        // Subgroups 1 to 4 by model. Subgroup 2 makes an e-bike and 3 a 20 inch wheel;
        // invoiceRows() repeats the 1 + m % 4 for its bookings.
        const int sub = 1 + m % 4;
        const Money price = bikePrice(m);
        models.add({bikeModel(m), bikeLevKey(m), 1, sub, bikeBrand(m), bikeType(m),
                    QString::number(49 + 4 * (m % 3)), sub == 3 ? QStringLiteral("20") : QStringLiteral("28"),
                    QString::fromLatin1(Colours[m % 7]), price.toDouble() * 0.7, price.toDouble(), BikesPerModel, 1,
                    1 + m % 3, ean13(QStringLiteral("8718%1").arg(m, 8, 10, QLatin1Char('0'))),
                    sub == 2 ? QStringLiteral("E-bike") : QStringLiteral("Stadsfiets"), 1, QStringLiteral("Nieuw"),
                    m % 2 ? QStringLiteral("Dames") : QStringLiteral("Heren"), 100 + m % 50, 0, 0, 2020 + m % 6});
        // One SPECIFIC row for each bike counted in the model's Aantal. Lock and key numbers come
        // from m * 10 + s, which is unique only while BikesPerModel stays below 10. The date goes
        // back at most 299 days from the end of the year: the minus applies before the % and C++
        // keeps its sign.
        for (int s = 1; s <= BikesPerModel; ++s)
            bikes.add({bikeModel(m), bikeLevKey(m), s, QStringLiteral("STK%1%2").arg(m, 4, 10, QLatin1Char('0')).arg(s),
                       QStringLiteral("Winkel"), LastDay.addDays(-(m * 7 + s) % 300), QStringLiteral("Axa"),
                       QStringLiteral("Defender"), QStringLiteral("SL%1").arg(m * 10 + s),
                       QStringLiteral("K%1").arg(50000 + m * 10 + s), QString(), price.toDouble() * 0.7});
    }
    models.flush();
    bikes.flush();
}

// The sales documents: header, lines, booking rows, payment and the stock journal of the parts.
inline void invoiceRows(Database &db)
{
    BulkRows headers(db, QStringLiteral("FACTUUR"),
                     {"Nummer", "Klant", "Datum", "Afleverdatum", "Status", "Bedrag", "Soort", "Korting_Arbeid",
                      "Korting_Materiaal", "Korting_Tweewielers", "Werknemer", "UurTarief", "FrameNr", "Merk", "Type",
                      "DocumentSoort", "ReparatieNr", "DatumGereed", "TijdGereed", "Gereed", "Memo", "Kenteken",
                      "GecrediteerdeFactuur"});
    // Each document line has a row here and one in the table of its kind (bike, part or labour),
    // joined by document number and VolgNr.
    BulkRows bookings(db, QStringLiteral("FACTRGL"),
                      {"VerkoopNr", "VolgNr", "Klant", "Hoofdgroep", "Groep", "SubGroep", "Prijs", "InkoopPrijs",
                       "BTW", "Belastenaan", "LeverancierNr", "Korting", "Boeking"});
    BulkRows bikeLines(db, QStringLiteral("RGL2WIEL"),
                       {"FactuurNr", "VolgNr", "ArtikelNr", "SpecificatieNr", "Merk", "Type", "Uitvoering", "Kleur",
                        "Soort", "ArtikelSoort", "FrameHoogte", "Wielmaat", "Prys", "InkoopPrys", "FrameNr",
                        "Slotmerk", "Slottype", "SleutelNr", "Btw", "Verzekering", "Service", "Garantie", "LevKey",
                        "RaiCode", "SlotNr", "Kenteken"});
    BulkRows partLines(db, QStringLiteral("RGLONDER"),
                       {"FactuurNr", "VolgNr", "ArtikelNr", "Omschrijving", "Prys", "InkoopPrys", "Btw", "LevKey"});
    BulkRows labourLines(db, QStringLiteral("RGLWERKP"),
                         {"FactuurNr", "VolgNr", "CodeNr", "Omschrijving", "Prys", "Tijd", "Btw"});
    // Payments turn on i % 20, kinds on i % 5, so the two are tied: remainder 7 (unpaid) is always
    // a bike sale and remainder 13 (half paid) always a counter sale. Open orders get no row here.
    BulkRows payments(db, QStringLiteral("BETAAL"), {"FactuurNr", "Datum", "Bedrag", "Betaalwijze"});
    BulkRows journal(db, QStringLiteral("VoMut"),
                     {"Datum", "Tijd", "ArtikelCode", "LevKey", "Soort", "KassaBonNr", "KassaBonRegel", "KassaNr",
                      "Bediende", "Omschrijving", "Aantal", "Prijs", "Totaal", "BtwCode", "BtwBedr", "InkoopPrijs",
                      "HfdGroep", "Groep", "SubGroep", "FactuurNr", "FactuurVolgNr"});
    static const char *const work[][2] = {{"Remmen afstellen", "18"}, {"Kleine onderhoudsbeurt", "18"},
                                          {"Band plakken", "17"},     {"Binnenband vervangen", "17"},
                                          {"Grote onderhoudsbeurt", "18"}, {"Versnellingen afstellen", "16"},
                                          {"Verlichting repareren", "16"}};
    for (int i = 0; i < invoices(); ++i) {
        const int nummer = invoiceNumber(i);
        // The factor is prime and shares no divisor with a million, so at full size the documents
        // all go to different customers; document 1 goes to 1001 + 7919 = 8920. On a small scale
        // the modulo keeps the number within the customers made.
        const int klant = FirstCustomer + int(quint32(i) * 7919u % quint32(customers()));
        const QDate day = invoiceDay(i);
        const bool open = isOpenOrder(i);
        const int kind = i % 5 < 2 ? 0 : i % 5 == 2 ? 1 : 2; // 0 repair note, 1 bike sale, 2 counter sale
        Money total;
        int volgNr = 0;
        // Reads volgNr by reference, so raise it before the call; otherwise the booking row
        // carries the number of the line before.
        const auto booking = [&](int sub, Money prijs, Money inkoop, int btw, int leverancier, Money korting) {
            bookings.add({nummer, volgNr, klant, mainGroupOfSubgroup(sub), groupOfSubgroup(sub), sub, prijs.toDouble(),
                          inkoop.toDouble(), btw, btw, leverancier, korting.toDouble(), QStringLiteral("N")});
        };
        // Writes one part line in full: booking, part line and, when its stock is kept, a journal
        // row. It raises volgNr and adds to total itself, so callers must do neither.
        const auto part = [&](int a, int count) {
            ++volgNr;
            const Money prijs = articlePrice(a) * count;
            const Money inkoop = Money::fromCents(prijs.cents() * 55 / 100);
            const int sub = articleSubgroup(a);
            booking(sub, prijs, inkoop, 1, SupplierNumbers[a % 6], Money());
            const QString description = QStringLiteral("%1x%2").arg(count).arg(articleDescription(a)).left(50);
            partLines.add({nummer, volgNr, articleCode(a), description, prijs.toDouble(), inkoop.toDouble(), 1,
                           articleLevKey(a)});
            // Parts leave the stock, hence the negative count and total. The hour is 10 + volgNr:
            // with at most six lines a document that ends at 16:00, and a document of more than
            // thirteen lines would give an invalid time.
            if (articleKeepsStock(a))
                journal.add({day, QTime(10 + volgNr, 0), articleCode(a), articleLevKey(a),
                             QStringLiteral("Rep.nota "), nummer, volgNr, 0, 0, description, -count,
                             articlePrice(a).toDouble(), -prijs.toDouble(), 1, 0.0, 0.0, 2, groupOfSubgroup(sub), sub,
                             nummer, volgNr});
            total += prijs;
        };
        const int m = int(quint32(i) * 2246822519u % BikeModels);
        QString frameNr, merk, type;
        if (kind == 0) {
            // One to three jobs of 15 to 90 minutes each.
            const int jobs = 1 + i % 3;
            for (int j = 0; j < jobs; ++j) {
                ++volgNr;
                const auto &w = work[(i + j) % 7];
                const int minutes = 15 + (i + j) % 6 * 15;
                // 5250 cents an hour is the 52.50 written to UurTarief below; keep them equal.
                // Whole cents, rounded down: 45 minutes give 39.37.
                const Money prijs = Money::fromCents(qint64(minutes) * 5250 / 60);
                booking(QByteArray(w[1]).toInt(), prijs, Money(), 1, 0, Money());
                labourLines.add({nummer, volgNr, 1 + (i + j) % 7, QString::fromLatin1(w[0]), prijs.toDouble(), minutes, 1});
                total += prijs;
            }
            frameNr = QStringLiteral("NL%1").arg(400000 + i % 90000);
            merk = QStringLiteral("Gazelle");
            type = bikeType(m);
        } else if (kind == 1) {
            // Bike sales are the documents with i % 5 == 2, so i = 2, 7, 12 count as 0, 1, 2. Of
            // these one in six is a used bike at half price and one in four has a trade-in; sale 5
            // is both.
            const int sold = (i - 2) / 5; // the bike sales counted from 0
            const bool used = sold % 6 == 5, tradeIn = sold % 4 == 1;
            const Money prijs = used ? Money::fromCents(bikePrice(m).cents() / 2) : bikePrice(m);
            ++volgNr;
            booking(1 + m % 4, prijs, Money::fromCents(prijs.cents() * 7 / 10), 1, 1 + m % 3, Money());
            bikeLines.add({nummer, volgNr, bikeModel(m), 1 + sold % BikesPerModel, bikeBrand(m), bikeType(m),
                           m % 2 ? QStringLiteral("Dames") : QStringLiteral("Heren"), QString::fromLatin1(Colours[m % 7]),
                           (1 + m % 4) == 2 ? QStringLiteral("E-bike") : QStringLiteral("Stadsfiets"),
                           used ? QStringLiteral("Gebruikt") : QStringLiteral("Nieuw"), QString::number(49 + 4 * (m % 3)),
                           28, prijs.toDouble(), prijs.toDouble() * 0.7, QStringLiteral("FR%1").arg(nummer),
                           QStringLiteral("Axa"), QStringLiteral("Defender"), QStringLiteral("K%1").arg(nummer), 1,
                           sold % 3 == 0 ? QStringLiteral("J") : QStringLiteral("N"), QStringLiteral("J"),
                           QStringLiteral("J"), bikeLevKey(m), 100 + m % 50, QStringLiteral("SL%1").arg(nummer),
                           (1 + m % 4) == 2 && sold % 10 == 0 ? QStringLiteral("F%1").arg(sold % 100000, 5, 10, QLatin1Char('0'))
                                                            : QString()});
            total += prijs;
            if (tradeIn) {
                ++volgNr;
                // A negative line, from -150.00 to -240.00: sale 1 gives -160.00. The cheapest
                // used bike costs 249.50, so the total of a sale stays above zero.
                const Money inruil = Money::fromCents(-15000 - sold % 10 * 1000);
                booking(1, inruil, Money(), 1, 0, Money());
                // The bike traded in is none of the shop's models, so it has no article number and
                // specification 0.
                bikeLines.add({nummer, volgNr, QString(), 0, bikeBrand(m + 3), bikeType(m + 3), QStringLiteral("Heren"),
                               QStringLiteral("Zwart"), QStringLiteral("Stadsfiets"), QStringLiteral("Inruil"),
                               QStringLiteral("53"), 28, inruil.toDouble(), 0.0, QStringLiteral("IN%1").arg(nummer),
                               QString(), QString(), QString(), 1, QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"), QString(), 0, QString(), QString()});
                total += inruil;
            }
        }
        // Repairs have 0 to 3 parts and bike sales 1 or 2. A counter sale has i % 5 of 3 or 4, so
        // 5 or 6 parts, the most lines a document gets.
        const int parts = kind == 0 ? i % 4 : kind == 1 ? 1 + i % 2 : 2 + i % 5;
        for (int p = 0; p < parts; ++p)
            part(int(quint32(i * 13 + p * 7717) % quint32(articles())), 1 + (i + p) % 7 / 5);
        const bool repair = kind == 0;
        // The header comes last because the total is known only now. Frame, brand and type are
        // filled for repairs alone; a bike sale has them on its line. The date and time of
        // completion are null for the other kinds, hence a QVariant on both sides of the choice.
        headers.add({nummer, klant, day, day, open ? 0 : 1, total.toDouble(),
                     repair ? QStringLiteral("Particulier") : QStringLiteral("P"), 0, 0.0, 0.0,
                     repair ? 1 + i % 2 : 3, repair ? 52.50 : 0.0, frameNr, merk, type, 0,
                     repair ? QStringLiteral("R%1").arg(10000 + i % 90000) : QString(),
                     repair ? QVariant(day) : QVariant(), repair ? QVariant(QTime(16, 0)) : QVariant(),
                     repair ? QStringLiteral("J") : QString(),
                     repair ? QStringLiteral("Klant meldt: remmen piepen, achterlicht werkt niet.") : QString(),
                     QString(), 0});
        // Of the invoices one in twenty is still unpaid and one in twenty paid in part.
        if (!open && i % 20 != 7)
            payments.add({nummer, day, i % 20 == 13 ? Money::fromCents(total.cents() / 2).toDouble() : total.toDouble(),
                          QString::fromLatin1(i % 3 == 0 ? "Kontant" : i % 3 == 1 ? "Pin" : "Op rekening")});
    }
    // Each holds rows of its own that have not been sent, so one left out of this list would lose
    // its last piece on PostgreSQL.
    for (BulkRows *r : {&headers, &bookings, &bikeLines, &partLines, &labourLines, &payments, &journal})
        r->flush();
}

// A year of the three tills, numbered on from the demo's receipts: of every 50 receipts one is a
// no-sale ("NulBon", no lines), one deleted ("Verwijderd", lines kept), one lapsed ("Vervallen", no
// lines, totals 0) and 47 are settled ("Afgerekend"); two of the settled carry six lines, so the
// lines stay three a receipt. The year is closed: no receipt is left open, so a till opened on it
// takes the path of a normal day. Parts from the articles (their barcodes and
// groups; the stock journal for those whose stock is kept), labour of the workshop's subgroups, an
// invoice paid at the till on one receipt in a hundred. Every day its cash in and out and a closed
// session per till. Cashier 9 has no staff row.
inline QString receiptStatus(int bon)
{
    // tillRows() tests the same bon % 50 for the number of lines; the two have to move together.
    switch (bon % 50) {
    case 1:
        return QStringLiteral("NulBon");
    case 2:
        return QStringLiteral("Verwijderd");
    case 3:
        return QStringLiteral("Vervallen");
    default:
        return QStringLiteral("Afgerekend");
    }
}

inline void tillRows(Database &db)
{
    BulkRows headers(db, QStringLiteral("Kassahfd"),
                     {"Bonnummer", "Datum", "Tijd", "WeekNr", "Bediende", "KassaNr", "TotBedrag", "TotBasisNul",
                      "TotBasisLaag", "TotBasisHoog", "TotBtwLaag", "TotBtwHoog", "TotKorting", "TotInkoop",
                      "Betaalwijze1", "BedrBetw1", "Betaalwijze2", "BedrBetw2", "Betaalwijze3", "BedrBetw3",
                      "Wisselgeld", "Status"});
    BulkRows lines(db, QStringLiteral("Kassargl"),
                   {"Bonnummer", "Bonregel", "Datum", "Tijd", "Bediende", "KassaNr", "ArtikelCode", "LevKey",
                    "Omschrijving", "Aantal", "Prijs", "Totaal", "Korting", "BtwBedr", "BtwCode", "Inkoopprijs",
                    "Barcode", "HfdGroep", "Groep", "Subgroep", "Kassagroep", "Klant", "FactuurNr", "FactuurVolgNr",
                    "Grootboekrek", "SpecificatieNr"});
    BulkRows journal(db, QStringLiteral("VoMut"),
                     {"Datum", "Tijd", "ArtikelCode", "LevKey", "Soort", "KassaBonNr", "KassaBonRegel", "KassaNr",
                      "Bediende", "Omschrijving", "Aantal", "Prijs", "Totaal", "BtwCode", "BtwBedr", "InkoopPrijs",
                      "HfdGroep", "Groep", "SubGroep", "FactuurNr", "FactuurVolgNr"});
    const int n = receipts();
    for (int bon = 1; bon <= n; ++bon) {
        const int bonnummer = FirstReceipt + bon - 1;
        const QDate datum = receiptDay(bon);
        // The inverse of receiptDay(), rounded up by the + 364. At full size 2 January gives
        // (30,000 + 364) / 365 + 1 = 84, and receipt 84 is indeed the first with 83 * 365 / 30,000
        // = 1.
        const int firstOfDay = int((qint64(datum.dayOfYear() - 1) * n + 364) / 365) + 1;
        // Receipts follow each other by 397 seconds from 9:00. The modulo keeps them before 18:00:
        // the 82nd of a day is at 17:55:57, and an 83rd starts again at 9:02:34.
        const QTime tijd = QTime(9, 0).addSecs((bon - firstOfDay) * 397 % (9 * 3600));
        // Till and cashier both come from bon % 3, so a till has a cashier of its own number,
        // apart from the receipts that go to cashier 9.
        const int kassaNr = 1 + bon % Tills;
        const int bediende = bon % 97 == 0 ? 9 : 1 + bon % 3;
        const QString st = receiptStatus(bon);
        const int slot = bon % 50;
        // In 50 receipts, two have no lines, two have six and 46 have three: 12 + 138 = 150, the
        // three a receipt that make 90,000 in the year.
        const int count = slot == 1 || slot == 3 ? 0 : slot == 5 || slot == 6 ? 6 : 3;
        Money total, basisNul, basisLaag, basisHoog, btwLaag, btwHoog, inkoop;
        for (int r = 1; r <= count; ++r) {
            // Differs for each line of the year as long as a receipt has at most seven, because
            // bon * 7 leaves that much room. Article, quantity, labour and VAT code all hang on
            // it.
            const int x = bon * 7 + r;
            // bon % 100 == 7 is also bon % 50 == 7, a settled receipt, so a deleted or lapsed one
            // never pays an invoice.
            const bool invoice = r == 1 && bon % 100 == 7;
            const bool labour = !invoice && x % 9 == 0;
            const int a = int(quint32(x) * 40503u % quint32(articles()));
            const int sub = invoice ? 0 : labour ? 16 + x % 3 : articleSubgroup(a);
            // One to three pieces, and with x % 40 == 0 a return, whose negative count makes the
            // line total negative too.
            const int aantal = (x % 40 == 0 ? -1 : 1) * (1 + x % 3);
            // An invoice paid at the till: one of the paid invoices.
            const int paidInvoice = invoiceNumber(int(quint32(bon) * 31u % quint32(invoices() - openOrders())));
            const Money prijs = invoice ? Money::fromCents(24900 + bon % 500 * 100)
                                : labour ? Money::fromCents(1250 + x % 5 * 500)
                                         : articlePrice(a);
            const int hoeveel = invoice ? 1 : aantal;
            const Money totaal = prijs * hoeveel;
            // Invoice lines and x % 10 == 0 carry no VAT, 1 and 2 the low rate (code 2), the rest
            // the high one (code 1).
            const int btwCode = invoice || x % 10 == 0 ? 0 : x % 10 <= 2 ? 2 : 1;
            const Money btw = btwCode == 0 ? Money() : totaal.vatIncluded(btwCode == 1 ? Btw1 : Btw2);
            const Money inkoopprijs = labour || invoice ? Money() : Money::fromCents(prijs.cents() * 55 / 100);
            total += totaal;
            inkoop += inkoopprijs * hoeveel;
            // VAT is contained in the prices and never added to them: the three bases sum to
            // total, and btwLaag and btwHoog record the part that is tax.
            if (btwCode == 0)
                basisNul += totaal;
            else if (btwCode == 1)
                basisHoog += totaal, btwHoog += btw;
            else
                basisLaag += totaal, btwLaag += btw;
            const bool article = !labour && !invoice;
            const QString omschrijving = invoice ? QStringLiteral("Factuur %1").arg(paidInvoice)
                                         : labour ? QStringLiteral("Werkzaamheden %1").arg(sub)
                                                  : articleDescription(a);
            lines.add({bonnummer, r, datum, tijd, bediende, kassaNr, article ? articleCode(a) : QString(),
                       article ? articleLevKey(a) : QString(), omschrijving, double(hoeveel), prijs.toDouble(),
                       totaal.toDouble(), 0.0, btw.toDouble(), double(btwCode), inkoopprijs.toDouble(),
                       article ? articleBarcode(a) : QString(), invoice ? 3 : mainGroupOfSubgroup(sub),
                       invoice ? 0 : groupOfSubgroup(sub), sub, QStringLiteral("1"),
                       invoice ? FirstCustomer + bon % 5000 : 0, invoice ? paidInvoice : 0, invoice ? 1 : 0,
                       QString(), 0});
            // A deleted receipt keeps its lines but moves no stock. The signs are turned round: a
            // sale counts as minus, a return as plus.
            if (article && articleKeepsStock(a) && st == QLatin1String("Afgerekend"))
                journal.add({datum, tijd, articleCode(a), articleLevKey(a), QStringLiteral("Kassa"), bonnummer, r,
                             kassaNr, bediende, omschrijving, double(-hoeveel), prijs.toDouble(), -totaal.toDouble(),
                             double(btwCode), -btw.toDouble(), inkoopprijs.toDouble(), mainGroupOfSubgroup(sub),
                             groupOfSubgroup(sub), sub, 0, 0});
        }
        QString kind1, kind2;
        // Starts from one payment of the whole amount; the branches below change only what
        // differs.
        Money paid1 = total, paid2, change;
        if (st == QLatin1String("Afgerekend")) {
            static const char *others[] = {"Mastercard", "Op rekening", "Bonnen", "Visacard", "Chipkaart"};
            const int s20 = bon % 20;
            // A split payment: 10.00 by Pin and the rest in cash. With a total of 10.00 or less
            // nothing would be left to split, and the receipt falls through to the plain Pin
            // branch.
            if (s20 == 9 && total.cents() > 1000) {
                kind1 = QStringLiteral("Pin");
                paid1 = Money::fromCents(1000);
                kind2 = QStringLiteral("Kontant");
                paid2 = total - paid1;
            } else if (s20 < 9) {
                kind1 = QStringLiteral("Kontant");
                // Cash is tendered in whole fives, rounded up: 81.10 becomes 85.00 with 3.90
                // change. A total of zero or less is taken as it is, so there is no change. paid1
                // stays the total and does not include the change.
                const qint64 tendered = total.cents() > 0 ? (total.cents() + 499) / 500 * 500 : total.cents();
                change = Money::fromCents(tendered) - total;
            } else if (s20 < 18) {
                kind1 = QStringLiteral("Pin");
            } else {
                // Receipts with s20 of 18 and 19: the pair takes the next of the five kinds at
                // each twenty, 18 and 19 Mastercard, 38 and 39 "Op rekening".
                kind1 = QString::fromLatin1(others[bon / 20 % 5]);
            }
        } else if (st == QLatin1String("NulBon")) {
            kind1 = QStringLiteral("NulBon");
            paid1 = Money();
        } else if (st != QLatin1String("Open")) {
            kind1 = QStringLiteral("*******");
            paid1 = Money();
        } else {
            paid1 = Money();
        }
        const bool zeroed = st == QLatin1String("Vervallen");
        if (zeroed)
            total = basisNul = basisLaag = basisHoog = btwLaag = btwHoog = inkoop = Money();
        // Lapsed receipts store 0, a no-sale stores NULL, the others their amount. zeroed has to
        // be asked first, since a lapsed receipt has no lines either.
        const auto amount = [&](Money m) { return zeroed ? QVariant(0.0) : count == 0 ? QVariant() : QVariant(m.toDouble()); };
        headers.add({bonnummer, datum, tijd, WeekNummer(datum), bediende, kassaNr, amount(total), amount(basisNul),
                     amount(basisLaag), amount(basisHoog), amount(btwLaag), amount(btwHoog), amount(Money()),
                     amount(inkoop), kind1, paid1.toDouble(), kind2, paid2.toDouble(), QString(), 0.0,
                     change.toDouble(), st});
    }
    BulkRows cash(db, QStringLiteral("InUitKas"),
                  {"Datum", "Volgnr", "Tijd", "WeekNr", "KassaNr", "Bediende", "InUit", "Bedrag", "Omschrijving"});
    BulkRows sessions(db, QStringLiteral("KasSaldo"),
                      {"Datum", "KassaNr", "Status", "StartSaldo", "EindSaldo", "GeteldSaldo", "ComputerSaldo",
                       "Verschil", "BediendeStart", "BediendeTelling", "Reden"});
    // Runs over the calendar, not over the receipts, so these rows are the same at each scale.
    for (QDate day = FirstDay; day <= LastDay; day = day.addDays(1)) {
        const int d = day.dayOfYear();
        struct Movement {
            const char *tijd, *inUit;
            double bedrag;
            const char *omschrijving;
            int kassaNr;
        };
        QList<Movement> movements{{"09:02:40", "In", 50.0, "Wisselgeld van de bank", 1}};
        if (d % 3 == 0)
            movements.append({"13:15:08", "Uit", 12.5 + d % 7, "Koffie en melk", 2});
        if (d % 30 == 0)
            movements.append({"16:40:00", "Uit", -20.0, "Correctie kasstorting", 1});
        if (d % 7 == 0)
            movements.append({"17:45:12", "Uit", 500.0, "Afstorting bank", 3});
        // Numbers the day's movements over all tills together and starts again at 1 the next day.
        int volgnr = 0;
        for (const Movement &m : movements)
            cash.add({day, ++volgnr, QString::fromLatin1(m.tijd), WeekNummer(day), m.kassaNr, 1 + d % 3,
                      QString::fromLatin1(m.inUit), m.bedrag, QString::fromLatin1(m.omschrijving)});
        // Till 1 closes with 250.00 counted, till 2 with 350.00, till 3 with 450.00. Counted and
        // computed are equal, so the difference is 0.
        for (int kassa = 1; kassa <= Tills; ++kassa)
            sessions.add({day, kassa, QStringLiteral("Gesloten"), 150.0, 150.0, 150.0 + kassa * 100,
                          150.0 + kassa * 100, 0.0, 1 + kassa % 3, 1 + kassa % 3, QString()});
    }
    for (BulkRows *r : {&headers, &lines, &journal, &cash, &sessions})
        r->flush();
}

// Every table, the demo shop, then the rows above; the big tables' indexes last.
inline void fill(Database &db, const QString &dataFolder)
{
    QElapsedTimer timer;
    timer.start();
    declareModules();
    {
        Transaction tx(db);
        for (const TableDef &def : TableDefs::all())
            db.createTable(def);
        addShopCompany(db, QStringLiteral("Rijwielhandel De Demo"), true);
        fillShopSettingsTables(db, true);
        writeDeliveredMainGroups(db);
        fillMasterDataDemo(db);
        fillStockDemo(db);
        fillSalesDemo(db);
        fillWorkshopDemo(db);
        fillInsuranceDemo(db);
        fillTillDemo(db);
        fillCashOfficeDemo(db);
        tx.commit();
    }
    // Only the SQLite data set has a folder; ensurePostgres() passes an empty name and gets no
    // settings file.
    if (!dataFolder.isEmpty())
        writeStartingSettingsFile(dataFolder, QStringLiteral("Rijwielhandel De Demo"), true);
    progress("demo shop", timer);
    // The till year numbers from FirstReceipt on. If the demo ever grows to 101 receipts, this
    // stops the run before numbers clash. COALESCE makes an empty table count as 0.
    if (db.selectValue(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(q("Bonnummer"), q("Kassahfd"))).toInt() >=
        FirstReceipt)
        throw std::runtime_error("the demo's receipts reach the data set's numbers");
    Transaction tx(db);
    // The index names are built as table, underscore, index name, and must match those the tables
    // were created with. createIndexes() brings them back after the commit, from the same
    // definitions.
    for (const QString &name : bigTables())
        for (const IndexDef &ix : db.tableDef(name)->indexes)
            db.exec(QStringLiteral("DROP INDEX %1").arg(q(name + u'_' + ix.name)));
    customerRows(db);
    progress("customers", timer);
    articleRows(db);
    bikeRows(db);
    progress("articles and bikes", timer);
    invoiceRows(db);
    progress("sales documents", timer);
    tillRows(db);
    progress("till year", timer);
    // New customers, orders and invoices numbered after the data set's.
    for (const auto &[counter, last] : {std::pair{SystemCounters::Customer, FirstCustomer + customers() - 1},
                                        std::pair{SystemCounters::Invoice, invoiceNumber(invoices() - 1)},
                                        std::pair{SystemCounters::Order, invoiceNumber(invoices() - 1)}})
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(q("SYSTEEM"), q(counter)), {last});
    // The counters hold the last number in use: at full size 1,001,000 for customers and 350,000
    // for both invoices and orders, which share one range.
    tx.commit();
    for (const QString &name : bigTables())
        db.createIndexes(*db.tableDef(name));
    progress("indexes", timer);
    // Comes after the rows and indexes so that the planner's statistics describe the full tables;
    // the benchmarks then get the plans of a filled shop.
    db.exec(QStringLiteral("ANALYZE"));
    progress("statistics", timer);
}

// The mark of a finished data set, compared as a whole: another version or another scale does not
// match.
inline QString keyText() { return QStringLiteral("rovena shop data set %1 scale %2").arg(Version).arg(scale()); }

inline QString sqliteFolder()
{
    // The default lies beside the program's own directory, which Qt only knows once the
    // application object exists.
    QString root = qEnvironmentVariable("ROVENA_BENCH_DATA");
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data");
    return QDir(root).absoluteFilePath(QStringLiteral("shop-v%1-s%2").arg(Version).arg(scale()));
}

// The version is not in the name, unlike in the SQLite folder. A new version therefore replaces
// the old schema, where on SQLite it gets a folder next to the old one.
inline QString postgresSchema() { return scale() == 1 ? QStringLiteral("bench_shop") : QStringLiteral("bench_shop_s%1").arg(scale()); }

// The kept SQLite data folder, made when missing or of another version.
inline ConnectionSettings ensureSqlite()
{
    const QString folder = sqliteFolder();
    // The lock file lies beside the folder, because the folder itself is removed below while the
    // lock is held. Its parent has to exist first.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QLockFile lock(folder + QStringLiteral(".lock"));
    // With 0 a lock never counts as stale through age, so a second program waits for as long as
    // the making takes instead of breaking in. The lock is released when the function returns.
    lock.setStaleLockTime(0);
    lock.lock();
    const QString marker = folder + QStringLiteral("/dataset.version");
    QFile f(marker);
    // The marker is written last, so a folder whose filling was cut short has none and is made
    // again from nothing.
    if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()) == keyText())
        return ConnectionSettings::sqlite(folder);
    f.close();
    std::fprintf(stderr, "shop data set: making %s\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        Database db(ConnectionSettings::sqlite(folder));
        fill(db, folder);
    }
    QFile out(marker);
    if (!out.open(QIODevice::WriteOnly) || out.write(keyText().toUtf8()) < 0)
        throw std::runtime_error("cannot write the data set's version");
    return ConnectionSettings::sqlite(folder);
}

// The kept PostgreSQL schema, made when missing or of another version; nothing without a server.
inline std::optional<ConnectionSettings> ensurePostgres()
{
    const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
    if (pg.isEmpty())
        return std::nullopt;
    ConnectionSettings s = ConnectionSettings::postgres(pg);
    const QString schema = postgresSchema();
    // Holds the lock for as long as it is needed: an advisory lock belongs to the session, so if
    // fill() throws, it goes with this connection.
    Database admin(s);
    // One maker at a time, whichever worktree's bench asks first.
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {schema});
    const QVariant comment = admin.selectValue(
        QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = ?"), {schema});
    // The schema's comment plays the part of the marker file. A missing schema gives no comment,
    // which differs from the key as well.
    if (comment.toString() != keyText()) {
        std::fprintf(stderr, "shop data set: making schema %s\n", qPrintable(schema));
        admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Database::quoteIdentifier(schema)));
        ConnectionSettings made = s;
        made.schema = schema;
        {
            Database db(made);
            fill(db, QString());
        }
        // Set only after fill() has returned, so a schema left half made does not pass for a
        // finished one.
        admin.exec(QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(Database::quoteIdentifier(schema), keyText()));
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {schema});
    s.schema = schema;
    return s;
}

} // namespace Detail

// The kept data set on that engine (made first when needed); nothing for PostgreSQL without a
// server.
inline std::optional<ConnectionSettings> settings(bool postgres)
{
    static std::optional<ConnectionSettings> lite, pg;
    // Flags of their own, because an empty pg is a valid answer (no server) and need not be asked
    // for again. A flag is set only after the making succeeded, so a call that threw is tried
    // again by the next.
    static bool liteMade = false, pgMade = false;
    if (postgres) {
        if (!pgMade)
            pg = Detail::ensurePostgres(), pgMade = true;
        return pg;
    }
    if (!liteMade)
        lite = Detail::ensureSqlite(), liteMade = true;
    return lite;
}

namespace Detail
{
inline std::unique_ptr<Database> &connection(bool postgres)
{
    // One slot per engine, returned by reference so that database() fills and close() empties the
    // same one.
    static std::unique_ptr<Database> dbs[2];
    return dbs[postgres ? 1 : 0];
}
} // namespace Detail

// A connection of the run's own to the kept data set; nullptr for PostgreSQL without a server.
// close() ends it, before the application object goes.
inline Database *database(bool postgres)
{
    // Opened at the first call and shared after it. The pointer belongs to the slot and is valid
    // until close(); a later call opens a new connection.
    std::unique_ptr<Database> &db = Detail::connection(postgres);
    if (!db) {
        const auto s = settings(postgres);
        if (!s)
            return nullptr;
        db = std::make_unique<Database>(*s);
    }
    return db.get();
}

// The kept data set made at another scale (every size divided by scale, kept apart from the run's
// own), for a figure that must stay flat from a small shop to a big one; nothing for PostgreSQL
// without a server. The sizes above go on to give the run's own scale.
inline std::optional<ConnectionSettings> settingsAt(bool postgres, int scale)
{
    // Everything the making reads, sizes as well as folder or schema name, goes through scale(),
    // so the override must stand before the ensure call. That is called directly because
    // settings() would hand back the data set remembered for the run's own scale.
    scaleOverride() = scale;
    try {
        const std::optional<ConnectionSettings> s =
            postgres ? Detail::ensurePostgres() : std::optional(Detail::ensureSqlite());
        scaleOverride() = 0;
        return s;
    } catch (...) {
        // Put back on this way out too, or a failed making would leave the other sizes of the run
        // changed.
        scaleOverride() = 0;
        throw;
    }
}

inline void close()
{
    // Resetting an empty slot does nothing, so this can be called when no connection was opened.
    Detail::connection(false).reset();
    Detail::connection(true).reset();
}

// A copy to write into, of the whole data set. SQLite: the data folder copied into parentFolder
// (give a folder on /dev/shm for a data folder in memory). PostgreSQL: a schema of its own with
// every table copied, named after the prefix; dropCopy removes it.
inline ConnectionSettings copyOf(bool postgres, const QString &parentFolder = QString(),
                                 const QString &schemaPrefix = QStringLiteral("bench_shop_copy"))
{
    const auto source = settings(postgres);
    if (!source)
        throw std::runtime_error("no PostgreSQL server (ROVENA_TEST_PG)");
    if (!postgres) {
        // The random number in hex keeps copies of different runs apart. An empty parentFolder
        // means the current directory.
        const QString folder = QDir(parentFolder).absoluteFilePath(
            QStringLiteral("shop-%1").arg(QRandomGenerator::global()->generate(), 0, 16));
        QDir().mkpath(folder);
        const QDir from(source->dataFolder);
        // Takes the files directly in the folder, without subfolders. Lock files stay behind,
        // since they belong to whoever has the original open.
        for (const QString &name : from.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".lock")) && !QFile::copy(from.filePath(name), folder + u'/' + name))
                throw std::runtime_error(("cannot copy " + name).toStdString());
        return ConnectionSettings::sqlite(folder);
    }
    ConnectionSettings copy = *source;
    copy.schema = QStringLiteral("%1_%2").arg(schemaPrefix).arg(QRandomGenerator::global()->generate(), 0, 16);
    Database db(copy);
    const QString from = Database::quoteIdentifier(source->schema);
    const QString to = Database::quoteIdentifier(copy.schema);
    const QList<SqlRow> tables = db.select(
        QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ? ORDER BY tablename"), {source->schema});
    for (const SqlRow &t : tables) {
        const QString name = Database::quoteIdentifier(t[0].toString());
        // INCLUDING ALL brings defaults, checks, indexes and identity columns with a sequence of
        // their own; PostgreSQL does not copy foreign keys this way, so the tables can be filled
        // in the order of their names.
        db.exec(QStringLiteral("CREATE TABLE %1.%2 (LIKE %3.%2 INCLUDING ALL)").arg(to, name, from));
        // Generated columns are left out, because PostgreSQL refuses values for them and computes
        // them itself.
        const QList<SqlRow> columns = db.select(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND "
                           "table_name = ? AND is_generated = 'NEVER' ORDER BY ordinal_position"),
            {source->schema, t[0]});
        QStringList names;
        for (const SqlRow &c : columns)
            names << Database::quoteIdentifier(c[0].toString());
        // Identity columns take the values as they are.
        db.exec(QStringLiteral("INSERT INTO %1.%2 (%4) OVERRIDING SYSTEM VALUE SELECT %4 FROM %3.%2")
                    .arg(to, name, from, names.join(QStringLiteral(", "))));
    }
    // Identity counters go on after the rows copied.
    const QList<SqlRow> identities = db.select(
        QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = ? "
                       "AND is_identity = 'YES'"),
        {copy.schema});
    // The false makes the given value the next one handed out: a highest number of 7 sets 8, an
    // empty table 1. pg_get_serial_sequence() reads the table name as an identifier but the column
    // name literally, hence one quoted and the other not.
    for (const SqlRow &c : identities)
        db.select(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1.%2', '%3'), COALESCE((SELECT MAX(%4) FROM "
                                 "%1.%2), 0) + 1, false)")
                      .arg(to, Database::quoteIdentifier(c[0].toString()), c[1].toString(),
                           Database::quoteIdentifier(c[1].toString())));
    // The new tables have no statistics yet, and without them the plans could differ from those on
    // the kept data set.
    db.exec(QStringLiteral("ANALYZE"));
    return copy;
}

// Removes a copy made by copyOf (its data folder or its schema).
inline void dropCopy(const ConnectionSettings &copy)
{
    // Removes whatever folder or schema the settings name, without checking that it is a copy, so
    // pass only what copyOf() returned, and close its connections first.
    if (copy.driver == ConnectionSettings::Driver::SQLite) {
        QDir(copy.dataFolder).removeRecursively();
        return;
    }
    ConnectionSettings admin = copy;
    // Connects without naming the schema that is about to be dropped.
    admin.schema.clear();
    Database db(admin);
    db.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Database::quoteIdentifier(copy.schema)));
}

} // namespace ShopDataSet
