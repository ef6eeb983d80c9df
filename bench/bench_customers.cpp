// The customer look-ups on a customer file of 1,000,000 customers with Dutch names, places,
// telephone numbers, postcodes and barcodes (ROVENA_BENCH_ROWS to change it), against the bare
// indexed statement that fetches the same rows in the same order through the same driver.
// Run: build/bench/bench_customers (PostgreSQL too when ROVENA_TEST_PG is set).
//
// Each iteration types one letter into the dialog offscreen, as a user types (key event, search
// field, narrowing, grid), until its first 30 rows are ready; the bare case runs its prepared
// statement for the same text with LIMIT 30. Dialog and bare runs alternate, REPETITIONS times;
// the summary gives the median per letter.
#include "masterdata/MasterDataModule.h"
#include "masterdata/ZknKlanB.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlant.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/TableDef.h"
#include "platform/ui/DataGrid.h"

#include "BenchLookups.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using BenchLookups::rows;

namespace
{

constexpr int Repetitions = 5;
constexpr int Ready = 30; // the rows that must be ready after each letter

const QStringList Surnames = {
    "de Jong", "Jansen", "de Vries", "van den Berg", "van Dijk", "Bakker", "Janssen", "Visser", "Smit",
    "Meijer", "de Boer", "Mulder", "de Groot", "Bos", "Vos", "Peters", "Hendriks", "van Leeuwen", "Dekker",
    "Brouwer", "de Wit", "Dijkstra", "Smits", "de Graaf", "van der Meer", "van der Linden", "Kok", "Jacobs",
    "de Haan", "Vermeulen", "van den Heuvel", "van der Veen", "van den Broek", "de Bruijn", "de Bruin",
    "van der Heijden", "Schouten", "van Beek", "Willems", "van Vliet", "van de Ven", "Hoekstra", "Maas",
    "Verhoeven", "Koster", "van Dam", "van der Wal", "Prins", "Blom", "Huisman", "Peeters", "de Jonge",
    "Kuipers", "van Veen", "Post", "Kuiper", "Veenstra", "Kramer", "van den Brink", "Scholten", "van Wijk",
    "Postma", "Martens", "Vink", "de Ruiter", "Timmermans", "Groen", "Gerritsen", "Jonker", "van Loon",
    "Boer", "van der Velde", "Willemsen", "Smeets", "de Lange", "de Vos", "Bosch", "van Dongen", "Schipper",
    "de Koning", "van der Laan", "Koning", "van der Velden", "Driessen", "van Doorn", "Hermans", "Evers",
    "van den Bosch", "van der Meulen", "Hofman", "Bosman", "Wolters", "Sijbesma", "Jansma", "Zijlstra",
    "Wouters", "Claassen", "Lammers", "Aalbers", "IJzerman", "Oosterhuis", "Uittenbogaard", "Quist",
    "Rijpkema", "Elzinga", "Faber", "Nijland", "Ypma", "Zwart", "Terpstra", "Graafsma", "Leenders"};
const QList<QPair<int, QString>> Places = {
    {1011, "Amsterdam"}, {1181, "Amstelveen"}, {1315, "Almere"},    {1811, "Alkmaar"},  {2011, "Haarlem"},
    {2311, "Leiden"},    {2511, "Den Haag"},   {2611, "Delft"},     {2801, "Gouda"},    {3011, "Rotterdam"},
    {3311, "Dordrecht"}, {3511, "Utrecht"},    {3811, "Amersfoort"}, {4811, "Breda"},   {5011, "Tilburg"},
    {5211, "'s-Hertogenbosch"}, {5611, "Eindhoven"}, {5911, "Venlo"}, {6211, "Maastricht"}, {6511, "Nijmegen"},
    {6811, "Arnhem"},    {6951, "Dieren"},     {7311, "Apeldoorn"}, {7411, "Deventer"}, {7511, "Enschede"},
    {8011, "Zwolle"},    {8911, "Leeuwarden"}, {9401, "Assen"},     {9711, "Groningen"}, {9751, "Haren"},
    {1621, "Hoorn"},     {3911, "Rhenen"},     {4331, "Middelburg"}, {7001, "Doetinchem"}, {8441, "Heerenveen"},
    {9501, "Stadskanaal"}, {1431, "Aalsmeer"}, {2201, "Noordwijk"}, {4701, "Roosendaal"}, {6041, "Roermond"}};
const QStringList FirstNames = {"J.", "P.", "A.", "M.", "K.", "H.", "L.", "E.", "R.", "S.", "T.", "W.",
                                "G.", "F.", "D.", "N.", "B.", "C.", "I.", "Y."};

std::map<QString, std::unique_ptr<Database>> &engines()
{
    static std::map<QString, std::unique_ptr<Database>> e;
    return e;
}

void fillList(Database &db, const QString &table, const QStringList &values)
{
    db.exec(QStringLiteral("CREATE TABLE %1 (i INTEGER PRIMARY KEY, v TEXT, pc INTEGER)").arg(table));
    for (int i = 0; i < values.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO %1 (i, v, pc) VALUES (?, ?, 0)").arg(table), {i, values[i]});
}

void fill(Database &db)
{
    db.createTable(QStringLiteral("KLANT"));
    if (db.selectValue("SELECT COUNT(*) FROM \"KLANT\"").toInt() == rows())
        return;
    std::fprintf(stderr, "filling %d customers...\n", rows());
    db.exec("DELETE FROM \"KLANT\"");
    for (const char *t : {"bench_surnames", "bench_first", "bench_places"})
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(t)));
    fillList(db, "bench_surnames", Surnames);
    fillList(db, "bench_first", FirstNames);
    db.exec("CREATE TABLE bench_places (i INTEGER PRIMARY KEY, v TEXT, pc INTEGER)");
    for (int i = 0; i < Places.size(); ++i)
        db.exec("INSERT INTO bench_places (i, v, pc) VALUES (?, ?, ?)", {i, Places[i].second, Places[i].first});
    const int surnames = Surnames.size(), first = FirstNames.size(), places = Places.size();
    // Surnames and places spread unevenly (the common ones more often), as in a real shop.
    const QString select =
        QStringLiteral(
            "SELECT s.i, f.v, n.v, 'Dorpsstraat', CAST(1 + s.i %% 180 AS TEXT), "
            "CAST(p.pc + s.i %% 7 AS TEXT) || CHR(CAST(65 + s.i %% 26 AS INTEGER)) || CHR(CAST(65 + (s.i / 26) %% 26 AS INTEGER)), p.v, '0' || "
            "CAST(10 + s.i %% 89 AS TEXT), CAST(1000000 + (s.i * 7919) %% 9000000 AS TEXT), "
            "CASE WHEN s.i %% 3 = 0 THEN '87' || CAST(10000000000 + s.i AS TEXT) END, 0, 0, 0, 0 FROM s "
            "JOIN bench_surnames n ON n.i = ((s.i * 31) %% %1) * ((s.i * 17) %% %1) / %1 "
            "JOIN bench_first f ON f.i = s.i %% %2 "
            "JOIN bench_places p ON p.i = ((s.i * 13) %% %3) * ((s.i * 7) %% %3) / %3")
            .arg(surnames)
            .arg(first)
            .arg(places)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    const QString insert = QStringLiteral(
        "INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\", "
        "\"Kengetal\", \"Telefoon\", \"Barcode\", \"Mailcode1\", \"Mailcode2\", \"Mailcode3\", \"Mailcode4\") ");
    Transaction tx(db);
    if (db.isPostgres())
        db.exec(insert + QStringLiteral("WITH s(i) AS (SELECT generate_series(1::bigint, %1)) ").arg(rows()) + select);
    else
        db.exec(QString(insert + QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                                                "WHERE i < %1) ").arg(rows()) + select)
                    .replace(QStringLiteral("CHR("), QStringLiteral("CHAR(")));
    tx.commit();
    db.exec(db.isPostgres() ? "ANALYZE \"KLANT\"" : "ANALYZE");
}

