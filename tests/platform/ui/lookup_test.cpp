#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include "platform/db/DbValue.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/RecordNavigator.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace FormDriver;

namespace
{

// A look-up family as the customer look-ups are written: narrowing on the name.
class CustomerLookup : public NumberLookupDialog
{
public:
    CustomerLookup(Table &table, const QString &searchField = QStringLiteral("Naam"), bool navigator = false)
    {
        Settings settings;
        settings.navigator = navigator;
        settings.searchEditName = QStringLiteral("KlantenZoekveldEdit");
        settings.searchField = searchField;
        settings.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"VoorNaam", "Voornaam", {}}};
        settings.maxLength = 30;
        setUp(table, settings);
    }
    using LookupDialog::model;
};

const QStringList Names = {"bakker", "Bos", "abels", "Bäcker", "Oud", "berg", "Zwart"};
constexpr int Customers = 3000;

// The statements that read the customer table's rows, as the layer ran them.
struct Statements {
    QList<QPair<QString, QVariantList>> run;
    QList<QPair<QString, QVariantList>> reads() const
    {
        QList<QPair<QString, QVariantList>> out;
        for (const auto &s : run)
            if (s.first.startsWith(u"SELECT") && s.first.contains(u"FROM \"KLANT\""))
                out << s;
        return out;
    }
};

} // namespace

template <class E> class LookupTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        this->db->createTable("KLANT");
        Transaction tx(*this->db);
        // Numbers run against the names, so key order and name order differ.
        for (int i = 0; i < Customers; ++i)
            this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\") VALUES (?, ?, ?)",
                           {Customers - i,
                            QString("%1 %2").arg(Names[i % Names.size()]).arg(i, 4, 10, QChar('0')),
                            QString("Jan %1").arg(i % 10)});
        tx.commit();
        this->db->exec(E::postgres ? "ANALYZE \"KLANT\"" : "ANALYZE");
    }

    void watch()
    {
        this->db->setStatementObserver([this](const QString &sql, const QVariantList &p) {
            statements.run.append({sql, p});
        });
    }

    QStringList shownNames(CustomerLookup &form)
    {
        QStringList names;
        for (int row = 0; row < form.model().rowCount(); ++row)
            names << form.model().index(row, 1).data().toString();
        return names;
    }

    // The plan each engine makes for the statement; on PostgreSQL that of the prepared statement,
    // in its generic form (for any value) and for these values.
    QStringList plans(const QString &sql, const QVariantList &params)
    {
        QStringList lines;
        if (!E::postgres) {
            for (const SqlRow &row : this->db->select("EXPLAIN QUERY PLAN " + sql, params))
                lines << row.last().toString();
            return lines;
        }
        QString numbered;
        int n = 0;
        for (QChar c : sql)
            numbered += c == u'?' ? QString("$%1").arg(++n) : QString(c);
        QStringList literals;
        for (const QVariant &p : params)
            literals << "'" + p.toString().replace("'", "''") + "'";
        QSqlQuery q(this->db->connection());
        EXPECT_TRUE(q.exec("PREPARE lookup_plan AS " + numbered));
        for (const char *mode : {"force_generic_plan", "force_custom_plan"}) {
            EXPECT_TRUE(q.exec(QString("SET plan_cache_mode = %1").arg(mode)));
            EXPECT_TRUE(q.exec("EXPLAIN EXECUTE lookup_plan(" + literals.join(", ") + ")"));
            while (q.next())
                lines << QString(mode) + ": " + q.value(0).toString();
        }
        q.exec("DEALLOCATE lookup_plan");
        q.exec("RESET plan_cache_mode");
        return lines;
    }

    Statements statements;
};
TYPED_TEST_SUITE(LookupTest, Engines, EngineNames);

