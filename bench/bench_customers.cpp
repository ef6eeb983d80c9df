// The customer look-ups on the shop data set (ShopDataSet.h: 1,000,000 customers with Dutch names,
// places, telephone numbers, postcodes and barcodes), against the very statements the dialog runs,
// through QtSql and through the engine's own C API (sqlite3, libpq). Run: build/bench/bench_customers
// (PostgreSQL too when ROVENA_TEST_PG is set); the data set is made on the first run and kept.
// A letter, until the grid has painted, should cost at most 1.25 times the same work done barely in
// the same run: its statements through the C API, then a bare QTableView painting the same rows and
// columns. Its ratio to the statements alone is shown beside it.
//
// Each iteration types one letter into the dialog offscreen, as a user types (key event, search
// field, narrowing, grid), then lets the event loop run as it would next (the view's delayed layout,
// the update requests, the painting of the edit and of the grid's changed rows) until it has
// nothing left to do; the bare cases run the
// statements the dialog ran for that letter (recorded once, before the timing), prepared, and read
// every value they give; the typing case types the same letters into a bare line edit of the same
// dialog size, painted the same way, what a key costs Qt before any narrowing; the typed C API case
// types them into that bare edit and runs the C API statements on each change, a look-up written by
// hand; the bare look-up case types them into a line edit with the focus, as the search field has it,
// beside a bare QTableView of the dialog's grid (size, columns, widths), runs the letter's C API
// statements, gives the view the rows that grid shows after that letter, recorded once, and
// repaints them when the grid repainted. The seven alternate, REPETITIONS times; the summary gives
// the medians per letter.
//
// Choosing a customer with Enter after a telephone search (TelephoneChoose) is timed beside the
// statements that close ran, through the C API: it finds the customer again by key, so it costs the
// same at 10,000 customers (the data set made at a hundredth, "10k") as at 1,000,000.
//
// ROVENA_BENCH_LETTERS=n types exactly n letters per case instead of timing for a while, so that
// an instruction count (valgrind --tool=callgrind --toggle-collect='*dialogLetters*') of two runs
// with different n gives the instructions of one letter, whatever the machine's load.
#include "MedianReporter.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/ZknKlanB.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlant.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/TableDef.h"
#include "platform/ui/DataGrid.h"

#include "BenchCApi.h"
#include "BenchLookups.h"
#include "ShopDataSet.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace
{

constexpr int Repetitions = 5;
// A letter until painted, at most against its statements through the C API and a bare grid painting
// the same rows.
constexpr double BareLookupLimit = 1.25;

std::map<QString, std::unique_ptr<Database>> &engines()
{
    static std::map<QString, std::unique_ptr<Database>> e;
    return e;
}

// The customers of each engine's data set.
std::map<QString, int> &customerCounts()
{
    static std::map<QString, int> n;
    return n;
}

// One narrowing: the dialog, the edit typed into (with what the other edit holds) and the letters
// typed one by one.
struct Case {
    std::string name;
    std::function<std::unique_ptr<LookupDialog>(Database &)> make;
    const char *edit;
    QString other; // the name dialog: the name, typed before the place
    QString typed;
    int fixedLetters; // letters of typed in the edit before the timed ones
};

template <class Dialog> std::function<std::unique_ptr<LookupDialog>(Database &)> maker()
{
    return [](Database &db) { return std::unique_ptr<LookupDialog>(new Dialog(db)); };
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (int letters = 1; letters <= 4; ++letters)
        all.push_back({"Name" + std::to_string(letters), maker<TZoekenKlantenForm>(), "KlantenZoekveld1Edit", {},
                       QStringLiteral("JANS").left(letters), letters - 1});
    // The place typed letter by letter after the name.
    all.push_back({"NameWithPlace", maker<TZoekenKlantenForm>(), "KlantenZoekveld2Edit", QStringLiteral("JAN"),
                   QStringLiteral("AMS"), 0});
    all.push_back({"PlaceAlone", maker<TZoekenKlantenForm>(), "KlantenZoekveld2Edit", {}, QStringLiteral("AMS"), 0});
    all.push_back({"Telephone", maker<TZoekenKlantenTelefoonForm>(), "TelefoonZoekveldEdit", {},
                   QStringLiteral("1234"), 0});
    all.push_back({"Postcode", maker<TZoekenKlantenPostcodeForm>(), "PostcodeZoekveldEdit", {},
                   QStringLiteral("3512"), 0});
    all.push_back({"Barcode", maker<TZoekenKlantenBarcodeForm>(), "BarcodeZoekveldEdit", {},
                   QStringLiteral("871000"), 0});
    return all;
}

// The dialog of a case, shown offscreen, its edits as the case starts.
struct OpenDialog {
    std::unique_ptr<LookupDialog> dialog;
    QLineEdit *edit;
    QString start;
    int visible;
    OpenDialog(Database &db, const Case &c) : dialog(c.make(db))
    {
        dialog->show(); // offscreen
        QApplication::processEvents();
        edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.edit));
        if (!c.other.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("KlantenZoekveld1Edit"))->setText(c.other);
        start = c.typed.left(c.fixedLetters);
        edit->setText(start);
        visible = BenchLookups::visibleRows(*dialog->Grid);
    }
};

