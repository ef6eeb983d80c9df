/*
 * Runs the purchasing functions and the delivery form against each database engine, mostly with a
 * second connection acting as another workstation. In the tests "ours" is the connection under
 * test and "theirs" is the rival. A statement observer on ours slips the rival's write in just
 * before one of our statements, which makes a race repeatable. Tests that need two writers at once
 * are skipped on SQLite. The last test goes through the form, because the stale list it is about
 * lives there.
 */
#include "masterdata/MasterDataModule.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "stock/Levering.h"
#include "stock/NaarVoor.h"
#include "stock/PurchaseOrders.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"
#include "support/UncommittedChange.h"

#include <QDate>
#include <tuple>

using namespace FormDriver;

namespace
{

// Each test body is compiled once per engine. Because the base class depends on the template
// parameter, the bodies must reach inherited members through this->.
template <class Engine> class PurchasingEnginesTest : public ShellEngineFixture<Engine>
{
protected:
    // Both modules are declared before the base SetUp runs. Keep that order, since the test bodies
    // use their tables straight after it.
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        ShellEngineFixture<Engine>::SetUp();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void addArticle(const QString &artikelNr, const QString &levKey, int merk, int aantal, int minimum)
    {
        db().exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Merk\", \"GroepNr\", \"Inkoopprys\", "
                  "\"Verkoopprys\", \"Aantal\", \"Minimum\", \"LeverancierNr\") VALUES (?, ?, ?, 1, 600, 999, ?, ?, 1)",
                  {artikelNr, levKey, merk, aantal, minimum});
    }
    // Takes the connection as a parameter so that either workstation can be the writer. The line
    // has one ordered and none delivered, so one bike is still to come.
    void addLine(Database &on, int nummer, const QString &artikelNr, int leverweek)
    {
        on.exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\", \"Geleverd\", "
                "\"Leverweek\", \"Open\") VALUES (?, ?, 'GAZ', 1, 0, ?, 'Ja')",
                {nummer, artikelNr, leverweek});
    }
    static int rows(Database &on, const QString &table)
    {
        // A table name cannot be bound as a parameter, so it goes into the text as a quoted
        // identifier.
        return on.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt();
    }
};
TYPED_TEST_SUITE(PurchasingEnginesTest, Engines, EngineNames);

} // namespace

TYPED_TEST(PurchasingEnginesTest, TwoWorkstationsBuildTheirOwnAdviceAndDeliveryListsAtOnce)
{
    if (this->IsSkipped())
        return;
    using namespace PurchaseOrders;
    Database &ours = this->db();
    this->addArticle("A1", "GAZ", 1, 0, 2);
    this->addArticle("B1", "GAZ", 2, 0, 1);
    this->addLine(ours, 1, "A1", 2620);
    this->addLine(ours, 2, "B1", 2610);
    auto theirs = this->otherWorkstation();

    // A1 has a minimum of 2, no stock and 1 on order, so it is 1 short and gives a row. B1 has a
    // minimum of 1 and 1 on order, so it gives none. An empty brand means no brand filter.
    EXPECT_EQ(buildAdvice(ours, std::nullopt), 1); // A1: one of two on order
    EXPECT_EQ(buildAdvice(*theirs, 2), 0);         // brand 2 only: B1 is on order
    EXPECT_EQ(buildDeliveries(ours, DeliverySort::Week), 2);
    // Added after our delivery list was built: ours must stay at 2 rows while theirs, built next,
    // has 3.
    this->addLine(*theirs, 3, "A1", 2605);
    EXPECT_EQ(buildDeliveries(*theirs, DeliverySort::ArticleNumber), 3);

    EXPECT_EQ(this->rows(ours, AdviceTable), 1);
    EXPECT_EQ(this->rows(*theirs, AdviceTable), 0);
    EXPECT_EQ(this->rows(ours, DeliveryTable), 2);
    EXPECT_EQ(ours.select("SELECT \"Nummer\" FROM \"TempLev\" ORDER BY \"LeverWeek\"").value(0).value(0).toInt(), 2);
    EXPECT_EQ(this->rows(*theirs, DeliveryTable), 3);
    // Both workstations use the same table names, so dropping theirs would empty ours if the lists
    // were shared.
    theirs->dropScratchTable(DeliveryTable);
    theirs->dropScratchTable(AdviceTable);
    EXPECT_EQ(this->rows(ours, DeliveryTable), 2);
    EXPECT_EQ(this->rows(ours, AdviceTable), 1);
}

