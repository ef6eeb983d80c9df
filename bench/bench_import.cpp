// The text-file import against bare prepared statements through the engine's C API: a 200,000-line
// fixed-width catalogue (texts, amounts with a decimal comma, dates) read with mAppend into an empty
// table and with mAppendUpdate over a table holding every key, each against the same rows written by
// one prepared INSERT (or UPDATE) per row in one transaction. Run: build/bench/bench_import
// (PostgreSQL too when ROVENA_TEST_PG is set). The summary gives each import rate as a ratio to
// the bare statements of the same run.
#include "BenchEngines.h"
#include "BenchMain.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "shell/DBcvt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{

// Both the number of lines in the file and the number of rows each bare run sends; import()
// accepts only a transfer that wrote exactly this many.
constexpr int Lines = 200000;

// The field order here is a contract: catalogue() builds each line and each row in this order, and
// bare() pairs fields with row values by index, so a field added or moved has to change in all of
// them and in Layout.
TableDef catalogueDef()
{
    TableDef def;
    def.name = "BENCHIMP";
    def.fields = {FieldDef::text("LevKey", 3),        FieldDef::text("ArtikelNr", 15),
                  FieldDef::text("Omschrijving", 30), FieldDef::text("Kleur", 15),
                  FieldDef::number("Verkoopprys"),    FieldDef::number("Inkoopprys"),
                  FieldDef::date("Datum"),            FieldDef::shortInt("Framemaat"),
                  FieldDef::shortInt("Aantal")};
    def.primaryKey = {"LevKey", "ArtikelNr"};
    return def;
}

// Each entry is a column name and its width in characters. The widths add up to 100, so a line is
// 102 bytes with its CR and LF, and they must equal the padding used in catalogue() or every later
// column shifts.
const QStringList Layout = {"LevKey,3",      "ArtikelNr,15",  "Omschrijving,30", "Kleur,15",
                            "Verkoopprys,10", "Inkoopprys,10", "Datum,10",        "Framemaat,3",
                            "Aantal,4"};

// Owns the temporary directory along with the data made in it: the text file exists only as long
// as this object, as QTemporaryDir removes its directory when destroyed.
struct Catalogue {
    QTemporaryDir dir;
    QString file;
    QList<QVariantList> rows; // the typed values of every line, in field order
};

// Builds the file and the matching rows on the first call and hands out the same static object
// afterwards, so both sides of the comparison, on either engine, work from identical data until
// the program ends.
Catalogue &catalogue()
{
    static Catalogue c = [] {
        Catalogue out;
        out.file = QDir(out.dir.path()).filePath("catalogus.txt");
        QFile f(out.file);
        f.open(QIODevice::WriteOnly);
        const char *colours[] = {"Zwart", "Wit", "Rood", "Blauw", "Groen", "Zilver"};
        const char *kinds[] = {"Stadsfiets", "E-bike", "Racefiets", "Kinderfiets", "Bromfiets", "Toerfiets"};
        // Everything derives from i, so each run gets the same data. For i = 123 the line holds
        // G23, A000000123, "Kinderfiets 7 123", Blauw, 300,23, 180,14, 04-05-2026, 63 and 3. The
        // article number contains i itself, which keeps the two-part key unique although LevKey
        // repeats every 50 lines.
        for (int i = 0; i < Lines; ++i) {
            const QString lev = QStringLiteral("G%1").arg(i % 50, 2, 10, QChar(u'0'));
            const QString art = QStringLiteral("A%1").arg(i, 9, 10, QChar(u'0'));
            const QString text = QStringLiteral("%1 %2 %3").arg(kinds[i % 6]).arg(i % 7 + 3).arg(i % 997);
            const QString colour = QString::fromLatin1(colours[i % 6]);
            // With i below 200,000 the remainder never wraps, so prices run from 299.00 to 2298.99
            // and fit the ten-character column.
            const double sell = (i % 400000) / 100.0 + 299.0;
            const double buy = sell * 0.6;
            const QDate date = QDate(2026, 1, 1).addDays(i % 365);
            const int frame = 40 + i % 25, count = i % 5;
            // Texts are padded on the right and numbers on the left to the widths in Layout; the
            // date is ten characters by its format and needs no padding.
            QByteArray line = lev.toLatin1() + art.toLatin1().leftJustified(15, ' ') +
                              text.toLatin1().leftJustified(30, ' ') + colour.toLatin1().leftJustified(15, ' ') +
                              QString::number(sell, 'f', 2).replace(u'.', u',').toLatin1().rightJustified(10, ' ') +
                              QString::number(buy, 'f', 2).replace(u'.', u',').toLatin1().rightJustified(10, ' ') +
                              date.toString("dd-MM-yyyy").toLatin1() +
                              QByteArray::number(frame).rightJustified(3, ' ') +
                              QByteArray::number(count).rightJustified(4, ' ') + "\r\n";
            f.write(line);
            // Amounts are rounded to cents so that the bare statements write what the file says:
            // for i = 123, 300.23 * 0.6 = 180.138 becomes 180.14 in both. Sixty percent of a whole
            // number of cents never ends on half a cent, so the two ways of rounding agree.
            out.rows << QVariantList{lev, art, text, colour, std::round(sell * 100) / 100,
                                     std::round(buy * 100) / 100, date, frame, count};
        }
        return out;
    }();
    return c;
}

