#include "stock/OndArt.h"
#include "stock/OndSpec.h"
#include "stock/OndTwee.h"
#include "stock/PurchaseOrders.h"
#include "stock/StockMutations.h"
#include "stock/TwoWheelerStock.h"

#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/LockTimeout.h"
#include "platform/ui/ModalForms.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/OrderedDelivery.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"
#include "support/UncommittedChange.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace FormDriver;

namespace
{

// A stock count or amount that two workstations change at once, on either engine.
template <class Engine> class StockRacesTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped())
            return;
        writeDeliveredMainGroups(db());
        fillMasterDataDemo(db());
        db().exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Voorraad\", \"VoorraadMuteren\", "
                  "\"VerkPrys\", \"SubGroep\", \"Btw\") VALUES ('P1', 'GAZ', 'Bel', 10, 1, 4.95, 1, 1)");
        db().exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"GroepNr\", \"SubGroepNr\", \"Merk\", "
                  "\"Type\", \"Inkoopprys\", \"Verkoopprys\", \"Aantal\", \"Minimum\", \"LeverancierNr\", \"Btw\", "
                  "\"Artikelsoort\") VALUES ('A1', 'GAZ', 1, 1, 1, 'Orange', 612.5, 999, 3, 0, 1, 2, 'Nieuw')");
        for (int specNr : {1, 2, 3})
            db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Afdruk\") "
                      "VALUES ('A1', 'GAZ', ?, ?, 'N')",
                      {specNr, QStringLiteral("GZ%1").arg(specNr)});
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    int value(const char *sql) { return db().selectValue(QString::fromLatin1(sql)).toInt(); }
    int aantal() { return value("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'"); }
    // The article form on P1 after "&Wijzigen".
    ModalForms::Holder<TOnderhoudVoorraadArtikelenForm> changingArticle()
    {
        auto form = ModalForms::create<TOnderhoudVoorraadArtikelenForm>();
        activate(*form);
        type(*form, "ZoekEditLev", "GAZ");
        type(*form, "ZoekEditArt", "P1");
        click(*form, "WijzigenBitBtn");
        EXPECT_EQ(form->state(), MaintenanceForm::State::Changing);
        return form;
    }
};
TYPED_TEST_SUITE(StockRacesTest, Engines, EngineNames);

StockMutations::TillLine tillSale()
{
    StockMutations::TillLine line;
    line.datum = QDate(2026, 3, 14);
    line.tijd = QTime(10, 42);
    line.artikelCode = QStringLiteral("P1");
    line.levKey = QStringLiteral("GAZ");
    line.bonNummer = 7;
    line.bonRegel = 1;
    line.omschrijving = QStringLiteral("Bel");
    line.aantal = 1;
    line.prijs = line.totaal = 4.95;
    return line;
}

} // namespace

TYPED_TEST(StockRacesTest, AStepThatRewritesACountKeepsWhatAnotherWorkstationIsWriting)
{
    if (this->IsSkipped())
        return;
    struct Case {
        const char *name;
        std::function<void(Database &)> other; // written, and committed while the step runs
        std::function<void(Database &)> step;
        const char *stored, *expected; // what the step leaves, and what it must equal
    };
    const QList<Case> cases = {
        // The stocktaking sets the stock to its count; its journal row says by how much.
        {"stocktaking after a till sale",
         [](Database &other) { StockMutations::bookTillLine(other, tillSale()); },
         [](Database &db) { StockMutations::correctStock(db, "P1", "GAZ", 3); },
         "SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'P1'",
         "SELECT 10 + SUM(\"Aantal\") FROM \"VoMut\" WHERE \"ArtikelCode\" = 'P1'"},
        // The article form's delete of a bike sets Aantal to the bikes left.
        {"bike deleted while another is sold",
         [](Database &other) { ASSERT_TRUE(sellBike(other, "GAZ", "A1", *readBike(other, "GAZ", "A1", 2))); },
         [](Database &db) { deleteBike(db, "GAZ", "A1", *readBike(db, "GAZ", "A1", 1)); },
         "SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'",
         "SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        whileAnotherWorkstationHoldsItsChange(this->settings, c.other, [&] { c.step(this->db()); });
        EXPECT_EQ(this->value(c.stored), this->value(c.expected));
    }
    // Each step came after the other's commit: the count stands, and the two bikes are gone.
    EXPECT_EQ(this->value("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'P1'"), 3);
    EXPECT_EQ(this->aantal(), 1);
}

TYPED_TEST(StockRacesTest, TheTwoWheelerFormMovesAantalByItsOwnChangeOnly)
{
    if (this->IsSkipped())
        return;
    // The form shows 3 bikes; another workstation sells one before "&Opslaan". Untouched, Aantal stays
    // what the sale left and no placeholder stands in for the sold bike; raised by one, it is one more.
    struct Case {
        const char *typedAantal; // nothing: the field is left as shown
        int aantal;
        QList<int> bikes;
    };
    const QList<Case> cases = {{nullptr, 2, {1, 3}}, {"4", 3, {1, 3, 4}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typedAantal ? c.typedAantal : "untouched");
        this->db().exec("DELETE FROM \"SPECIFIC\"");
        this->db().exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 3");
        for (int specNr : {1, 2, 3})
            this->db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", "
                            "\"Afdruk\") VALUES ('A1', 'GAZ', ?, '~', 'N')",
                            {specNr});
        auto form = ModalForms::create<TOnderhoudVoorraadTweewielersForm>();
        activate(*form);
        type(*form, "ZoekEditLev", "GAZ");
        type(*form, "ZoekEditArt", "A1");
        click(*form, "WijzigenBitBtn");
        ASSERT_EQ(form->state(), MaintenanceForm::State::Changing);
        type(*form, "KleurDBEdit", "Zwart");
        if (c.typedAantal)
            type(*form, "AantalDBEdit", c.typedAantal);
        ASSERT_TRUE(sellBike(*this->otherWorkstation(), "GAZ", "A1", *readBike(*this->otherWorkstation(), "GAZ", "A1", 2)));
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
        EXPECT_EQ(this->aantal(), c.aantal);
        QList<int> stored;
        for (const SqlRow &row :
             this->db().select("SELECT \"SpecNr\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' ORDER BY \"SpecNr\""))
            stored << row.value(0).toInt();
        EXPECT_EQ(stored, c.bikes);
        EXPECT_EQ(this->db().selectValue("SELECT \"Kleur\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'").toString(),
                  "Zwart");
    }
}