// Counts what the event loop delivers, so that paintPending knows when it has nothing left to do.
struct Deliveries : QObject {
    int events = 0;
    int gridPaints = 0;
    QObject *grid = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ++events;
        if (event->type() == QEvent::Paint && watched == grid)
            ++gridPaints;
        return false;
    }
};

Deliveries &deliveries()
{
    static Deliveries *d = [] {
        auto *made = new Deliveries;
        QApplication::instance()->installEventFilter(made);
        return made;
    }();
    return *d;
}

// The painting the event loop does after a letter, done as the loop does it: the view's delayed
// layout, then the update requests of what the letter made dirty (the edit, the grid's changed
// rows), painted, round after round until a round of the loop delivers nothing more.
void paintPending(QWidget &grid)
{
    Deliveries &d = deliveries();
    d.grid = &grid;
    for (int round = 0; round < 16; ++round) {
        const int before = d.events;
        QApplication::processEvents();
        if (d.events == before)
            break;
    }
}

// Per case, the letters typed into the painted dialog and how many of them painted its grid.
struct GridPaints {
    long letters = 0, painted = 0;
};
std::map<std::string, GridPaints> &gridPaints()
{
    static std::map<std::string, GridPaints> counts;
    return counts;
}

void lettersIntoDialog(benchmark::State &state, const QString &engine, const Case &c, bool paint)
{
    OpenDialog open(*engines().at(engine), c);
    GridPaints &counted = gridPaints()[engine.toStdString() + "/" + c.name];
    int step = c.fixedLetters;
    for (auto _ : state) {
        QTest::keyClick(open.edit, c.typed[step].toLatin1());
        if (paint) {
            const int before = deliveries().gridPaints;
            paintPending(*open.dialog->Grid->viewport());
            ++counted.letters;
            counted.painted += deliveries().gridPaints > before;
        }
        BenchLookups::readScreen(*open.dialog->Grid->model(), open.visible);
        if (++step == c.typed.size()) {
            state.PauseTiming();
            open.edit->setText(open.start);
            if (paint)
                paintPending(*open.dialog->Grid->viewport());
            step = c.fixedLetters;
            state.ResumeTiming();
        }
    }
}

// Until the grid has painted the rows it shows.
void dialogLetters(benchmark::State &state, QString engine, Case c)
{
    lettersIntoDialog(state, engine, c, true);
}

// Until the model holds the rows the grid shows, their values read; the painting left out, to show
// the dialog's own part of a letter beside its statements.
void unpaintedLetters(benchmark::State &state, QString engine, Case c)
{
    lettersIntoDialog(state, engine, c, false);
}

// The case's letters typed into a line edit of a bare dialog of the look-up's size; when given,
// `typed` runs on each change typed, with the letter's step.
void typeIntoBareEdit(benchmark::State &state, const Case &c, const std::function<void(size_t)> &typed = {})
{
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    dialog.resize(560, 380);
    dialog.show(); // offscreen
    QApplication::processEvents();
    const QString start = c.typed.left(c.fixedLetters);
    edit->setText(start);
    int step = c.fixedLetters;
    if (typed)
        QObject::connect(edit, &QLineEdit::textChanged, [&] {
            if (edit->text() != start)
                typed(size_t(step - c.fixedLetters));
        });
    for (auto _ : state) {
        QTest::keyClick(edit, c.typed[step].toLatin1());
        paintPending(*edit);
        if (++step == c.typed.size()) {
            state.PauseTiming();
            edit->setText(start);
            paintPending(*edit);
            step = c.fixedLetters;
            state.ResumeTiming();
        }
    }
}