TYPED_TEST(LookupTest, NarrowsInTheOrderOfItsIndexWithOneStatementPerTypedLetter)
{
    this->watch();
    Table table(*this->db, "KLANT");
    CustomerLookup form(table);
    activate(form);
    // Opening reads the first screen once, as many rows as the grid shows and one more (as laid
    // out before the first showing, perhaps a row more than shown).
    const int window = form.Grid->visibleRowCount() + 1;
    ASSERT_EQ(this->statements.reads().size(), 1);
    EXPECT_GE(form.model().rowCount(), window);
    EXPECT_LE(form.model().rowCount(), window + 1);
    EXPECT_TRUE(form.model().canFetchMore());
    EXPECT_EQ(form.model().index(0, 1).data().toString(), "abels 0002"); // name order, not number order

    const std::pair<QString, QStringList> steps[] = {
        {"b", {"Bäcker 0003", "Bäcker 0010", "Bäcker 0017", "Bäcker 0024"}}, // case and accents ignored
        {"a", {"Bäcker 0003", "Bäcker 0010", "Bäcker 0017", "Bäcker 0024"}},
        {"k", {"bakker 0000", "bakker 0007", "bakker 0014", "bakker 0021"}},
    };
    for (const auto &[letter, firstNames] : steps) {
        pressKey(form, "KlantenZoekveldEdit", Qt::Key_Down);
        EXPECT_EQ(form.Grid->currentIndex().row(), 1) << letter.toStdString();
        this->statements.run.clear();
        typeMore(form, "KlantenZoekveldEdit", letter);
        EXPECT_EQ(this->statements.reads().size(), 1) << letter.toStdString();
        EXPECT_EQ(this->shownNames(form).mid(0, 4), firstNames) << letter.toStdString();
        EXPECT_EQ(form.model().rowCount(), window);
        // The grid's row is the table's again, the first match, and it alone is selected.
        EXPECT_EQ(form.Grid->currentIndex().row(), 0) << letter.toStdString();
        EXPECT_EQ(form.Grid->selectionModel()->selectedRows().size(), 1) << letter.toStdString();
        EXPECT_TRUE(form.Grid->selectionModel()->isRowSelected(0)) << letter.toStdString();
        EXPECT_EQ(table.field("Naam").asString(), firstNames.first()) << letter.toStdString();
    }
    EXPECT_EQ(text(form, "KlantenZoekveldEdit"), "BAK");
    if constexpr (TypeParam::postgres) {
        // Each letter ran the narrowing by the server's plan for any value, not planned again.
        const QList<SqlRow> plans =
            this->db->select("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                             "WHERE name LIKE 'rovena_window%' AND statement LIKE '% >= $1 AND %'");
        ASSERT_EQ(plans.size(), 1);
        EXPECT_EQ(plans[0][0].toInt(), 3);
        EXPECT_EQ(plans[0][1].toInt(), 0);
    }
    // Scrolling on reads more rows after the last one shown.
    form.model().fetchMore();
    EXPECT_EQ(form.model().rowCount(), window + TableModel::FetchSize);
    EXPECT_EQ(this->shownNames(form).last(),
              QString("bakker %1").arg((window + TableModel::FetchSize - 1) * 7, 4, 10, QChar('0')));

    pressKey(form, "KlantenZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(form.Geselecteerd);
    EXPECT_EQ(form.GekozenNummer, Customers);
    EXPECT_EQ(table.indexFields(), QStringList{"Nummer"}); // closing puts the key order back
}

// The navigator's buttons follow the rows: nothing before the first, nothing after the last.
TYPED_TEST(LookupTest, TheNavigatorFollowsThePosition)
{
    Table table(*this->db, "KLANT");
    CustomerLookup form(table, "Naam", true);
    activate(form);
    RecordNavigator &nav = *form.DBNavigator;
    EXPECT_EQ(nav.objectName(), "DBNavigator");
    const auto enabled = [&nav] {
        return QList<bool>{nav.firstButton()->isEnabled(), nav.priorButton()->isEnabled(),
                           nav.nextButton()->isEnabled(), nav.lastButton()->isEnabled()};
    };
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true, true}));
    QTest::mouseClick(nav.lastButton(), Qt::LeftButton);
    EXPECT_EQ(enabled(), (QList<bool>{true, true, false, false}));
    QTest::mouseClick(nav.priorButton(), Qt::LeftButton);
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true}));
    typeMore(form, "KlantenZoekveldEdit", "b"); // a narrowing starts at the first match again
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true, true}));
}