TYPED_TEST(StockRacesTest, TheArticleFormLeavesTheStockItDidNotChange)
{
    if (this->IsSkipped())
        return;
    auto form = this->changingArticle();
    type(*form, "OmschrijvingDBEdit", "Bel chroom");
    StockMutations::bookTillLine(*this->otherWorkstation(), tillSale());
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
    EXPECT_EQ(this->value("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'P1'"), 9);
}

TYPED_TEST(StockRacesTest, TheArticleFormWritesTheTypedStockAsAChangeOnTopOfTheStoredOne)
{
    if (this->IsSkipped())
        return;
    // "&Wijzigen" shows 10 and the user types 12; the till sells one before "&Opslaan" (committed
    // already, or still held open while the save runs). The save keeps the sale: 9 + 2 = 11.
    struct Case {
        const char *name;
        bool heldOpen;
    };
    for (const Case &c : {Case{"sale committed before the save", false}, Case{"sale committing during the save", true}}) {
        SCOPED_TRACE(c.name);
        this->db().exec("UPDATE \"ARTIKEL\" SET \"Voorraad\" = 10");
        auto form = this->changingArticle();
        EXPECT_EQ(text(*form, "VoorraadDBEdit"), "10");
        type(*form, "VoorraadDBEdit", "12");
        const auto sale = [](Database &other) { StockMutations::bookTillLine(other, tillSale()); };
        if (c.heldOpen) {
            whileAnotherWorkstationHoldsItsChange(this->settings, sale, [&] { click(*form, "OpslaanBitBtn"); });
        } else {
            sale(*this->otherWorkstation());
            click(*form, "OpslaanBitBtn");
        }
        EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
        EXPECT_EQ(this->value("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'P1'"), 11);
        EXPECT_EQ(text(*form, "VoorraadDBEdit"), "11");
    }
    // A minimum is a setting: saved as typed.
    auto form = this->changingArticle();
    type(*form, "MinimumDBEdit", "4");
    this->otherWorkstation()->exec("UPDATE \"ARTIKEL\" SET \"Minimum\" = 2");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(this->value("SELECT \"Minimum\" FROM \"ARTIKEL\" WHERE \"Code\" = 'P1'"), 4);
}