// What the dialog's grid shows as the case starts and after each timed letter, recorded once: its
// visible rows, each the values of its columns, and whether the letter repainted the grid.
struct Screen {
    std::vector<std::vector<QVariant>> rows;
    bool painted = true;
};
const std::vector<Screen> &screensOf(const QString &engine, const Case &c)
{
    static std::map<std::string, std::vector<Screen>> known;
    const std::string key = engine.toStdString() + "/" + c.name;
    if (auto it = known.find(key); it != known.end())
        return it->second;
    OpenDialog open(*engines().at(engine), c);
    std::vector<Screen> screens;
    for (int step = c.fixedLetters - 1; step < c.typed.size(); ++step) {
        const int before = deliveries().gridPaints;
        if (step >= c.fixedLetters)
            QTest::keyClick(open.edit, c.typed[step].toLatin1());
        paintPending(*open.dialog->Grid->viewport());
        const QAbstractItemModel &model = *open.dialog->Grid->model();
        Screen screen;
        screen.painted = deliveries().gridPaints > before;
        for (int r = 0; r < std::min(open.visible, model.rowCount()); ++r) {
            std::vector<QVariant> row;
            for (int col = 0; col < model.columnCount(); ++col)
                row.push_back(model.index(r, col).data(Qt::DisplayRole));
            screen.rows.push_back(row);
        }
        screens.push_back(screen);
    }
    return known[key] = screens;
}

// The same letters typed into a bare line edit, nothing connected to it.
void typingLetters(benchmark::State &state, QString, Case c)
{
    typeIntoBareEdit(state, c);
}

// The statements the dialog runs for each timed letter of the case, as it ran them.
using Statements = QList<QPair<QString, QVariantList>>;
const std::vector<Statements> &statementsOf(const QString &engine, const Case &c)
{
    static std::map<std::string, std::vector<Statements>> known;
    const std::string key = engine.toStdString() + "/" + c.name;
    auto it = known.find(key);
    if (it != known.end())
        return it->second;
    Database &db = *engines().at(engine);
    OpenDialog open(db, c);
    std::vector<Statements> steps;
    for (int step = c.fixedLetters; step < c.typed.size(); ++step) {
        Statements run;
        db.setStatementObserver([&run](const QString &sql, const QVariantList &params) { run.append({sql, params}); });
        QTest::keyClick(open.edit, c.typed[step].toLatin1());
        paintPending(*open.dialog->Grid->viewport());
        BenchLookups::readScreen(*open.dialog->Grid->model(), open.visible);
        db.setStatementObserver({});
        steps.push_back(run);
    }
    return known[key] = steps;
}

// The dialog's statements through QtSql, prepared once.
void bareLetters(benchmark::State &state, QString engine, Case c)
{
    Database &db = *engines().at(engine);
    const std::vector<Statements> &steps = statementsOf(engine, c);
    std::map<QString, QSqlQuery> prepared;
    for (const Statements &run : steps)
        for (const auto &st : run)
            if (!prepared.count(st.first))
                prepared.emplace(st.first, BenchLookups::bare(db, st.first));
    size_t step = 0;
    for (auto _ : state) {
        for (const auto &[sql, params] : steps[step]) {
            QSqlQuery &q = prepared.at(sql);
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            q.exec();
            BenchLookups::readBare(q);
        }
        step = (step + 1) % steps.size();
    }
}

// The statements of every step through the engine's C API, each prepared once.
struct CApiSteps {
    const std::vector<Statements> &steps;
    std::map<QString, std::unique_ptr<CApiStatement>> prepared;
    CApiSteps(const QString &engine, const Case &c) : steps(statementsOf(engine, c))
    {
        for (const Statements &run : steps)
            for (const auto &st : run)
                if (!prepared.count(st.first))
                    prepared.emplace(st.first,
                                     std::make_unique<CApiStatement>(*engines().at(engine), st.first));
    }
    void run(size_t step)
    {
        for (const auto &[sql, params] : steps[step])
            prepared.at(sql)->run(params);
    }
};

// The dialog's statements through the engine's C API.
void capiLetters(benchmark::State &state, QString engine, Case c)
{
    CApiSteps capi(engine, c);
    size_t step = 0;
    for (auto _ : state) {
        capi.run(step);
        step = (step + 1) % capi.steps.size();
    }
}

