// The two-wheeler catalogue import as the user runs it: a 100,000-line catalogue ticked in the
// import form and read by its component and pre-post hook into an empty 2WIELERS, against the same
// rows written by one prepared INSERT per row in one transaction. Run: build/bench/bench_bike_catalogue
// (PostgreSQL too when ROVENA_TEST_PG is set). The summary gives the form's rate as a ratio to the
// bare statements of the same run.
#include "BenchEngines.h"
#include "BenchMain.h"
#include "app/Modules.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"
#include "stock/InlzCtTw.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

// Sets the catalogue's length, the row count an import must reach to be accepted, and the number
// of rows the rates are worked out from.
constexpr int Lines = 100000;

// Anything but the closing message means the run did not read the whole catalogue.
class Quiet : public PromptHandler
{
public:
    // A later message overwrites an earlier one, so the text reported is the last that was not the
    // closing message.
    void message(Prompts::Kind, const QString &text) override
    {
        if (text != QLatin1String("Einde inlezen"))
            failure = text;
    }
    // Questions get no, cancel or an empty answer at once, so no dialog can hold up the timed
    // click.
    bool yesNo(const QString &) override { return false; }
    Prompts::Answer yesNoCancel(const QString &) override { return Prompts::Answer::Cancel; }
    bool okCancel(const QString &) override { return false; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString failure;
};

struct Shop {
    QTemporaryDir dir;
    QList<QVariantList> rows; // every line as the import writes it, in 2WIELERS's field order
};

// Built once, on the first call, and kept until the program exits, so both engines read the same
// files and the temporary folder outlives the data modules that main deletes.
Shop &shop()
{
    static Shop s = [] {
        Shop out;
        const QString folder = out.dir.filePath("catalogi/tweewielers");
        QDir().mkpath(folder);
        QDir().mkpath(out.dir.filePath("data"));
        IniFile(folder + "/bench.ini")
            .writeStrings({{"INITIALISATIE", "Catalogus", "Fiets"},
                           {"INITIALISATIE", "Omschryving", "Bench"},
                           {"INITIALISATIE", "Modeljaar", "2027"},
                           {"INITIALISATIE", "Merk", "Batavus"},
                           {"INITIALISATIE", "Leverancier", "Batavus"}});
        QFile layout(folder + "/bench.vld");
        layout.open(QIODevice::WriteOnly);
        // The widths add up to 94 characters. The lines of bench.txt must follow this order and
        // these widths exactly.
        layout.write("ArtikelNr,15\r\nLevKey,3\r\nType,25\r\nKleur,25\r\nInkoopprys,10\r\nVerkoopprys,10\r\n"
                     "Framehoogte,3\r\nWielmaat,3\r\n");
        QFile data(folder + "/bench.txt");
        data.open(QIODevice::WriteOnly);
        const char *colours[] = {"Zwart", "Wit", "Rood", "Blauw", "Groen", "Zilver"};
        const TableDef *def = TableDefs::find(QStringLiteral("2WIELERS"));
        for (int i = 0; i < Lines; ++i) {
            const QString nr = QStringLiteral("BT%1").arg(i, 9, 10, QChar(u'0'));
            const QString type = QStringLiteral("Stadsfiets %1 N%2").arg(i % 997).arg(i % 8 + 3);
            const QString colour = QString::fromLatin1(colours[i % 6]);
            const double sell = (i % 40000) / 100.0 + 299.0;
            // The purchase price is 60% of the selling price, rounded to whole cents: 422.45 * 60
            // = 25347, so 253.47.
            const double buy = std::round(sell * 60) / 100;
            const QString frame = QString::number(40 + i % 25);
            // Prices get a decimal comma and are right-aligned in 10 places. leftJustified pads
            // but does not cut, so a text longer than its column would shift the columns after it;
            // the longest type, such as "Stadsfiets 996 N10", takes 18 of 25.
            data.write((nr.leftJustified(15) + "BAT" + type.leftJustified(25) + colour.leftJustified(25) +
                        QString::number(buy, 'f', 2).replace(u'.', u',').rightJustified(10) +
                        QString::number(sell, 'f', 2).replace(u'.', u',').rightJustified(10) + frame.leftJustified(3) +
                        "28 \r\n")
                           .toLatin1());
            // Merk and LeverancierNr are 2 because module() inserts Batavus under that number in
            // both tables.
            const QMap<QString, QVariant> values = {
                {"ArtikelNr", nr}, {"LevKey", "BAT"}, {"GroepNr", 1}, {"SubGroepNr", 1}, {"Merk", 2},
                {"Type", type}, {"Framehoogte", frame}, {"Wielmaat", "28"}, {"Kleur", colour},
                {"Inkoopprys", buy}, {"Verkoopprys", sell}, {"Aantal", 0}, {"Minimum", 0},
                {"LeverancierNr", 2}, {"Btw", 1}, {"Artikelsoort", "Nieuw"}, {"VerkoopTeller1", 0},
                {"VerkoopTeller2", 0}, {"ModelJaar", 2027}};
            // Follows the definition's field order, since bare() binds by position. A field
            // without a value above still takes its place, as an invalid QVariant.
            QVariantList row;
            for (const FieldDef &f : def->fields)
                row << values.value(f.name);
            out.rows << row;
        }
        return out;
    }();
    return s;
}

// The shop's data module on the engine, with the brand and supplier of the catalogue.
TRovenaDataModule *module(bool postgres)
{
    // One module per engine, made on first use. A null entry is remembered too, for PostgreSQL
    // without ROVENA_TEST_PG.
    static std::map<bool, TRovenaDataModule *> modules;
    if (modules.count(postgres))
        return modules[postgres];
    ConnectionSettings s = ConnectionSettings::sqlite(shop().dir.filePath("data"));
    if (postgres) {
        const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
        if (pg.isEmpty())
            return modules[postgres] = nullptr;
        s = ConnectionSettings::postgres(pg);
        // The random suffix keeps this run's tables apart from other schemas on the server; main
        // drops the schema at the end.
        s.schema = QStringLiteral("bench_bike_catalogue_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    }
    auto *m = new TRovenaDataModule(std::make_unique<Database>(s));
    m->CreateMissingTables();
    m->RovenaDataBase->exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (2, 'Batavus')");
    m->RovenaDataBase->exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (2, 'Batavus', 'BAT')");
    return modules[postgres] = m;
}

// Gives the seconds for the transaction, the prepare, the value conversion, the inserts and the
// commit. The column list is built before the clock starts.
double bare(Database &db)
{
    const TableDef *def = TableDefs::find(QStringLiteral("2WIELERS"));
    QStringList cols, marks;
    for (const FieldDef &f : def->fields) {
        cols << Database::quoteIdentifier(f.name);
        marks << "?";
    }
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("INSERT INTO \"2WIELERS\" (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")));
    for (const QVariantList &row : shop().rows) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, db.toDb(def->fields[i], row[i]));
        if (!q.exec())
            throw DatabaseError(q.lastError().text());
    }
    // Releases the statement before the commit, so none is still active when the transaction ends.
    q.finish();
    tx.commit();
    return timer.nsecsElapsed() / 1e9;
}