// Wherever the table's record goes, the grid's current row is that record and the only row
// selected: as the look-up opens, through the navigator and the arrow keys, through narrowings
// that keep, change or empty the rows, when the table is closed and opened again, and for a
// table handed over open, filtered and on a record further on.
TYPED_TEST(LookupTest, TheGridsRowIsTheTablesRecordOnEveryPath)
{
    const auto shown = [](CustomerLookup &form, Table &table) {
        const QModelIndexList selected = form.Grid->selectionModel()->selectedRows();
        const QModelIndex current = form.Grid->currentIndex();
        const QString record = table.isEmpty() ? QString("(none)") : table.field("Naam").asString();
        const QString grid =
            current.isValid() ? form.model().index(current.row(), 1).data().toString() : QString("(none)");
        const bool alone = table.isEmpty() ? selected.isEmpty()
                                           : selected.size() == 1 && selected.first().row() == current.row();
        return (record + " / " + grid + (alone ? "" : " / selection stale")).toStdString();
    };
    Table table(*this->db, "KLANT");
    CustomerLookup form(table, "Naam", true);
    activate(form);
    EXPECT_EQ(shown(form, table), "abels 0002 / abels 0002") << "opened";
    const auto followed = [&](CustomerLookup &f, Table &t) {
        const std::string s = shown(f, t);
        const size_t cut = s.find(" / ");
        return s.substr(0, cut) == s.substr(cut + 3) ? std::string("followed") : s;
    };
    RecordNavigator &nav = *form.DBNavigator;
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"last", [&] { QTest::mouseClick(nav.lastButton(), Qt::LeftButton); }},
        {"prior", [&] { QTest::mouseClick(nav.priorButton(), Qt::LeftButton); }},
        {"first", [&] { QTest::mouseClick(nav.firstButton(), Qt::LeftButton); }},
        {"next", [&] { QTest::mouseClick(nav.nextButton(), Qt::LeftButton); }},
        {"down", [&] { pressKey(form, "KlantenZoekveldEdit", Qt::Key_Down); }},
        {"b", [&] { typeMore(form, "KlantenZoekveldEdit", "b"); }},
        {"down again", [&] { pressKey(form, "KlantenZoekveldEdit", Qt::Key_Down); }},
        {"ba", [&] { typeMore(form, "KlantenZoekveldEdit", "a"); }},
        {"bax", [&] { typeMore(form, "KlantenZoekveldEdit", "x"); }},
        {"ba again", [&] { pressKey(form, "KlantenZoekveldEdit", Qt::Key_Backspace); }},
        {"up", [&] { pressKey(form, "KlantenZoekveldEdit", Qt::Key_Up); }},
        {"all", [&] { type(form, "KlantenZoekveldEdit", ""); }},
        {"reopened",
         [&] {
             table.close();
             table.open();
         }},
        {"last again", [&] { QTest::mouseClick(nav.lastButton(), Qt::LeftButton); }},
    };
    for (const auto &[what, step] : steps) {
        step();
        EXPECT_EQ(followed(form, table), "followed") << what;
    }

    Table handed(*this->db, "KLANT");
    handed.open();
    handed.setPrefixFilter("VoorNaam", "Jan 3");
    ASSERT_TRUE(handed.findKey({Customers - 13}));
    CustomerLookup again(handed);
    activate(again);
    EXPECT_EQ(followed(again, handed), "followed") << "handed over";
    pressKey(again, "KlantenZoekveldEdit", Qt::Key_Down);
    EXPECT_EQ(followed(again, handed), "followed") << "handed over, down";
}