// A look-up written by hand on the C API: the same letters typed into a line edit of a bare dialog,
// each change running the dialog's statements for that letter and reading their values. Beside it
// the dialog's own part of a letter (narrowing, window, model, grid) stands alone: the key's cost
// to Qt and the engine's statement are in both.
void typedCapiLetters(benchmark::State &state, QString engine, Case c)
{
    CApiSteps capi(engine, c);
    typeIntoBareEdit(state, c, [&capi](size_t step) { capi.run(step); });
}

// The letter done barely, its floor: typed into a line edit in a bare dialog with a QTableView of
// the look-up's grid's size, columns and widths, the letter's statements run through the C API, and
// the view given the rows the grid shows after that letter and repainted when the grid was; it
// starts over from the rows the case starts with, as the look-up does.
void bareLookupLetters(benchmark::State &state, QString engine, Case c)
{
    const std::vector<Screen> &screens = screensOf(engine, c);
    CApiSteps capi(engine, c);
    OpenDialog open(*engines().at(engine), c);
    const DataGrid &grid = *open.dialog->Grid;
    const int columns = grid.model()->columnCount();
    QDialog dialog;
    dialog.resize(open.dialog->size());
    QStandardItemModel model(0, columns);
    for (int col = 0; col < columns; ++col)
        model.setHeaderData(col, Qt::Horizontal, grid.model()->headerData(col, Qt::Horizontal));
    auto *view = new QTableView(&dialog);
    view->setModel(&model);
    view->setGeometry(grid.geometry());
    for (int col = 0; col < columns; ++col) {
        view->setColumnWidth(col, grid.columnWidth(col));
        view->setColumnHidden(col, grid.isColumnHidden(col));
    }
    view->verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    view->verticalHeader()->setVisible(grid.verticalHeader()->isVisible());
    auto *edit = new QLineEdit(&dialog);
    edit->setGeometry(open.edit->geometry());
    open.dialog.reset();
    // The rows set, unchanged ones left alone, and all of them repainted, when the grid repainted.
    const auto show = [&](const Screen &screen, bool repainted) {
        if (repainted) {
            model.setRowCount(int(screen.rows.size()));
            for (size_t r = 0; r < screen.rows.size(); ++r)
                for (size_t col = 0; col < screen.rows[r].size(); ++col)
                    model.setData(model.index(int(r), int(col)), screen.rows[r][col]);
            view->viewport()->update();
        }
        paintPending(*view->viewport());
    };
    const QString start = c.typed.left(c.fixedLetters);
    dialog.show(); // offscreen
    // Typed into as the look-up's search field is, with the focus (else the view, first in the
    // tab order, takes it): a focused edit paints its focus frame and cursor at every letter.
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(start);
    show(screens.front(), true);
    size_t step = 1;
    for (auto _ : state) {
        QTest::keyClick(edit, c.typed[c.fixedLetters + int(step) - 1].toLatin1());
        capi.run(step - 1);
        show(screens[step], screens[step].painted);
        if (++step == screens.size()) {
            state.PauseTiming();
            edit->setText(start);
            show(screens.front(), true);
            step = 1;
            state.ResumeTiming();
        }
    }
}

// Choosing with Enter after a telephone search: the look-up closes, putting its table's key order
// back, timed from the key until the dialog has closed; opening the dialog and the search are not
// timed. The C API case runs the statements the close ran, prepared.
const Case &telephoneCase()
{
    static const Case c = [] {
        for (const Case &each : cases())
            if (each.name == "Telephone")
                return each;
        return Case{};
    }();
    return c;
}

// The telephone look-up open offscreen, narrowed on the first digits of the number of a customer
// with a telephone halfway the file, so that it finds one whatever the file's size.
struct SearchedDialog : OpenDialog {
    SearchedDialog(Database &db, const QString &engine) : OpenDialog(db, telephoneCase())
    {
        static std::map<QString, QString> known;
        QString &digits = known[engine];
        if (digits.isEmpty())
            digits = db.selectValue("SELECT \"Telefoon\" FROM \"KLANT\" WHERE \"Nummer\" >= ? AND \"Telefoon\" <> '' "
                                    "ORDER BY \"Nummer\" LIMIT 1",
                                    {ShopDataSet::FirstCustomer + customerCounts()[engine] / 2})
                         .toString()
                         .left(4);
        edit->setText(digits);
        QApplication::processEvents();
    }
};