// The bike dialog shows bike 3 (GZ3) and the user types its lock number. Another workstation sells
// GZ3 and books a delivery in, whose bike gets number 3 again. "&Opslaan" does not write the sold
// bike's lock onto the delivered one: the user reads that the bike changed and chooses again.
TYPED_TEST(StockRacesTest, TheBikeDialogSavesOntoTheBikeItShowsOnly)
{
    if (this->IsSkipped())
        return;
    const auto sellAndDeliver = [](Database &other) {
        ASSERT_TRUE(sellBike(other, "GAZ", "A1", *readBike(other, "GAZ", "A1", 3)));
        bookOrderedDelivery(other, {0, "GAZ", "A1", 1, QDate(2026, 3, 20), Money::fromDouble(600)});
    };
    enum class Other { None, Committed, CommittingDuringTheSave };
    struct Case {
        const char *name;
        Other other;
        QStringList bike3; // FrameNr and SlotNr afterwards
    };
    const QList<Case> cases = {
        {"nothing meanwhile", Other::None, {"GZ3", "S-77"}},
        {"sold and delivered before the save", Other::Committed, {"~", ""}},
        {"sold and delivered during the save", Other::CommittingDuringTheSave, {"~", ""}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        this->db().exec("DELETE FROM \"SPECIFIC\" WHERE \"SpecNr\" = 3");
        this->db().exec(
            "INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Afdruk\") "
            "VALUES ('A1', 'GAZ', 3, 'GZ3', 'N')");
        this->db().exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 3");
        PromptRecorder prompts;
        if (c.other != Other::None)
            prompts.expect(Prompts::Kind::Information, BikeChangedMessage);
        auto dialog = ModalForms::create<TOnderhoudSpecificatieForm>("GAZ", "A1", 3);
        ASSERT_FALSE(dialog->NietOpenen);
        EXPECT_EQ(text(*dialog, "FrameNrDBEdit"), "GZ3");
        type(*dialog, "SlotNrDBEdit", "S-77");
        if (c.other == Other::Committed)
            sellAndDeliver(*this->otherWorkstation());
        if (c.other == Other::CommittingDuringTheSave)
            whileAnotherWorkstationHoldsItsChange(this->settings, sellAndDeliver,
                                                  [&] { click(*dialog, "OpslaanBitBtn"); });
        else
            click(*dialog, "OpslaanBitBtn");
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(dialog->result(), c.other == Other::None ? QDialog::Accepted : QDialog::Rejected);
        const SqlRow bike =
            this->db()
                .select("SELECT \"FrameNr\", \"SlotNr\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' AND "
                        "\"SpecNr\" = 3")
                .value(0);
        EXPECT_EQ(QStringList({bike.value(0).toString(), bike.value(1).toString()}), c.bike3);
        EXPECT_EQ(this->aantal(), 3);
        EXPECT_EQ(this->value("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1'"), 3);
    }
}

// Another workstation holds bike 3's row while the bike dialog saves it. Broken off as a deadlock
// (that workstation then wants the article's row, against the order every road keeps), the save runs
// once more and stores; a wait that runs out is told in Dutch and leaves the dialog open, and once
// the other is done the same save stores.
TYPED_TEST(StockRacesTest, TheBikeDialogRunsOnceMoreAfterADeadlockAndTellsALockWaitInDutch)
{
    if (this->IsSkipped())
        return;
    const auto holdBike3 = [](Database &other) {
        other.exec(
            "UPDATE \"SPECIFIC\" SET \"Locatie\" = 'Kelder' WHERE \"ArtikelNr\" = 'A1' AND \"SpecNr\" = 3");
    };
    const auto slotNr = [this] {
        return this->db()
            .selectValue("SELECT \"SlotNr\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' AND \"SpecNr\" = 3")
            .toString();
    };
    if constexpr (TypeParam::postgres) { // SQLite's write transactions never wait for each other in a circle
        PromptRecorder prompts;
        auto dialog = ModalForms::create<TOnderhoudSpecificatieForm>("GAZ", "A1", 3);
        type(*dialog, "SlotNrDBEdit", "S-77");
        whileAnotherWorkstationHoldsItsChange(
            this->settings, holdBike3, [&] { click(*dialog, "OpslaanBitBtn"); },
            [](Database &other) {
                other.select("SELECT 1 FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1' FOR UPDATE");
            });
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(slotNr(), "S-77");
    }

    ConnectionSettings impatient = this->settings;
    impatient.busyTimeoutMs = 200;
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(impatient));
    auto dialog = ModalForms::create<TOnderhoudSpecificatieForm>("GAZ", "A1", 3);
    type(*dialog, "SlotNrDBEdit", "S-88");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, LockTimeout::Message);
        whileAnotherWorkstationHoldsItsChange(
            this->settings, holdBike3, [&] { click(*dialog, "OpslaanBitBtn"); },
            [](Database &) { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); });
        EXPECT_EQ(prompts.texts(), QStringList{LockTimeout::Message});
    }
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_NE(slotNr(), "S-88");
    click(*dialog, "OpslaanBitBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(slotNr(), "S-88");
    EXPECT_EQ(
        this->db()
            .selectValue("SELECT \"Locatie\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' AND \"SpecNr\" = 3")
            .toString(),
        "Kelder");
}