// An engine failure behind the navigator, the grid's selection or Selecteren stops at the look-up:
// one box each, and once the engine answers again the look-up goes on as before.
TYPED_TEST(LookupTest, EngineErrorsBehindNavigatorAndSelectionShowOneBoxEach)
{
    Table table(*this->db, "KLANT");
    CustomerLookup form(table, "Naam", true);
    activate(form);
    this->db->exec("ALTER TABLE \"KLANT\" RENAME TO \"KLANTWEG\"");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto *last = form.DBNavigator->lastButton();
    EXPECT_NO_THROW(QTest::mouseClick(last, Qt::LeftButton));
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_NO_THROW(form.Grid->setCurrentIndex(form.model().index(2, 1)));
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_NO_THROW(emit form.Grid->activatedRow(1));
    EXPECT_EQ(prompts.texts().size(), 3);
    for (const QString &shown : prompts.texts())
        EXPECT_TRUE(shown.contains("KLANT")) << shown.toStdString();
    EXPECT_TRUE(form.isVisible());

    this->db->exec("ALTER TABLE \"KLANTWEG\" RENAME TO \"KLANT\"");
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(table.field("Naam").value().toString(), "Zwart 2995");
    QTest::mouseClick(form.DBNavigator->firstButton(), Qt::LeftButton);
    form.Grid->setCurrentIndex(form.model().index(1, 1));
    EXPECT_EQ(table.field("Naam").value().toString(), "abels 0009");
    EXPECT_EQ(prompts.texts().size(), 3);
}

TYPED_TEST(LookupTest, APrefixThatMatchesNothingCostsOneProbeOfTheIndex)
{
    // A table large enough that the planners weigh a sort against the index as they would in a
    // shop: 100,000 more customers.
    const QString more =
        TypeParam::postgres
            ? "INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\") SELECT %1 + i, "
              "'Molen ' || i, 'Piet' FROM generate_series(1, 100000) i"
            : "INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\") WITH RECURSIVE "
              "s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 100000) SELECT %1 + i, "
              "'Molen ' || i, 'Piet' FROM s";
    this->db->exec(more.arg(Customers));
    this->db->exec(TypeParam::postgres ? "ANALYZE \"KLANT\"" : "ANALYZE");
    this->watch();
    Table table(*this->db, "KLANT");
    CustomerLookup form(table);
    activate(form);
    this->statements.run.clear();
    typeMore(form, "KlantenZoekveldEdit", "bx");
    ASSERT_EQ(this->statements.reads().size(), 2);
    EXPECT_EQ(form.model().rowCount(), 0);
    const auto [sql, params] = this->statements.reads().last();
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params.first().toString(), "bx");

    const QStringList plan = this->plans(sql, params);
    ASSERT_FALSE(plan.isEmpty());
    const QString all = plan.join('\n');
    EXPECT_TRUE(all.contains("KLANT_NaamIdx")) << all.toStdString();
    // No sort of the matches, no table scan, no rows read and dropped.
    for (const char *bad : {"TEMP B-TREE", "SCAN ", "Sort", "Seq Scan", "Filter:"})
        EXPECT_FALSE(all.contains(bad)) << bad << "\n" << all.toStdString();
    if constexpr (TypeParam::postgres) {
        EXPECT_TRUE(all.contains("force_generic_plan: ")) << all.toStdString();
        EXPECT_TRUE(all.contains("Index Cond")) << all.toStdString();
    } else {
        EXPECT_TRUE(all.contains("SEARCH")) << all.toStdString();
    }
}

