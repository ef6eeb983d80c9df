// The article and catalogue look-ups and the catalogue form on 1,000,000 catalogue rows and
// 1,000,000 parts articles (ROVENA_BENCH_ROWS to change it), with the program's own table
// definitions and dialogs. Run: build/bench/bench_parts (PostgreSQL too when ROVENA_TEST_PG is set).
//
// Description dialogs: one typed letter per iteration, "K" to "Kab 6", as key events into the
// dialog's search field, the visible rows read through its model. Barcode dialogs: the narrowing an
// Enter applies, one digit longer per iteration, through the dialog's own cursor and model. Each is
// paired with one prepared statement that reads the same rows in the same order. The word search
// and the opening of the catalogue form are timed alone (the word search is a scan by nature), and so
// are the opening and the typed letters of the form that copies catalogue rows to stock.
#include "BenchLookups.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "shell/ZomDatM.h"
#include "stock/CatVoor.h"
#include "stock/OndCat.h"
#include "stock/StockModule.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"
#include "stock/ZknCatBC.h"
#include "stock/ZknCatOm.h"
#include "stock/ZknCatTk.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <memory>

using namespace BenchLookups;

namespace
{

constexpr int Repetitions = 3;
constexpr int TillSubgroup = 9;

// Row i is described <A-Z><a-z><a-z> i: "Kab 696" and every 17,576th row after it start with "Kab ".
const QString Typed = QStringLiteral("Kab 6");
// Barcodes are 87 followed by eleven digits spread over the rows; this prefix grows digit by digit.
const QString Scanned = QStringLiteral("8700004");

std::map<QString, std::unique_ptr<Database>> &engines()
{
    static std::map<QString, std::unique_ptr<Database>> e;
    return e;
}
Database &dbOf(const QString &engine)
{
    return *engines().at(engine);
}

// Description, barcode and supplier of row i in SQL, for both files.
QString rowExpressions(bool postgres)
{
    if (postgres)
        return "chr(65 + (i * 7) % 26) || chr(97 + (i / 26 * 3) % 26) || chr(97 + (i / 676) % 26) || ' ' || "
               "i, "
               "'87' || lpad(((i::bigint * 7919) % 100000000000)::text, 11, '0'), "
               "(ARRAY['JUN','KRU','SHI','HUL'])[i % 4 + 1]";
    return "char(65 + (i * 7) % 26) || char(97 + (i / 26 * 3) % 26) || char(97 + (i / 676) % 26) || ' ' || "
           "i, "
           "'87' || printf('%011d', (i * 7919) % 100000000000), "
           "CASE i % 4 WHEN 0 THEN 'JUN' WHEN 1 THEN 'KRU' WHEN 2 THEN 'SHI' ELSE 'HUL' END";
}

void fill(Database &db)
{
    for (const char *table : {"Catalogi", "ARTIKEL"})
        db.createTable(QString::fromLatin1(table));
    if (db.selectValue("SELECT COUNT(*) FROM \"ARTIKEL\"").toInt() == rows())
        return;
    std::fprintf(stderr, "filling %d catalogue rows and %d articles...\n", rows(), rows());
    const QString series =
        db.isPostgres() ? QString("FROM generate_series(0, %1) i").arg(rows() - 1) : QString("FROM s");
    const QString with =
        db.isPostgres()
            ? QString()
            : QString("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ")
                  .arg(rows() - 1);
    const QString code = db.isPostgres() ? "'C' || lpad(i::text, 7, '0')" : "printf('C%07d', i)";
    Transaction tx(db);
    db.exec("DELETE FROM \"Catalogi\"");
    db.exec("DELETE FROM \"ARTIKEL\"");
    db.exec(
        QString(
            "INSERT INTO \"Catalogi\" (\"Code\", \"Omschrijving\", \"Barcode\", \"LevKey\", \"InkoopPrijs\", "
            "\"VerkoopPrijs\", \"Marge\", \"Gemuteerd\") %1SELECT %2, %3, (i % 1000) / 10.0, (i % 2000) / "
            "10.0, "
            "0, 'N' %4")
            .arg(with, code, rowExpressions(db.isPostgres()), series));
    db.exec(
        QString("INSERT INTO \"ARTIKEL\" (\"Code\", \"Omschryving\", \"Barcode\", \"LevKey\", \"SubGroep\", "
                "\"Voorraad\", \"VoorraadMuteren\", \"VerkPrys\") %1SELECT %2, %3, 7 + i % 7, i % 11 - 2, 1, "
                "(i % 2000) / 10.0 %4")
            .arg(with, code, rowExpressions(db.isPostgres()), series));
    tx.commit();
    db.exec(db.isPostgres() ? "ANALYZE" : "ANALYZE");
}

template <class Dialog> struct Shown {
    Dialog dialog;
    int visible;
    explicit Shown(Database &db, std::optional<int> subgroup = std::nullopt) : dialog(db)
    {
        if constexpr (requires { dialog.TillSubgroup; })
            dialog.TillSubgroup = subgroup;
        dialog.show(); // offscreen
        QApplication::processEvents();
        visible = visibleRows(*dialog.Grid);
    }
};

// What each file's description and barcode narrowing reads: the same columns, order and limit.
// The columns are those the dialog shows.
struct FileSql {
    const char *table, *description, *columns, *barcodeColumns;
};
const FileSql CatalogueSql{"Catalogi", "Omschrijving",
                           "\"LevKey\", \"Code\", \"Omschrijving\", \"VerkoopPrijs\"",
                           "\"LevKey\", \"Code\", \"Barcode\", \"Omschrijving\", \"VerkoopPrijs\""};
const FileSql ArticleSql{"ARTIKEL", "Omschryving",
                         "\"LevKey\", \"Code\", \"Omschryving\", \"Voorraad\", \"VerkPrys\"",
                         "\"LevKey\", \"Code\", \"Barcode\", \"Omschryving\", \"Voorraad\", \"VerkPrys\""};

QString bareSql(const Database &db, const FileSql &file, const QString &field, bool subgroup, int visible)
{
    const QString folded = Database::quoteIdentifier(foldedColumnName(field));
    return QString("SELECT %1 FROM \"%2\" WHERE %3%4 >= ? AND %4 < ? ORDER BY %4%5, \"Code\", \"LevKey\" "
                   "LIMIT %6")
        .arg(field == "Barcode" ? file.barcodeColumns : file.columns, file.table,
             subgroup ? "\"SubGroep\" = ? AND " : "", folded, db.isPostgres() ? " NULLS FIRST" : "")
        .arg(visible + 1);
}

void bindPrefix(QSqlQuery &q, const QString &typed, int first = 0)
{
    const QString prefix = DbValue::fold(typed);
    q.bindValue(first, prefix);
    q.bindValue(first + 1, Database::prefixUpperBound(prefix));
}

// ---- description dialogs: one typed letter per iteration ----------------------------------
void typeLetters(benchmark::State &state, QLineEdit *edit, const QAbstractItemModel &model, int visible)
{
    int step = 0;
    for (auto _ : state) {
        QTest::keyClick(edit, Typed[step].toLatin1());
        readScreen(model, visible);
        if (++step == Typed.size()) {
            state.PauseTiming();
            edit->clear();
            step = 0;
            state.ResumeTiming();
        }
    }
}
template <class Dialog>
void typing(benchmark::State &state, const QString &engine, std::optional<int> subgroup)
{
    Shown<Dialog> shown(dbOf(engine), subgroup);
    typeLetters(state, shown.dialog.OmschrijvingZoekveldEdit, *shown.dialog.Grid->model(), shown.visible);
}
void bareTyping(benchmark::State &state, const QString &engine, const FileSql &file, bool subgroup,
                int visible)
{
    Database &db = dbOf(engine);
    QSqlQuery q = bare(db, bareSql(db, file, file.description, subgroup, visible));
    int step = 0;
    for (auto _ : state) {
        if (subgroup)
            q.bindValue(0, TillSubgroup);
        bindPrefix(q, Typed.left(step + 1), subgroup ? 1 : 0);
        q.exec();
        readBare(q);
        if (++step == Typed.size())
            step = 0;
    }
}

template <class Dialog> int visibleOf(const QString &engine)
{
    static std::map<QString, int> v;
    if (!v.count(engine))
        v[engine] = Shown<Dialog>(dbOf(engine)).visible;
    return v[engine];
}

void catalogueTyping(benchmark::State &s, QString e)
{
    typing<TZoekenOmschrijvingCatalogiForm>(s, e, std::nullopt);
}
void catalogueTypingBare(benchmark::State &s, QString e)
{
    bareTyping(s, e, CatalogueSql, false, visibleOf<TZoekenOmschrijvingCatalogiForm>(e));
}
void articleTyping(benchmark::State &s, QString e)
{
    typing<TZoekenOmschrijvingArtikelenForm>(s, e, std::nullopt);
}
void articleTypingBare(benchmark::State &s, QString e)
{
    bareTyping(s, e, ArticleSql, false, visibleOf<TZoekenOmschrijvingArtikelenForm>(e));
}
void tillTyping(benchmark::State &s, QString e)
{
    typing<TZoekenOmschrijvingArtikelenForm>(s, e, TillSubgroup);
}
void tillTypingBare(benchmark::State &s, QString e)
{
    bareTyping(s, e, ArticleSql, true, visibleOf<TZoekenOmschrijvingArtikelenForm>(e));
}

// ---- barcode dialogs: the narrowing of an Enter, one digit longer per iteration -------------
template <class Dialog> void scanning(benchmark::State &state, const QString &engine)
{
    Shown<Dialog> shown(dbOf(engine));
    int step = 0;
    for (auto _ : state) {
        shown.dialog.ZoekTable->setPrefixFilter(QStringLiteral("Barcode"), Scanned.left(step + 1));
        readScreen(*shown.dialog.Grid->model(), shown.visible);
        if (++step == Scanned.size())
            step = 0;
    }
}
void bareScanning(benchmark::State &state, const QString &engine, const FileSql &file, int visible)
{
    Database &db = dbOf(engine);
    QSqlQuery q = bare(db, bareSql(db, file, "Barcode", false, visible));
    int step = 0;
    for (auto _ : state) {
        bindPrefix(q, Scanned.left(step + 1));
        q.exec();
        readBare(q);
        if (++step == Scanned.size())
            step = 0;
    }
}
void catalogueScanning(benchmark::State &s, QString e)
{
    scanning<TZoekenBarcodeCatalogiForm>(s, e);
}
void catalogueScanningBare(benchmark::State &s, QString e)
{
    bareScanning(s, e, CatalogueSql, visibleOf<TZoekenBarcodeCatalogiForm>(e));
}
void articleScanning(benchmark::State &s, QString e)
{
    scanning<TZoekenBarcodeArtikelenForm>(s, e);
}
void articleScanningBare(benchmark::State &s, QString e)
{
    bareScanning(s, e, ArticleSql, visibleOf<TZoekenBarcodeArtikelenForm>(e));
}

// ---- the word search (a scan) and the catalogue form ---------------------------------------
template <class Dialog> void wordSearch(benchmark::State &state, const QString &engine, const QString &words)
{
    Shown<Dialog> shown(dbOf(engine));
    shown.dialog.OmschrijvingZoekveldEdit->setText(words);
    for (auto _ : state) {
        shown.dialog.StartBitBtnClick();
        readScreen(*shown.dialog.Grid->model(), shown.visible);
    }
}
// Words that most rows hold: the first screen fills at once.
void articleWordsCommon(benchmark::State &s, QString e)
{
    wordSearch<TZoekenTekstArtikelenForm>(s, e, "a 1");
}
// Words that few rows hold: the scan runs through the whole file.
void articleWordsRare(benchmark::State &s, QString e)
{
    wordSearch<TZoekenTekstArtikelenForm>(s, e, "kab 69");
}
void catalogueWordsRare(benchmark::State &s, QString e)
{
    wordSearch<TZoekenTekstCatalogiForm>(s, e, "kab 69");
}

void catalogueFormOpens(benchmark::State &state, QString engine)
{
    Database &db = dbOf(engine);
    for (auto _ : state) {
        auto form = std::make_unique<TOnderhoudCatalogiForm>(db);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

// ---- the copy to stock: its form on the whole catalogue ------------------------------------
// The group boxes read the parts groups, the copy the suppliers: empty tables here.
Database &copyFormDb(const QString &engine)
{
    Database &db = dbOf(engine);
    for (const char *table : {"GROEP", "SUBGROEP", "LEVERAN"})
        db.createTable(QString::fromLatin1(table));
    return db;
}
void copyFormOpens(benchmark::State &state, QString engine)
{
    Database &db = copyFormDb(engine);
    for (auto _ : state) {
        auto form = std::make_unique<TCatalogiNaarVoorraadForm>(db);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}
void copyFormTyping(benchmark::State &state, QString engine)
{
    TCatalogiNaarVoorraadForm form(copyFormDb(engine));
    form.show();
    QApplication::processEvents();
    typeLetters(state, form.OmschrijvingZoekveldEdit, *form.CatalogiDBGrid->model(),
                visibleRows(*form.CatalogiDBGrid));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    MasterDataModule::declare();
    StockModule::declare();
    QTemporaryDir dir;
    engines()["SQLite"] = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
    fill(dbOf("SQLite"));
    if (!qEnvironmentVariableIsEmpty("ROVENA_TEST_PG")) {
        ConnectionSettings s = ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_TEST_PG"));
        s.schema = "bench_parts";
        engines()["PostgreSQL"] = std::make_unique<Database>(s);
        fill(dbOf("PostgreSQL"));
    }
    // The word dialogs read and write their setting in the data folder of the shared data module.
    RovenaDataModule =
        new TRovenaDataModule(std::make_unique<Database>(ConnectionSettings::sqlite(dir.path())));
    const std::vector<Pair> pairs = {{"Catalogue/DescriptionPerLetter", catalogueTyping, catalogueTypingBare},
                                     {"Article/DescriptionPerLetter", articleTyping, articleTypingBare},
                                     {"Till/SubgroupDescriptionPerLetter", tillTyping, tillTypingBare},
                                     {"Catalogue/BarcodePerDigit", catalogueScanning, catalogueScanningBare},
                                     {"Article/BarcodePerDigit", articleScanning, articleScanningBare},
                                     {"Article/WordSearchCommon", articleWordsCommon, nullptr},
                                     {"Article/WordSearchRare", articleWordsRare, nullptr},
                                     {"Catalogue/WordSearchRare", catalogueWordsRare, nullptr},
                                     {"Catalogue/FormOpens", catalogueFormOpens, nullptr},
                                     {"CatalogueToStock/FormOpens", copyFormOpens, nullptr},
                                     {"CatalogueToStock/DescriptionPerLetter", copyFormTyping, nullptr}};
    std::vector<QString> engineNames;
    for (const auto &[engine, db] : engines())
        engineNames.push_back(engine);
    registerPairs(engineNames, pairs, Repetitions, [](const Pair &p, benchmark::internal::Benchmark *bm) {
        if (p.name.find("WordSearchRare") != std::string::npos)
            bm->Iterations(3);
        else
            bm->MinTime(0.2);
    });
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians of %d interleaved repetitions, %d rows per file\n", Repetitions, rows());
    printSummary(reporter, engineNames, pairs);
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    benchmark::Shutdown();
    reporter.checkLimits();
    return BenchLimits::verdict();
}