// Times the click alone: building the form, ticking the catalogue and counting the rows fall
// outside it. The form works on the global RovenaDataModule, which run() must have set.
double import()
{
    TInlezenTweeWielerCatalogieForm form;
    form.TweewielCheckListBox->item(0)->setCheckState(Qt::Checked);
    Quiet quiet;
    PromptHandler *previous = Prompts::setHandler(&quiet);
    QElapsedTimer timer;
    timer.start();
    form.InlezenBitBtn->click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Put back before quiet goes out of scope, or Prompts would keep a pointer to a destroyed
    // handler.
    Prompts::setHandler(previous);
    const int rows = RovenaDataModule->RovenaDataBase->selectValue("SELECT COUNT(*) FROM \"2WIELERS\"").toInt();
    // A partial import would look fast, so a wrong count or an unexpected message throws instead
    // of yielding a time.
    if (!quiet.failure.isEmpty() || rows != Lines)
        throw DatabaseError(QStringLiteral("import: %1 rows; %2").arg(rows).arg(quiet.failure));
    return seconds;
}

void run(benchmark::State &state, bool postgres)
{
    // Makes the catalogue before the loop, so its cost is in neither time.
    shop();
    RovenaDataModule = module(postgres);
    if (!RovenaDataModule) {
        state.SkipWithError("no PostgreSQL server (ROVENA_TEST_PG)");
        return;
    }
    Database &db = *RovenaDataModule->RovenaDataBase;
    double bareTime = 0, importTime = 0;
    for (auto _ : state) {
        // Emptied before each side, so both fill an empty table and the count in import() covers
        // its own rows only.
        db.exec("DELETE FROM \"2WIELERS\"");
        bareTime += bare(db);
        db.exec("DELETE FROM \"2WIELERS\"");
        const double t = import();
        importTime += t;
        // Only the form's time becomes the benchmark's own; the bare time reaches the summary
        // through reportRates.
        state.SetIterationTime(t);
    }
    reportRates(state, Lines, importTime, bareTime, "import_rows_per_s",
                postgres ? "PostgreSQL catalogue form" : "SQLite catalogue form");
}

} // namespace

// The iteration count is fixed, because each one writes the full catalogue twice.
BENCHMARK_CAPTURE(run, SQLite, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, PostgreSQL, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must precede QApplication, which loads the platform plugin as it is constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    // Comes before the first shop(), which needs the definition of 2WIELERS for its field order.
    declareModules();
    // The path is switched before the alias is set, so the alias goes with the temporary folder's
    // settings. It names the same data folder as the SQLite connection in module().
    EngineSettings::setFilePathForTesting(shop().dir.filePath("engine.ini"));
    EngineSettings::Alias alias;
    alias.driver = QStringLiteral("SQLITE");
    alias.path = shop().dir.filePath("data");
    EngineSettings::setAlias(alias);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printBenchRatios("catalogue import rate");
    for (bool postgres : {false, true}) {
        // Returns the module the benchmarks used, or makes it now if a filter skipped that engine.
        RovenaDataModule = module(postgres);
        // The schema is dropped while its connection is still open; the SQLite tables go with the
        // temporary folder.
        if (RovenaDataModule && postgres)
            RovenaDataModule->RovenaDataBase->exec(
                QStringLiteral("DROP SCHEMA %1 CASCADE")
                    .arg(Database::quoteIdentifier(RovenaDataModule->RovenaDataBase->settings().schema)));
        delete RovenaDataModule;
    }
    RovenaDataModule = nullptr;
    return 0;
}