const Statements &chooseStatements(const QString &engine)
{
    static std::map<QString, Statements> known;
    if (auto it = known.find(engine); it != known.end())
        return it->second;
    Database &db = *engines().at(engine);
    SearchedDialog open(db, engine);
    Statements run;
    db.setStatementObserver([&run](const QString &sql, const QVariantList &params) { run.append({sql, params}); });
    QTest::keyClick(open.edit, Qt::Key_Return);
    db.setStatementObserver({});
    return known[engine] = run;
}

void dialogChoose(benchmark::State &state, QString engine)
{
    Database &db = *engines().at(engine);
    for (auto _ : state) {
        state.PauseTiming();
        {
            SearchedDialog open(db, engine);
            state.ResumeTiming();
            QTest::keyClick(open.edit, Qt::Key_Return);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void capiChoose(benchmark::State &state, QString engine)
{
    const Statements &run = chooseStatements(engine);
    std::map<QString, std::unique_ptr<CApiStatement>> prepared;
    for (const auto &st : run)
        if (!prepared.count(st.first))
            prepared.emplace(st.first, std::make_unique<CApiStatement>(*engines().at(engine), st.first));
    for (auto _ : state)
        for (const auto &[sql, params] : run)
            prepared.at(sql)->run(params);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    declareModules();
    // The look-ups only read: they run on the kept data set itself, at full size and at a hundredth.
    const auto open = [](const QString &name, const std::optional<ConnectionSettings> &settings) {
        if (!settings)
            return;
        engines()[name] = std::make_unique<Database>(*settings);
        customerCounts()[name] =
            engines()[name]->selectValue("SELECT COUNT(*) FROM \"KLANT\" WHERE \"Nummer\" >= ?", {ShopDataSet::FirstCustomer}).toInt();
    };
    open(QStringLiteral("SQLite"), ShopDataSet::settings(false));
    open(QStringLiteral("PostgreSQL"), ShopDataSet::settings(true));
    open(QStringLiteral("SQLite-10k"), ShopDataSet::settingsAt(false, 100));
    if (engines().count(QStringLiteral("PostgreSQL")))
        open(QStringLiteral("PostgreSQL-10k"), ShopDataSet::settingsAt(true, 100));
    const auto small = [](const QString &engine) { return engine.endsWith(QLatin1String("-10k")); };
    const int letters = qEnvironmentVariableIntValue("ROVENA_BENCH_LETTERS");
    std::vector<std::string> names;
    for (int rep = 0; rep < Repetitions; ++rep)
        for (const auto &[engine, db] : engines())
            for (const Case &c : small(engine) ? std::vector<Case>() : cases()) {
                const std::string base = engine.toStdString() + "/" + c.name;
                if (rep == 0)
                    names.push_back(base);
                const std::string suffix = "#" + std::to_string(rep + 1);
                for (auto *bm :
                     {benchmark::RegisterBenchmark((base + "/dialog" + suffix).c_str(), dialogLetters, engine,
                                                   c),
                      benchmark::RegisterBenchmark((base + "/unpainted" + suffix).c_str(), unpaintedLetters,
                                                   engine, c),
                      benchmark::RegisterBenchmark((base + "/bare" + suffix).c_str(), bareLetters, engine, c),
                      benchmark::RegisterBenchmark((base + "/capi" + suffix).c_str(), capiLetters, engine, c),
                      benchmark::RegisterBenchmark((base + "/typedcapi" + suffix).c_str(), typedCapiLetters,
                                                   engine, c),
                      benchmark::RegisterBenchmark((base + "/typing" + suffix).c_str(), typingLetters, engine,
                                                   c),
                      benchmark::RegisterBenchmark((base + "/barelookup" + suffix).c_str(), bareLookupLetters,
                                                   engine, c)})
                    if (letters > 0)
                        bm->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(letters);
                    else
                        bm->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
            }
    for (int rep = 0; rep < Repetitions; ++rep)
        for (const auto &[engine, db] : engines()) {
            const std::string base = engine.toStdString() + "/TelephoneChoose";
            const std::string suffix = "#" + std::to_string(rep + 1);
            benchmark::RegisterBenchmark((base + "/dialog" + suffix).c_str(), dialogChoose, engine)
                ->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
            benchmark::RegisterBenchmark((base + "/capi" + suffix).c_str(), capiChoose, engine)
                ->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
        }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nmedians of %d interleaved repetitions, %d customers, each letter until the event loop has "
        "painted\n"
        "what it changed (the edit, and the grid when its visible rows changed)\n"
        "(QtSql and C API: the statements the dialog ran for that letter; typed C API: those statements\n"
        "run from a bare line edit as the letter is typed into it; typing: the letter alone; bare look-up:\n"
        "the letter typed beside a bare QTableView, its C API statements run, the view given the rows the\n"
        "dialog's grid shows and repainted when the grid was; unpainted: the dialog until its model holds\n"
        "the rows, the grid not painted). A letter should take at most %.2f x the bare look-up.\n",
        Repetitions, customerCounts()[QStringLiteral("SQLite")], BareLookupLimit);
    std::printf("%-26s %9s %9s %9s %9s %9s %9s %8s %8s %8s %10s %-6s %11s %11s %11s\n", "narrowing (us)",
                "dialog", "QtSql", "C API", "typed", "typing", "bare l-up", "/ QtSql", "/ C API", "/ typed",
                "/ bare l-up", "limit", "l-up range", "C API range", "typed range");
    // The lowest and highest ratio of a repetition's dialog to the case run beside it.
    auto range = [&reporter](const std::string &base, const char *other) {
        const std::vector<double> &dialogs = reporter.times.at(base + "/dialog"),
                                  &others = reporter.times.at(base + other);
        double low = 1e9, high = 0;
        for (size_t i = 0; i < std::min(dialogs.size(), others.size()); ++i) {
            low = std::min(low, dialogs[i] / others[i]);
            high = std::max(high, dialogs[i] / others[i]);
        }
        return QStringLiteral("%1-%2").arg(low, 0, 'f', 2).arg(high, 0, 'f', 2).toStdString();
    };
    for (const std::string &base : names) {
        if (!reporter.times.count(base + "/dialog") || !reporter.times.count(base + "/capi") ||
            !reporter.times.count(base + "/typedcapi"))
            continue;
        const double d = reporter.median(base + "/dialog"), b = reporter.median(base + "/bare"),
                     c = reporter.median(base + "/capi"), tc = reporter.median(base + "/typedcapi"),
                     t = reporter.median(base + "/typing"), l = reporter.median(base + "/barelookup");
        const std::vector<double> &dialogs = reporter.times.at(base + "/dialog");
        const double u = reporter.median(base + "/unpainted");
        if (d < 0 || b <= 0 || c <= 0 || tc <= 0 || l <= 0)
            continue;
        const bool within = d <= BareLookupLimit * l;
        std::printf(
            "%-26s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %8.2f %8.2f %8.2f %10.2f <=%-4.2f %11s %11s %11s "
            "%s  dialog %.1f-%.1f, grid painted on %ld of %ld letters, unpainted %.1f (%.2f x C API)\n",
            base.c_str(), d, b, c, tc, t, l, d / b, d / c, d / tc, d / l, BareLookupLimit,
            range(base, "/barelookup").c_str(), range(base, "/capi").c_str(),
            range(base, "/typedcapi").c_str(), within ? "ok" : "MISSED",
            *std::min_element(dialogs.begin(), dialogs.end()),
            *std::max_element(dialogs.begin(), dialogs.end()), gridPaints()[base].painted,
            gridPaints()[base].letters, u, u / c);
        BenchLimits::checked(base, within);
    }
    std::printf("\n%-26s %9s %9s %8s %9s %9s   (statements: %s)\n", "choose with Enter (us)", "dialog", "C API",
                "/ C API", "min", "max", "as the close ran them");
    for (const auto &[engine, db] : engines()) {
        const std::string base = engine.toStdString() + "/TelephoneChoose";
        if (!reporter.times.count(base + "/dialog") || !reporter.times.count(base + "/capi"))
            continue;
        const std::vector<double> &dialogs = reporter.times.at(base + "/dialog");
        const double d = reporter.median(base + "/dialog"), c = reporter.median(base + "/capi");
        std::printf("%-26s %9.1f %9.1f %8.2f %9.1f %9.1f   (%d; %d customers)\n", base.c_str(), d, c,
                    c > 0 ? d / c : 0.0, *std::min_element(dialogs.begin(), dialogs.end()),
                    *std::max_element(dialogs.begin(), dialogs.end()), int(chooseStatements(engine).size()),
                    customerCounts()[engine]);
    }
    benchmark::Shutdown();
    engines().clear();
    ShopDataSet::close();
    return BenchLimits::verdict();
}