Database *engine(bool postgres)
{
    return benchEngine(postgres, QStringLiteral("bench_import"), [](Database &db) {
        TableDefs::add(catalogueDef());
        db.createTable(catalogueDef());
    });
}

// The same rows through one statement of the engine's C API sent per row, in one transaction;
// returns seconds.
double bare(Database &db, bool update)
{
    const TableDef def = catalogueDef();
    QStringList cols, marks, sets;
    for (const FieldDef &f : def.fields) {
        cols << Database::quoteIdentifier(f.name);
        marks << "?";
        sets << Database::quoteIdentifier(f.name) + " = ?";
    }
    // The UPDATE sets all nine columns, the key columns included, and finds its row by the key, so
    // it takes eleven parameters against nine for the INSERT.
    const QString sql = update ? QStringLiteral("UPDATE \"BENCHIMP\" SET %1 WHERE \"LevKey\" = ? AND \"ArtikelNr\" = ?")
                                     .arg(sets.join(", "))
                               : QStringLiteral("INSERT INTO \"BENCHIMP\" (%1) VALUES (%2)")
                                     .arg(cols.join(", "), marks.join(", "));
    return bareStatements(db, sql, catalogue().rows, [&](const QVariantList &row) {
        QVariantList values;
        for (int i = 0; i < row.size(); ++i)
            values << db.toDb(def.fields[i], row[i]);
        // The key values are bound a second time, after the nine SET values, for the two markers
        // in the WHERE clause.
        if (update)
            values << row[0] << row[1];
        return values;
    });
}

// Reads the whole file into the table and returns the seconds spent in DoTransfer() alone; opening
// the table and setting up the converter happen before the timer starts.
double import(Database &db, TDBcvtMode mode)
{
    Table table(db, "BENCHIMP");
    TAscii2DB c;
    c.setDestination(&table);
    c.setFixedWidth(true);
    c.setFieldList(Layout);
    c.setMode(mode);
    c.setMaxRecordErrors(100);
    // The date and decimal separators must match what catalogue() writes, as in 04-05-2026 and
    // 300,23.
    c.setDateSeparat(u'-');
    c.setDecimalSeparat(u',');
    c.setSeparator(u' ');
    c.setAsciiFile(catalogue().file);
    QElapsedTimer timer;
    timer.start();
    c.DoTransfer();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int written = c.counts().appended + c.counts().updated;
    // A transfer that ends without an error code but misses even one row also throws, so a rate is
    // never reported for a partial import.
    if (c.ErrorCode() != 0 || written != Lines)
        throw DatabaseError(QStringLiteral("import ended with %1 after %2 rows").arg(c.ErrorCode()).arg(written));
    return seconds;
}

void run(benchmark::State &state, bool postgres, bool update)
{
    Database *db = engineOrSkip(state, engine(postgres));
    if (!db)
        return;
    catalogue();
    double bareTime = 0, importTime = 0;
    for (auto _ : state) {
        db->exec("DELETE FROM \"BENCHIMP\"");
        if (update)
            bare(*db, false); // every key present
        // For an update the table is already full here, and it stays full for the import that
        // follows. For an append this run fills the empty table, so it has to be emptied again
        // before the import or every key would be a duplicate.
        bareTime += bare(*db, update);
        if (!update)
            db->exec("DELETE FROM \"BENCHIMP\"");
        const double t = import(*db, update ? TDBcvtMode::mAppendUpdate : TDBcvtMode::mAppend);
        importTime += t;
        // The benchmark's own time covers only the import; the bare time reaches the summary
        // through reportRates(). Both totals span the same iterations, so their ratio holds for
        // any iteration count.
        state.SetIterationTime(t);
    }
    reportRates(state, Lines, importTime, bareTime, "import_rows_per_s",
                std::string(postgres ? "PostgreSQL " : "SQLite ") + (update ? "mAppendUpdate" : "mAppend"));
}

} // namespace

// The two flags are postgres and update, in that order. UseManualTime() makes the library take the
// time handed to SetIterationTime() instead of the whole loop body, with its deletes and bare
// runs.
BENCHMARK_CAPTURE(run, SQLite_mAppend, false, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, SQLite_mAppendUpdate, false, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, PostgreSQL_mAppend, true, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, PostgreSQL_mAppendUpdate, true, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, {}, [] {
        printBenchRatios("import rate");
        closeBenchEngines();
    });
}