TYPED_TEST(LookupTest, WithoutAnIndexOnTheSearchedFieldTheRowsStayInKeyOrder)
{
    Table table(*this->db, "KLANT");
    CustomerLookup form(table, "VoorNaam");
    activate(form);
    typeMore(form, "KlantenZoekveldEdit", "jan 3");
    ASSERT_GE(form.model().rowCount(), 2);
    EXPECT_EQ(form.model().index(0, 0).data().toInt(), 7);
    EXPECT_EQ(form.model().index(1, 0).data().toInt(), 17);
    EXPECT_EQ(form.model().index(0, 2).data().toString(), "Jan 3");
}

// Closing puts the key order back and choosing closes the same way: both find the chosen record
// by its key, so they read a few rows whatever the size of the table (walking the rows in key
// order up to the record, as a grid following the table would, reads it nearly whole here).
TYPED_TEST(LookupTest, ClosingAndChoosingReadAFewRowsWhereverTheRecordLies)
{
    this->watch();
    const auto closeWith = [this](const std::function<void(CustomerLookup &)> &close) {
        Table table(*this->db, "KLANT");
        CustomerLookup form(table);
        activate(form);
        typeMore(form, "KlantenZoekveldEdit", "bak");
        pressKey(form, "KlantenZoekveldEdit", Qt::Key_Down);
        this->statements.run.clear();
        close(form);
        EXPECT_EQ(table.indexFields(), QStringList{"Nummer"});
        EXPECT_LE(form.model().rowCount(), 2 * table.windowSize() + 1);
        return std::pair{form.GekozenNummer, int(this->statements.reads().size())};
    };
    // The second baker by name, number 2993 ("bakker 0007").
    EXPECT_EQ(closeWith([](CustomerLookup &f) { pressKey(f, "KlantenZoekveldEdit", Qt::Key_Return); }),
              std::pair(Customers - 7, 3));
    EXPECT_EQ(closeWith([](CustomerLookup &f) { pressKey(f, "DBGrid1", Qt::Key_Return); }),
              std::pair(Customers - 7, 4)); // the grid's row is found by key first
    EXPECT_EQ(closeWith([](CustomerLookup &f) { click(f, "AfsluitenBitBtn"); }), std::pair(0, 3));
}

// A record far from the rows the grid holds (the navigator's last, a table handed over on a record
// further on) is found by its key: the grid holds a window either side of it, and reads the rows
// before as the user goes up from there.
TYPED_TEST(LookupTest, TheGridFindsAFarRecordByItsKeyAndReadsOnUpwards)
{
    this->watch();
    Table table(*this->db, "KLANT");
    CustomerLookup form(table, "Naam", true);
    activate(form);
    this->statements.run.clear();
    QTest::mouseClick(form.DBNavigator->lastButton(), Qt::LeftButton);
    EXPECT_LE(this->statements.reads().size(), 4);
    EXPECT_LE(form.model().rowCount(), 3 * table.windowSize() + 1);
    const int last = form.Grid->currentRow();
    ASSERT_GE(last, 0);
    EXPECT_EQ(form.model().index(last, 1).data().toString(), "Zwart 2995");

    // Up to the first row held, and once more: the rows before it come, the cursor on the one
    // right before, and the table goes with it.
    form.Grid->setCurrentIndex(form.model().index(0, 1));
    const QString firstHeld = table.field("Naam").asString();
    this->statements.run.clear();
    pressKey(form, "DBGrid1", Qt::Key_Up);
    EXPECT_EQ(this->statements.reads().size(), 2); // the rows before, and the record by its key
    const QString before = table.field("Naam").asString();
    EXPECT_EQ(form.model().index(form.Grid->currentRow(), 1).data().toString(), before);
    table.next();
    EXPECT_EQ(table.field("Naam").asString(), firstHeld);

    Table handed(*this->db, "KLANT");
    handed.open();
    ASSERT_TRUE(handed.findKey({1}));
    this->statements.run.clear();
    CustomerLookup again(handed);
    EXPECT_LE(this->statements.reads().size(), 6);
    const int row = again.Grid->currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(again.model().index(row, 0).data().toInt(), 1);
}