QString fieldList()
{
    QStringList fields;
    for (const FieldDef &f : TableDefs::find(QStringLiteral("KLANT"))->fields)
        fields << Database::quoteIdentifier(f.name);
    return fields.join(QStringLiteral(", "));
}

QString folded(const char *field)
{
    return Database::quoteIdentifier(foldedColumnName(QString::fromLatin1(field)));
}

// One narrowing: the dialog, the edit typed into (with what the other edit holds), the letters
// typed one by one, and the bare statement of the same rows (its ranges in the order bound).
struct Case {
    std::string name;
    std::function<std::unique_ptr<LookupDialog>(Database &)> make;
    const char *edit;
    QString other; // the name dialog: the name, typed before the place
    QString typed;
    int fixedLetters; // letters of typed in the edit before the timed ones
    QString where;    // bare: the conditions, each "col >= ? AND col < ?"
    QStringList bound; // bare: the texts whose prefix ranges are bound, %1 standing for the typed text
    QString order;
};

QString orderBy(const Database &db, const QStringList &cols)
{
    QStringList parts;
    for (const QString &c : cols)
        parts << c + (db.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString());
    parts << QStringLiteral("\"Nummer\"");
    return parts.join(QStringLiteral(", "));
}

template <class Dialog> std::function<std::unique_ptr<LookupDialog>(Database &)> maker()
{
    return [](Database &db) { return std::unique_ptr<LookupDialog>(new Dialog(db)); };
}