TYPED_TEST(PurchasingEnginesTest, ANewLineMovesOnWhenAnotherWorkstationTookItsNumber)
{
    if (this->IsSkipped())
        return;
    if constexpr (!TypeParam::postgres)
        GTEST_SKIP() << "SQLite lets one workstation at a time write, from the highest number on";
    using namespace PurchaseOrders;
    Database &ours = this->db();
    this->addArticle("A1", "GAZ", 1, 0, 0);
    auto theirs = this->otherWorkstation();
    int taken = 0, takeAtMost = 1;
    // The observer sees our INSERT before it is executed, and the first parameter is the number we
    // are about to use. Writing that number through the other connection first makes our insert
    // hit the key. The rival's own INSERT runs on a connection without this observer, so it does
    // not trigger itself.
    ours.setStatementObserver([&](const QString &sql, const QVariantList &params) {
        if (taken < takeAtMost && sql.startsWith(QLatin1String("INSERT INTO \"BESTEL\""))) {
            ++taken;
            this->addLine(*theirs, params.value(0).toInt(), "X", 2601);
        }
    });
    std::optional<NewLine> line = lineForArticle(ours, "GAZ", "A1");
    ASSERT_TRUE(line);
    line->aantal = 2;
    line->leverweek = 2612;
    line->datum = QDate(2026, 3, 2);
    // Number 1 is taken by the rival just in time, so the second attempt gets 2.
    EXPECT_EQ(addLine(ours, *line), 2);

    // A number taken again and again: the key violation stands, and nothing of ours is written.
    takeAtMost = 1000;
    // The rival may now take far more numbers than addLine is willing to try, so the call has to
    // end in the exception instead of looping on.
    EXPECT_THROW(addLine(ours, *line), KeyViolation);
    // The observer holds references to local variables and would also see the statements that
    // follow.
    ours.setStatementObserver({});
    // The rival's lines carry article X, so this counts only ours: the one that got number 2.
    EXPECT_EQ(ours.selectValue("SELECT COUNT(*) FROM \"BESTEL\" WHERE \"ArtikelNr\" = 'A1'").toInt(), 1);
}

TYPED_TEST(PurchasingEnginesTest, ADeliveryAddsToTheStockAsItIsWhenItIsWritten)
{
    if (this->IsSkipped())
        return;
    if constexpr (!TypeParam::postgres)
        GTEST_SKIP() << "SQLite lets no other workstation write while the delivery reads";
    using namespace PurchaseOrders;
    Database &ours = this->db();
    this->addArticle("A1", "GAZ", 1, 2, 0);
    this->addLine(ours, 1, "A1", 2610);
    auto theirs = this->otherWorkstation();
    bool sold = false;
    ours.setStatementObserver([&](const QString &sql, const QVariantList &) {
        // Another workstation sells one just before the delivery takes the article's row.
        if (!sold && sql.contains(QLatin1String("\"2WIELERS\""))) {
            sold = true;
            theirs->exec("UPDATE \"2WIELERS\" SET \"Aantal\" = \"Aantal\" - 1 WHERE \"ArtikelNr\" = 'A1'");
        }
    });
    // The stock was 2, the sale makes it 1 and the delivery adds 2, giving 3. Adding to a stock of
    // 2 read before the sale would give 4 and lose the sale.
    EXPECT_EQ(bookDelivery(ours, {1, "GAZ", "A1", 2, QDate(2026, 3, 2), Money::fromDouble(600)}), Booked::Done);
    ours.setStatementObserver({});
    EXPECT_TRUE(sold);
    EXPECT_EQ(ours.selectValue("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'").toInt(), 3);
}

TYPED_TEST(PurchasingEnginesTest, AnArticlesOpenLinesAreThoseWhoseOpenBeginsWithJ)
{
    if (this->IsSkipped())
        return;
    for (const auto &[nummer, artikelNr, open] : {std::tuple{1, "A1", "Ja"}, std::tuple{2, "A1", "Nee"},
                                                  std::tuple{3, "A1", "J"}, std::tuple{4, "A2", "Ja"},
                                                  std::tuple{5, "A1", ""}})
        this->db().exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Open\") VALUES (?, ?, 'GAZ', ?)",
                        {nummer, artikelNr, open});
    EXPECT_EQ(PurchaseOrders::openLines(this->db(), "A1", "GAZ"), (QList<int>{1, 3}));
    // The same article number under another LevKey is a different article.
    EXPECT_TRUE(PurchaseOrders::openLines(this->db(), "A1", "BAT").isEmpty());
}

