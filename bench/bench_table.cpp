// Table layer against bare prepared SQL through the same driver, on a table of 1,000,000 rows
// (ROVENA_BENCH_ROWS to change it) with a composite key and a case-insensitive name index.
// Run: build/bench/bench_table (PostgreSQL too when ROVENA_TEST_PG is set).
//
// "Lookup" cases take the look-up dialog's own path through its table and model as the dialog
// sets them (window, index, narrowing), the values of the visible rows read through the model.
// "Dialog" cases type into a LookupDialog offscreen as a user types, key events, the search
// field and the grid included. How a view formats and paints the values is the same whatever the
// rows come from, and is left out. "Table" cases use a bare Table cursor. Each bare case reads the same
// visible rows in the same order with one prepared statement. Layer and bare runs alternate,
// REPETITIONS times; the summary gives the median of the repetitions.
#include "BenchCApi.h"
#include "BenchLookups.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace BenchLookups;

namespace
{

constexpr int Repetitions = 5;

// Row i is named <A-Z><a-z><a-z> i: "Kab 696" and every 17,576th row after it start with "Kab ".
const QString Typed = QStringLiteral("Kab 6");
// The fourth character of every name is a space, so this matches nothing, while its first three
// letters do match rows.
const QString NoMatch = QStringLiteral("Kabz");

// Both tables get the same layout. BENCH is only read once it is filled, and BENCHAPP takes the
// appends, so the row count that fill() checks stays as it was.
TableDef benchDef(const QString &name)
{
    TableDef def;
    def.name = name;
    def.fields = {FieldDef::text("LevKey", 3), FieldDef::text("ArtikelNr", 15), FieldDef::text("Naam", 30),
                  FieldDef::number("Prijs", "0.00")};
    def.primaryKey = {"LevKey", "ArtikelNr"};
    def.indexes = {{"NaamIdx", {"Naam"}, true, false}};
    return def;
}

struct Engine {
    std::unique_ptr<Database> db;
};

// The map is ordered by name, so PostgreSQL, when present, comes before SQLite in the list of
// engines that main registers.
std::map<QString, Engine> &engines()
{
    static std::map<QString, Engine> e;
    return e;
}

void fill(Database &db)
{
    TableDefs::add(benchDef("BENCH"));
    TableDefs::add(benchDef("BENCHAPP"));
    db.createTable(benchDef("BENCH"));
    db.createTable(benchDef("BENCHAPP"));
    // A PostgreSQL schema outlives the run, so a table that already has the right number of rows
    // is used again. Any other number, after a change of ROVENA_BENCH_ROWS for instance, empties
    // the table and fills it anew.
    if (db.selectValue("SELECT COUNT(*) FROM \"BENCH\"").toInt() == rows())
        return;
    std::fprintf(stderr, "filling %d rows...\n", rows());
    db.exec("DELETE FROM \"BENCH\"");
    if (db.isPostgres()) {
        // The series includes both ends, hence rows() - 1. Row 696 becomes L96, A0000696, "Kab
        // 696", 69.6. randomKey() builds its keys by the same rule, so a change here must be made
        // there and in the SQLite statement too. The values go in by position, in the field order
        // of benchDef.
        db.exec(
            QString(
                "INSERT INTO \"BENCH\" SELECT 'L' || lpad((i % 100)::text, 2, '0'), 'A' || lpad(i::text, 7, "
                "'0'), chr(65 + (i * 7) % 26) || chr(97 + (i / 26 * 3) % 26) || chr(97 + (i / 676) % 26) || "
                "' ' || i, (i % 1000) / 10.0 FROM generate_series(0, %1) i")
                .arg(rows() - 1));
        // Fresh statistics let the planner judge the indexes by the real size of the table instead
        // of by what it knew before the fill.
        db.exec("ANALYZE \"BENCH\"");
    } else {
        Transaction tx(db);
        // The recursion adds rows while i is below rows() - 1, so the last row is rows() - 1, as
        // on PostgreSQL, and both engines hold the same data.
        db.exec(
            QString(
                "INSERT INTO \"BENCH\" WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE "
                "i < %1) SELECT printf('L%02d', i % 100), printf('A%07d', i), char(65 + (i * 7) % 26) || "
                "char(97 + (i / 26 * 3) % 26) || char(97 + (i / 676) % 26) || ' ' || i, (i % 1000) / 10.0 "
                "FROM s")
                .arg(rows() - 1));
        tx.commit();
        db.exec("ANALYZE");
    }
}

// An engine that was not opened makes at() throw, where operator[] would quietly add an entry with
// a null database.
Database &dbOf(const QString &engine)
{
    return *engines().at(engine).db;
}

// The order matters: the bare cases read Naam as column 2, and the appends bind their four values
// in this order.
const QString Cols = "\"LevKey\", \"ArtikelNr\", \"Naam\", \"Prijs\"";

// ---- the look-up dialog ------------------------------------------------------------------

const QList<ModelColumn> LookupColumns = {
    {"LevKey", "Lev", {}}, {"ArtikelNr", "Artikel", {}}, {"Naam", "Naam", {}}, {"Prijs", "Prijs", {}}};

// The least a LookupDialog needs to run: there is no record behind it to receive a key, so taking
// and clearing one do nothing. The model is made public because the cases read the visible rows
// through it.
class BenchLookup : public LookupDialog
{
public:
    explicit BenchLookup(Table &table)
    {
        Settings settings;
        settings.searchEditName = QStringLiteral("BenchZoekveldEdit");
        settings.searchField = QStringLiteral("Naam");
        settings.keyField = QStringLiteral("LevKey");
        settings.columns = LookupColumns;
        settings.maxLength = 30;
        setUp(table, settings);
    }
    using LookupDialog::model;

protected:
    void takeKey(const QVariant &) override {}
    void clearKey() override {}
};

// The dialog works on the table it is given, so the table is declared first: it is built before
// the dialog and destroyed after it.
struct LookupUnderTest {
    Table table;
    BenchLookup dialog;
    int visible;
    explicit LookupUnderTest(Database &db) : table(db, "BENCH"), dialog(table)
    {
        dialog.show(); // offscreen
        // The grid gets its final size only when the show and layout events have been handled, and
        // the number of visible rows depends on that size.
        QApplication::processEvents();
        visible = visibleRows(*dialog.Grid);
    }
    QLineEdit *edit() const { return dialog.ZoekveldEdit; }
};

std::map<QString, int> &visibleByEngine()
{
    static std::map<QString, int> v;
    return v;
}

// The first call for an engine builds and shows a whole dialog to count its rows, and later calls
// read the stored number. Cases must therefore call this before their timed loop. It also makes
// the layer, bare and C API cases read the same number of rows.
int visibleFor(const QString &engine)
{
    auto &v = visibleByEngine();
    if (!v.count(engine))
        v[engine] = LookupUnderTest(dbOf(engine)).visible;
    return v[engine];
}

// The order the look-up narrows in: its index on the folded name, then the key.
QString bareNarrowSql(const Database &db, const QString &limit)
{
    const QString folded = Database::quoteIdentifier(foldedColumnName("Naam"));
    // The prefix is asked as a half-open range, lower bound included and upper bound not, which an
    // index on the folded name can walk in order. The limit then stops the walk after one screen.
    return QString(
               "SELECT %1 FROM \"BENCH\" WHERE %2 >= ? AND %2 < ? ORDER BY %2%3, \"LevKey\", \"ArtikelNr\" "
               "LIMIT %4")
        .arg(Cols, folded, db.isPostgres() ? QString(" NULLS FIRST") : QString(), limit);
}

// The typed text is folded in the same way as the column it is compared with, so "Kab 6" finds its
// rows whatever the case. The two positions follow the order of the question marks in
// bareNarrowSql.
void bindPrefix(QSqlQuery &q, const QString &typed)
{
    const QString prefix = DbValue::fold(typed);
    q.bindValue(0, prefix);
    q.bindValue(1, Database::prefixUpperBound(prefix));
}

// The look-up's table and model as LookupDialog::setUp sets them; narrow() as the dialog's.
struct LookupTable {
    // The model's initialiser opens the table through opened(), so the table has to be declared,
    // and thus constructed, before the model.
    Table table;
    TableModel model;
    LookupTable(Database &db, int visible) : table(db, "BENCH"), model(opened(table, visible), LookupColumns)
    {
    }
    static Table &opened(Table &t, int visible)
    {
        // The window and index are set before open(), so the first fetch already uses them. The
        // window is one row larger than the screen, whereas the bare statements are limited to the
        // screen itself.
        t.setWindowSize(visible + 1);
        t.setIndexName("NaamIdx");
        t.open();
        return t;
    }
    void narrow(const QString &text) { table.setPrefixFilter("Naam", text, true); }
};

QString firstScreenSql(const Database &db, int visible)
{
    const QString folded = Database::quoteIdentifier(foldedColumnName("Naam"));
    // PostgreSQL sorts nulls last by default and SQLite sorts them first. NULLS FIRST gives both
    // engines the same order.
    return QString("SELECT %1 FROM \"BENCH\" ORDER BY %2%3, \"LevKey\", \"ArtikelNr\" LIMIT %4")
        .arg(Cols, folded, db.isPostgres() ? QString(" NULLS FIRST") : QString())
        .arg(visible);
}
// ---- first screen: open the table and show the rows that fit ----------------------------
void lookupFirstScreen(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    const int visible = visibleFor(engine);
    for (auto _ : state) {
        // Table and model are made anew in each iteration, since opening them is part of what this
        // case measures. The bare counterpart prepares its statement once, before the loop.
        LookupTable lookup(db, visible);
        readScreen(lookup.model, visible);
    }
}
void bareFirstScreen(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    const QString folded = Database::quoteIdentifier(foldedColumnName("Naam"));
    QSqlQuery q = bare(db, firstScreenSql(db, visibleFor(engine)));
    for (auto _ : state) {
        q.exec();
        readBare(q);
    }
}

// ---- narrowing: one typed letter per iteration, "K" to "Kab 6" ---------------------------
void lookupNarrowing(benchmark::State &state, QString engine)
{
    const int visible = visibleFor(engine);
    LookupTable lookup(dbOf(engine), visible);
    int step = 0;
    for (auto _ : state) {
        // The steps give "K", "KA", "KAB", "KAB " and "KAB 6". The names are in mixed case, so the
        // match relies on folding.
        lookup.narrow(Typed.left(step + 1).toUpper());
        readScreen(lookup.model, visible);
        if (++step == Typed.size()) {
            // Going back to the unfiltered table is not something the user types here, so it is
            // left out of the time.
            state.PauseTiming();
            lookup.narrow({});
            step = 0;
            state.ResumeTiming();
        }
    }
}
void lookupNoMatch(benchmark::State &state, QString engine)
{
    const int visible = visibleFor(engine);
    LookupTable lookup(dbOf(engine), visible);
    for (auto _ : state) {
        lookup.narrow(NoMatch.toUpper());
        readScreen(lookup.model, visible);
        state.PauseTiming();
        // The filter goes back to "KAB" off the clock, so the next timed step again adds one
        // letter to a narrowed table.
        lookup.narrow(NoMatch.chopped(1).toUpper());
        state.ResumeTiming();
    }
}

void dialogNarrowing(benchmark::State &state, QString engine)
{
    LookupUnderTest lookup(dbOf(engine));
    QLineEdit *edit = lookup.edit();
    int step = 0;
    for (auto _ : state) {
        // The key event goes through the search field, so the time includes the dialog's own
        // handling of the typed letter and not just the query.
        QTest::keyClick(edit, Typed[step].toLatin1());
        readScreen(lookup.dialog.model(), lookup.visible);
        if (++step == Typed.size()) {
            state.PauseTiming();
            // Without this the next round would type on after "Kab 6" and search for "Kab 6K".
            edit->clear();
            step = 0;
            state.ResumeTiming();
        }
    }
}
void bareNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    QSqlQuery q = bare(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    int step = 0;
    for (auto _ : state) {
        bindPrefix(q, Typed.left(step + 1));
        q.exec();
        readBare(q);
        if (++step == Typed.size()) {
            // Only the counter is reset, but the pause and resume calls are the same as in the
            // layer's case, so their own cost falls on both sides of the comparison.
            state.PauseTiming();
            step = 0;
            state.ResumeTiming();
        }
    }
}

// ---- a letter that leaves nothing: "Kab" then "z" ----------------------------------------
void dialogNoMatch(benchmark::State &state, QString engine)
{
    LookupUnderTest lookup(dbOf(engine));
    QLineEdit *edit = lookup.edit();
    // The field starts at "Kab" before timing, so that the first measured key is the "z".
    edit->setText(NoMatch.chopped(1));
    for (auto _ : state) {
        QTest::keyClick(edit, NoMatch.back().toLatin1());
        readScreen(lookup.dialog.model(), lookup.visible);
        state.PauseTiming();
        // Backspace takes the "z" away untimed. Otherwise the next key would make "Kabzz", a step
        // from one empty result to another.
        QTest::keyClick(edit, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
void bareNoMatch(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    QSqlQuery q = bare(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    for (auto _ : state) {
        bindPrefix(q, NoMatch);
        q.exec();
        readBare(q);
        // Nothing needs undoing here. The empty pause matches the one in the layer's cases, so
        // that its overhead does not count against them alone.
        state.PauseTiming();
        state.ResumeTiming();
    }
}

// ---- a bare Table narrowed on the name index ----------------------------------------------
void tableNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    const int visible = visibleFor(engine);
    Table t(db, "BENCH");
    t.setWindowSize(visible + 1);
    t.setIndexName("NaamIdx");
    t.open();
    int step = 0;
    for (auto _ : state) {
        // The remainder makes the prefixes go round: step 7 gives length 3, "Kab". After "Kab 6"
        // the filter jumps straight back to "K", and that step is timed too, as in the bare case.
        t.setPrefixFilter("Naam", Typed.left(step % Typed.size() + 1), true);
        ++step;
        // The end of the table has to be checked because a narrow prefix can leave less than a
        // screen: among 1,000,000 rows "Kab 6" matches six, row 696 and five between 615856 and
        // 686160.
        for (int i = 0; i < visible && !t.eof(); ++i, t.next())
            benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareTableNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    QSqlQuery q = bare(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    int step = 0;
    for (auto _ : state) {
        bindPrefix(q, Typed.left(step % Typed.size() + 1));
        ++step;
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(2).toString());
        // finish() releases the result, so the statement holds no open cursor when it is bound and
        // run again.
        q.finish();
    }
}

// ---- locate by key -----------------------------------------------------------------------
QPair<QString, QString> randomKey()
{
    // bounded() leaves out its upper end, so the row number is always one that fill() made. Row
    // 696 gives L96 and A0000696.
    const int i = QRandomGenerator::global()->bounded(rows());
    return {QString("L%1").arg(i % 100, 2, 10, QChar('0')), QString("A%1").arg(i, 7, 10, QChar('0'))};
}
void tableLocate(benchmark::State &state, QString engine)
{
    Table t(dbOf(engine), "BENCH");
    t.open();
    for (auto _ : state) {
        // The key is drawn within the timed loop here and in the bare and C API cases, so its cost
        // weighs equally on all three.
        const auto [lev, art] = randomKey();
        if (!t.locate({"LevKey", "ArtikelNr"}, {lev, art}))
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareLocate(benchmark::State &state, QString engine)
{
    QSqlQuery q =
        bare(dbOf(engine), "SELECT " + Cols + " FROM \"BENCH\" WHERE \"LevKey\" = ? AND \"ArtikelNr\" = ?");
    for (auto _ : state) {
        const auto [lev, art] = randomKey();
        q.bindValue(0, lev);
        q.bindValue(1, art);
        q.exec();
        if (!q.next())
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- Next through 10,000 rows -------------------------------------------------------------
void tableNext(benchmark::State &state, QString engine)
{
    Table t(dbOf(engine), "BENCH");
    t.open();
    for (auto _ : state) {
        // Only the first part of the key is given, so the walk starts at the first article of L50.
        // With 1,000,000 rows each LevKey has exactly 10,000 articles, and the walk covers L50
        // from A0000050 to A0999950.
        t.findNearest({"L50"});
        for (int i = 0; i < 10000; ++i, t.next())
            benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareNext(benchmark::State &state, QString engine)
{
    // The range and limit describe the walk of tableNext: from the first L50 row onward in key
    // order, 10,000 rows.
    QSqlQuery q =
        bare(dbOf(engine),
             "SELECT " + Cols +
                 " FROM \"BENCH\" WHERE \"LevKey\" >= ? ORDER BY \"LevKey\", \"ArtikelNr\" LIMIT 10000");
    for (auto _ : state) {
        q.bindValue(0, "L50");
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- 100,000 appends in one transaction ---------------------------------------------------
constexpr int Appends = 100000;
// Every iteration appends the same keys, so the table must be empty before the next one or the
// primary key would refuse them. SQLite has no TRUNCATE statement, hence the DELETE.
void emptyAppendTable(Database &db)
{
    db.exec(db.isPostgres() ? "TRUNCATE \"BENCHAPP\"" : "DELETE FROM \"BENCHAPP\"");
}
void tableAppend(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    Table t(db, "BENCHAPP");
    t.open();
    for (auto _ : state) {
        // Starting and committing the transaction are both inside the timed part, so the figure
        // includes writing the rows for good. Row 123 becomes L23, A0000123, "Naam 123", 12.3.
        Transaction tx(db);
        for (int i = 0; i < Appends; ++i) {
            t.append();
            t.field("LevKey").setValue(QString("L%1").arg(i % 100, 2, 10, QChar('0')));
            t.field("ArtikelNr").setValue(QString("A%1").arg(i, 7, 10, QChar('0')));
            t.field("Naam").setValue(QString("Naam %1").arg(i));
            t.field("Prijs").setValue(i / 10.0);
            t.post();
        }
        tx.commit();
        state.PauseTiming();
        emptyAppendTable(db);
        state.ResumeTiming();
    }
    // This reports rows per second instead of only the time of a whole batch.
    state.SetItemsProcessed(state.iterations() * Appends);
}
void bareAppend(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    for (auto _ : state) {
        Transaction tx(db);
        // The statement is prepared inside the loop, but once for 100,000 rows, so its share of
        // the time is small.
        QSqlQuery q = bare(db, "INSERT INTO \"BENCHAPP\" (" + Cols + ") VALUES (?, ?, ?, ?)");
        for (int i = 0; i < Appends; ++i) {
            q.bindValue(0, QString("L%1").arg(i % 100, 2, 10, QChar('0')));
            q.bindValue(1, QString("A%1").arg(i, 7, 10, QChar('0')));
            q.bindValue(2, QString("Naam %1").arg(i));
            q.bindValue(3, i / 10.0);
            q.exec();
        }
        // The statement is released before the commit, so it is no longer active when the
        // transaction ends and the table is emptied.
        q.finish();
        tx.commit();
        state.PauseTiming();
        emptyAppendTable(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Appends);
}

// ---- the same statements through the engine's C API ---------------------------------------
QVariantList prefixParams(const QString &typed)
{
    const QString prefix = DbValue::fold(typed);
    return {prefix, Database::prefixUpperBound(prefix)};
}
void capiFirstScreen(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    // Prepared once, before the loop, so that the iterations measure running the statement and
    // reading its rows, as in the bare case.
    CApiStatement st(db, firstScreenSql(db, visibleFor(engine)));
    for (auto _ : state)
        st.run();
}
void capiNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    CApiStatement st(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    int step = 0;
    for (auto _ : state) {
        st.run(prefixParams(Typed.left(step + 1)));
        if (++step == Typed.size())
            step = 0;
    }
}
void capiNoMatch(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    CApiStatement st(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    for (auto _ : state)
        st.run(prefixParams(NoMatch));
}
void capiTableNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    CApiStatement st(db, bareNarrowSql(db, QString::number(visibleFor(engine))));
    int step = 0;
    for (auto _ : state) {
        st.run(prefixParams(Typed.left(step % Typed.size() + 1)), 2);
        ++step;
    }
}
void capiLocate(benchmark::State &state, QString engine)
{
    CApiStatement st(dbOf(engine), "SELECT " + Cols + " FROM \"BENCH\" WHERE \"LevKey\" = ? AND \"ArtikelNr\" = ?");
    for (auto _ : state) {
        const auto [lev, art] = randomKey();
        // The two fields together are the primary key, so one row is the only good answer.
        if (st.run({lev, art}, 2) != 1)
            state.SkipWithError("not found");
    }
}
void capiNext(benchmark::State &state, QString engine)
{
    CApiStatement st(dbOf(engine), "SELECT " + Cols +
                                       " FROM \"BENCH\" WHERE \"LevKey\" >= ? ORDER BY \"LevKey\", \"ArtikelNr\" LIMIT 10000");
    for (auto _ : state)
        st.run({"L50"}, 2);
}
void capiAppend(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    for (auto _ : state) {
        {
            Transaction tx(db);
            CApiStatement st(db, "INSERT INTO \"BENCHAPP\" (" + Cols + ") VALUES (?, ?, ?, ?)");
            for (int i = 0; i < Appends; ++i)
                st.run({QString("L%1").arg(i % 100, 2, 10, QChar('0')), QString("A%1").arg(i, 7, 10, QChar('0')),
                        QString("Naam %1").arg(i), i / 10.0});
            tx.commit();
        }
        state.PauseTiming();
        emptyAppendTable(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Appends);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is being constructed, so the default has to be in
    // the environment before that. A platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    QTemporaryDir dir;
    engines()["SQLite"] = Engine{std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()))};
    fill(dbOf("SQLite"));
    if (!qEnvironmentVariableIsEmpty("ROVENA_TEST_PG")) {
        ConnectionSettings s = ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_TEST_PG"));
        // A schema of its own keeps the benchmark's tables apart from others in the same database.
        s.schema = "bench";
        engines()["PostgreSQL"] = Engine{std::make_unique<Database>(s)};
        fill(dbOf("PostgreSQL"));
    }
    // Each entry is a layer case with its bare and C API counterparts, which must read the same
    // rows for the ratio to mean anything. The Dialog entries share the counterparts of the Lookup
    // entries, because typing in the dialog comes down to the same narrowing statement.
    const std::vector<Pair> pairs = {{"Lookup/FirstScreen", lookupFirstScreen, bareFirstScreen, capiFirstScreen},
                                     {"Lookup/NarrowPerLetter", lookupNarrowing, bareNarrowing, capiNarrowing},
                                     {"Lookup/NoMatchLetter", lookupNoMatch, bareNoMatch, capiNoMatch},
                                     {"Dialog/NarrowPerLetter", dialogNarrowing, bareNarrowing, capiNarrowing},
                                     {"Dialog/NoMatchLetter", dialogNoMatch, bareNoMatch, capiNoMatch},
                                     {"Table/NarrowPerLetter", tableNarrowing, bareTableNarrowing, capiTableNarrowing},
                                     {"Table/LocateByKey", tableLocate, bareLocate, capiLocate},
                                     {"Table/Next10000", tableNext, bareNext, capiNext},
                                     {"Table/Append100000", tableAppend, bareAppend, capiAppend}};
    std::vector<QString> engineNames;
    for (const auto &[engine, e] : engines())
        engineNames.push_back(engine);
    registerPairs(engineNames, pairs, Repetitions, [](const Pair &p, benchmark::internal::Benchmark *bm) {
        // One iteration already appends 100,000 rows, enough to measure. The other cases are short
        // and repeat until they have run for at least 0.2 s.
        if (p.name == "Table/Append100000")
            bm->Iterations(1);
        else
            bm->MinTime(0.2);
    });
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The number of visible rows comes from the first engine in the map. It is 0 when no case that
    // was run asked for it, for example with a filter that leaves only Table/LocateByKey.
    std::printf("\nmedians of %d interleaved repetitions, %d rows, %d visible rows\n", Repetitions, rows(),
                visibleByEngine().empty() ? 0 : visibleByEngine().begin()->second);
    printSummary(reporter, engineNames, pairs);
    benchmark::Shutdown();
    // The limits are checked before verdict() is asked, since its result becomes the exit code of
    // the program.
    reporter.checkLimits();
    return BenchLimits::verdict();
}