std::vector<Case> cases(const Database &db)
{
    const QString range = QStringLiteral("%1 >= ? AND %1 < ?");
    std::vector<Case> all;
    for (int letters = 1; letters <= 4; ++letters)
        all.push_back({"Name" + std::to_string(letters), maker<TZoekenKlantenForm>(), "KlantenZoekveld1Edit", {},
                       QStringLiteral("JANS").left(letters), letters - 1, range.arg(folded("Naam")), {"%1"},
                       orderBy(db, {folded("Naam")})});
    // The place typed letter by letter after the name.
    all.push_back({"NameWithPlace", maker<TZoekenKlantenForm>(), "KlantenZoekveld2Edit", QStringLiteral("JAN"),
                   QStringLiteral("AMS"), 0,
                   range.arg(folded("Naam")) + QStringLiteral(" AND ") + range.arg(folded("Plaats")),
                   {"JAN", "%1"}, orderBy(db, {folded("Naam")})});
    all.push_back({"PlaceAlone", maker<TZoekenKlantenForm>(), "KlantenZoekveld2Edit", {}, QStringLiteral("AMS"), 0,
                   range.arg(folded("Plaats")), {"%1"}, orderBy(db, {folded("Plaats"), folded("Naam")})});
    all.push_back({"Telephone", maker<TZoekenKlantenTelefoonForm>(), "TelefoonZoekveldEdit", {},
                   QStringLiteral("1234"), 0, range.arg(folded("Telefoon")), {"%1"},
                   orderBy(db, {folded("Telefoon")})});
    all.push_back({"Postcode", maker<TZoekenKlantenPostcodeForm>(), "PostcodeZoekveldEdit", {},
                   QStringLiteral("3512"), 0, range.arg(folded("Pc")), {"%1"}, orderBy(db, {folded("Pc")})});
    all.push_back({"Barcode", maker<TZoekenKlantenBarcodeForm>(), "BarcodeZoekveldEdit", {},
                   QStringLiteral("871000"), 0, range.arg(folded("Barcode")), {"%1"},
                   orderBy(db, {folded("Barcode")})});
    return all;
}

void readReady(const QAbstractItemModel &model)
{
    QAbstractItemModel &m = const_cast<QAbstractItemModel &>(model);
    while (m.rowCount() < Ready && m.canFetchMore({}))
        m.fetchMore({});
    const int n = std::min(Ready, m.rowCount());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            benchmark::DoNotOptimize(m.index(r, c).data(Qt::EditRole).toString());
}

void dialogLetters(benchmark::State &state, QString engine, Case c)
{
    Database &db = *engines().at(engine);
    std::unique_ptr<LookupDialog> dialog = c.make(db);
    dialog->show(); // offscreen
    QApplication::processEvents();
    auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.edit));
    if (!c.other.isEmpty())
        dialog->findChild<QLineEdit *>(QStringLiteral("KlantenZoekveld1Edit"))->setText(c.other);
    const QString start = c.typed.left(c.fixedLetters);
    edit->setText(start);
    int step = c.fixedLetters;
    for (auto _ : state) {
        QTest::keyClick(edit, c.typed[step].toLatin1());
        readReady(*dialog->Grid->model());
        if (++step == c.typed.size()) {
            state.PauseTiming();
            edit->setText(start);
            step = c.fixedLetters;
            state.ResumeTiming();
        }
    }
}

void bareLetters(benchmark::State &state, QString engine, Case c)
{
    Database &db = *engines().at(engine);
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM \"KLANT\" WHERE %2 ORDER BY %3 LIMIT %4")
                  .arg(fieldList(), c.where, c.order)
                  .arg(Ready));
    int step = c.fixedLetters;
    for (auto _ : state) {
        const QString typed = c.typed.left(step + 1);
        int at = 0;
        for (const QString &b : c.bound) {
            const QString prefix = DbValue::fold(QString(b).replace(QStringLiteral("%1"), typed));
            q.bindValue(at++, prefix);
            q.bindValue(at++, Database::prefixUpperBound(prefix));
        }
        q.exec();
        const int columns = q.record().count();
        while (q.next())
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(q.value(col).toString());
        q.finish();
        if (++step == c.typed.size())
            step = c.fixedLetters;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MasterDataModule::declare();
    QTemporaryDir dir;
    engines()["SQLite"] = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
    fill(*engines()["SQLite"]);
    if (!qEnvironmentVariableIsEmpty("ROVENA_TEST_PG")) {
        ConnectionSettings s = ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_TEST_PG"));
        s.schema = "bench";
        engines()["PostgreSQL"] = std::make_unique<Database>(s);
        fill(*engines()["PostgreSQL"]);
    }
    std::vector<std::string> names;
    for (int rep = 0; rep < Repetitions; ++rep)
        for (const auto &[engine, db] : engines())
            for (const Case &c : cases(*db)) {
                const std::string base = engine.toStdString() + "/" + c.name;
                if (rep == 0)
                    names.push_back(base);
                const std::string suffix = "#" + std::to_string(rep + 1);
                for (auto *bm : {benchmark::RegisterBenchmark((base + "/dialog" + suffix).c_str(), dialogLetters,
                                                              engine, c),
                                 benchmark::RegisterBenchmark((base + "/bare" + suffix).c_str(), bareLetters,
                                                              engine, c)})
                    bm->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
            }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians of %d interleaved repetitions, %d customers, first %d rows per letter\n", Repetitions,
                rows(), Ready);
    std::printf("%-32s %12s %12s %8s\n", "narrowing", "dialog (us)", "bare (us)", "ratio");
    for (const std::string &base : names) {
        const double d = reporter.median(base + "/dialog"), b = reporter.median(base + "/bare");
        if (d >= 0 && b > 0)
            std::printf("%-32s %12.1f %12.1f %8.2f\n", base.c_str(), d, b, d / b);
    }
    benchmark::Shutdown();
    return 0;
}