// Both workstations list open line 1 of A1 (two ordered, none delivered). The other books from its
// list first, or while this one's booking waits, or deletes the line: this one's booking from its
// list as it was is refused in Dutch and books nothing, so nothing arrives twice.
TYPED_TEST(PurchasingEnginesTest, ADeliveryBookedFromAStaleListIsRefusedAndNothingIsBookedTwice)
{
    if (this->IsSkipped())
        return;
    using namespace PurchaseOrders;
    // The inner lambda copies the quantity because it is stored in the case list and runs after
    // this call has returned. It must return void, since ASSERT_EQ leaves its function without a
    // value, and a failure there ends only the lambda.
    const auto booking = [](int aantal) {
        return [aantal](Database &o) {
            ASSERT_EQ(bookDelivery(o, {1, "GAZ", "A1", aantal, QDate(2026, 3, 2), Money::fromDouble(600), 0}),
                      Booked::Done);
        };
    };
    struct Case {
        const char *name;
        std::function<void(Database &)> other;
        bool whileOursWaits;
        int aantal;       // the article's afterwards: only the other's bikes
        QString geleverd; // the line's afterwards, empty when it is gone
    };
    const QList<Case> cases = {
        {"booked in full", booking(2), false, 2, "2 Nee"},
        {"booked in part", booking(1), false, 1, "1 Ja"},
        {"deleted", [](Database &o) { ASSERT_TRUE(deleteLine(o, 1)); }, false, 0, ""},
        {"booked while this booking waits", booking(2), true, 2, "2 Nee"},
    };
    this->addArticle("A1", "GAZ", 1, 0, 0);
    auto theirs = this->otherWorkstation();
    Database &ours = this->db();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: one line with nothing delivered, no SPECIFIC rows
        // and no stock. Without this reset the bikes booked in one case would count in the next.
        ours.exec("DELETE FROM \"BESTEL\"");
        ours.exec("DELETE FROM \"SPECIFIC\"");
        ours.exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 0");
        this->addLine(ours, 1, "A1", 2610);
        // The fixture's line orders 1, but the cases need 2 so that booking 1 is a part delivery
        // that leaves the line open.
        ours.exec("UPDATE \"BESTEL\" SET \"Aantal\" = 2");
        // The form has to load its list before the other workstation acts; opened later it would
        // show the new state and there would be nothing stale to refuse.
        auto form = ModalForms::create<TLeveringenForm>();
        activate(*form);
        ASSERT_TRUE(form->LeveringenDBGrid->tableModel()->table().locate("Nummer", 1));
        if (!c.whileOursWaits)
            c.other(*theirs);
        ModalFormScript forms;
        forms.on<TNaarVoorraadForm>([](TNaarVoorraadForm &dialog) {
            // The dialog still offers 2, even where the other has already booked: the quantity
            // comes from the list as it was loaded.
            EXPECT_EQ(text(dialog, "AantalNaarVoorraadEdit"), "2");
            type(dialog, "DatumBoekingMaskEdit", "12-03-2026");
            click(dialog, "BoekenBitBtn");
            return QDialog::Rejected;
        });
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, LineChangedMessage);
        // Here the other's change is still uncommitted when our click starts, so the dialog and
        // the booking run against a row that is being changed. The refusal must then come from the
        // state found after the wait.
        if (c.whileOursWaits)
            whileAnotherWorkstationHoldsItsChange(this->settings, c.other,
                                                  [&] { click(*form, "BoekenBitBtn"); });
        else
            click(*form, "BoekenBitBtn");
        EXPECT_EQ(prompts.texts(), QStringList{LineChangedMessage});
        EXPECT_EQ(ours.selectValue("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'").toInt(),
                  c.aantal);
        // A booking leaves one SPECIFIC row per bike, so this count equals the stock. A double
        // booking would show in both.
        EXPECT_EQ(this->rows(ours, "SPECIFIC"), c.aantal);
        const SqlRow line =
            ours.select("SELECT \"Geleverd\", \"Open\" FROM \"BESTEL\" WHERE \"Nummer\" = 1").value(0);
        // A deleted line gives an empty row, which maps to the empty text of that case.
        EXPECT_EQ(line.isEmpty() ? QString() : line.value(0).toString() + " " + line.value(1).toString(),
                  c.geleverd);
    }
}
