/*
 * Tests the conversion of a shop's guilder amounts to euros, on each engine the suite is typed
 * over. SetUp fills a small shop in guilders, amounts() lists what fields hold before and after,
 * and expectAmounts compares the stored values with one side of that list. The tests press the
 * start button, directly or by way of the main window, with scripted prompts in place of the user.
 * Apart from the amounts they check the two marks of a finished run, one in the settings file and
 * one in the database, except where a test sets such a mark itself.
 */
#include "shell/Euroconv.h"

#include "app/Modules.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SoleUse.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QProgressBar>
#include <QPushButton>

using namespace FormDriver;

namespace
{

// Both texts are compared word for word with what the form shows, so a change of wording there has
// to be made here too.
const QString Question = QStringLiteral("Weet u zeker dat u de Euroconversie wilt starten ?");
const QString Refusal = QStringLiteral("Euroconversie is reeds uitgevoerd, programma wordt afgesloten !!");

// One stored amount: where it is, what it holds in guilders and what it becomes in euros.
struct Amount {
    const char *table;
    const char *keyField;
    QVariant key;
    const char *field;
    // A null in both amounts stands for a field that is empty before the run and has to stay
    // empty.
    QVariant guilders;
    QVariant euros;
};

template <class Engine> class EuroConversionTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        ShellEngineFixture<Engine>::SetUp();
        // A skip in the base does not end this function, and without an engine there is no
        // database to fill.
        if (this->IsSkipped())
            return;
        // The modules declare their tables, so this precedes the call that creates the missing
        // ones.
        declareModules();
        RovenaDataModule->CreateMissingTables();
        fillShop();
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void add(const QString &table, const FieldValues &values) { RowWriter::insert(db(), table, values); }

    // A shop in guilders. Invoices 1 and 2 have three lines of 10,00 (each 4,54 in euros, together
    // 13,62) under a header of 30,00 (13,61): 1 is paid in full, 2 in part. Invoice 3 has a line with
    // a discount: 100,00 less 10,00 plus 50,00 is the header's 140,00.
    void fillShop()
    {
        add("2WIELERS", {{"ArtikelNr", "G1"}, {"LevKey", "GAZ"}, {"Inkoopprys", 1000}, {"Verkoopprys", 1500}});
        add("SPECIFIC", {{"ArtikelNr", "G1"}, {"LevKey", "GAZ"}, {"SpecNr", 1}, {"Inkoopprys", 1000}});
        add("ARTIKEL", {{"Code", "BEL"}, {"LevKey", "HH"}, {"VerkPrys", 10}, {"Inkoopprijs1", 5},
                        {"Inkoopprijs3", 0.5}, {"Marge1", 40}});
        add("BESTEL", {{"Nummer", 1}, {"Inkoopprys", 100}, {"Verkoopprys", 150}});
        add("PREMIE", {{"Verzekeraar", 1}, {"TabelNr", 1}, {"Waarde", 2000}, {"PremieR1", 100},
                       {"PremieR2", 80}, {"PremieR3", 60}});
        add("RGL2WIEL", {{"FactuurNr", 1}, {"VolgNr", 1}, {"Prys", 1000}, {"InkoopPrys", 700}});
        add("RGLONDER", {{"FactuurNr", 1}, {"VolgNr", 2}, {"Prys", 10}, {"InkoopPrys", 5}});
        add("RGLWERKP", {{"FactuurNr", 1}, {"VolgNr", 3}, {"Prys", 55}});
        add("Catalogi", {{"Code", "BEL"}, {"LevKey", "HH"}, {"InkoopPrijs", 5}, {"VerkoopPrijs", 10}});
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"Uurtarief\") VALUES (1, 55)"));
        for (int invoice : {1, 2}) {
            add("FACTUUR", {{"Nummer", invoice}, {"Bedrag", 30}, {"UurTarief", 55}, {"Korting_Materiaal", 10}});
            for (int line = 1; line <= 3; ++line)
                add("FACTRGL", {{"VerkoopNr", invoice}, {"VolgNr", line}, {"Prijs", 10}, {"Korting", 0},
                                {"InkoopPrijs", 6}});
        }
        add("BETAAL", {{"FactuurNr", 1}, {"Bedrag", 30}});
        add("BETAAL", {{"FactuurNr", 2}, {"Bedrag", 20}});
        // The discount of 10 is stored twice, in the header's Korting_Tweewielers and in the first
        // line's Korting, and both are expected to become 4,54.
        add("FACTUUR", {{"Nummer", 3}, {"Bedrag", 140}, {"Korting_Tweewielers", 10}});
        add("FACTRGL", {{"VerkoopNr", 3}, {"VolgNr", 1}, {"Prijs", 100}, {"Korting", 10}});
        add("FACTRGL", {{"VerkoopNr", 3}, {"VolgNr", 2}, {"Prijs", 50}, {"Korting", 0}});
        add("BETAAL", {{"FactuurNr", 3}, {"Bedrag", 140}});
    }

    // The euro figures follow the fixed rate of 2,20371 guilders, rounded to cents: 55 becomes
    // 24,96 and 0,50 becomes 0,23. The prices in 2WIELERS and SPECIFIC go to whole euros instead,
    // while the same 1000 on an invoice line in RGL2WIEL becomes 453,78. Marge1 and the Catalogi
    // price are listed with equal sides because the run has to leave them alone.
    static QList<Amount> amounts()
    {
        return {
            {"2WIELERS", "ArtikelNr", "G1", "Inkoopprys", 1000, 454}, // 453,78 to whole euros
            {"2WIELERS", "ArtikelNr", "G1", "Verkoopprys", 1500, 681},
            {"SPECIFIC", "ArtikelNr", "G1", "Inkoopprys", 1000, 454},
            {"ARTIKEL", "Code", "BEL", "VerkPrys", 10, 4.54},
            {"ARTIKEL", "Code", "BEL", "Inkoopprijs1", 5, 2.27},
            {"ARTIKEL", "Code", "BEL", "Inkoopprijs2", QVariant(), QVariant()},
            {"ARTIKEL", "Code", "BEL", "Inkoopprijs3", 0.5, 0.23},
            {"ARTIKEL", "Code", "BEL", "Marge1", 40, 40},
            {"BESTEL", "Nummer", 1, "Inkoopprys", 100, 45.38},
            {"BESTEL", "Nummer", 1, "Verkoopprys", 150, 68.07},
            {"PREMIE", "Verzekeraar", 1, "Waarde", 2000, 907.56},
            {"PREMIE", "Verzekeraar", 1, "PremieR1", 100, 45.38},
            {"PREMIE", "Verzekeraar", 1, "PremieR2", 80, 36.3},
            {"PREMIE", "Verzekeraar", 1, "PremieR3", 60, 27.23},
            {"RGL2WIEL", "FactuurNr", 1, "Prys", 1000, 453.78},
            {"RGL2WIEL", "FactuurNr", 1, "InkoopPrys", 700, 317.65},
            {"RGLONDER", "FactuurNr", 1, "Prys", 10, 4.54},
            {"RGLONDER", "FactuurNr", 1, "InkoopPrys", 5, 2.27},
            {"RGLWERKP", "FactuurNr", 1, "Prys", 55, 24.96},
            {"SYSTEEM", "FactuurNr", 1, "Uurtarief", 55, 24.96},
            {"Catalogi", "Code", "BEL", "InkoopPrijs", 5, 5},
            {"FACTUUR", "Nummer", 1, "UurTarief", 55, 24.96},
            {"FACTUUR", "Nummer", 1, "Korting_Materiaal", 10, 4.54},
            {"FACTUUR", "Nummer", 3, "Korting_Tweewielers", 10, 4.54},
            {"FACTRGL", "VerkoopNr", 3, "Korting", 10, 4.54},
            {"FACTRGL", "VerkoopNr", 3, "InkoopPrijs", QVariant(), QVariant()},
            // The full payment follows its header to the lines' 13,62; the partial one keeps 9,08.
            {"FACTUUR", "Nummer", 1, "Bedrag", 30, 13.62},
            {"BETAAL", "FactuurNr", 1, "Bedrag", 30, 13.62},
            {"FACTUUR", "Nummer", 2, "Bedrag", 30, 13.62},
            {"BETAAL", "FactuurNr", 2, "Bedrag", 20, 9.08},
            // 45,38 less 4,54 plus 22,69, not the prices alone (68,07).
            {"FACTUUR", "Nummer", 3, "Bedrag", 140, 63.53},
            {"BETAAL", "FactuurNr", 3, "Bedrag", 140, 63.53},
        };
    }

    // MAX picks invoice 3's discount of 10 over the 0 of its other line. It also ignores nulls, so
    // a null result means that no matching row holds a value.
    QVariant stored(const Amount &a)
    {
        // Of a document's lines, the highest.
        const QList<SqlRow> rows = db().select(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                                   .arg(Database::quoteIdentifier(a.field),
                                                        Database::quoteIdentifier(a.table),
                                                        Database::quoteIdentifier(a.keyField)),
                                               {a.key});
        return rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows.first().first();
    }

    // One list serves both outcomes: with true it proves the conversion, with false that a refused
    // run touched none of the listed fields.
    void expectAmounts(bool converted)
    {
        for (const Amount &a : amounts()) {
            const QVariant expected = converted ? a.euros : a.guilders;
            const QVariant value = stored(a);
            const std::string where = std::string(a.table) + "." + a.field + " " + a.key.toString().toStdString();
            if (expected.isNull())
                EXPECT_TRUE(value.isNull()) << where;
            else
                EXPECT_DOUBLE_EQ(value.toDouble(), expected.toDouble()) << where;
        }
    }

    // The two marks of a finished conversion are read here: the JA setting in the settings file
    // and, below, the number of rows in EUROCONV.
    bool iniGuard() { return RovenaSettings().isJa(RovenaIni::Euro); }
    qint64 guardRows()
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"EUROCONV\"")).toLongLong();
    }

    // Presses " &Start conversie" on a new window; returns the window's result.
    int start()
    {
        auto form = ModalForms::create<TEuroConversieForm>();
        activate(*form);
        click(*form, "StartBitBtn");
        // -1 marks a window that is still open. It cannot be mistaken for a result, as
        // QDialog::Rejected is 0 and QDialog::Accepted is 1.
        if (form->isVisible())
            return -1;
        return form->result();
    }
};
TYPED_TEST_SUITE(EuroConversionTest, Engines, EngineNames);

// Starts from the menu handler instead of start(), so the way the main window opens the form is
// covered too.
TYPED_TEST(EuroConversionTest, TheMainWindowsHandlerConvertsEveryListedAmountOnceAndSetsBothGuards)
{
    this->addCompany();
    THoofdmenu *window = this->makeMainWindow();
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, Question, Prompts::Answer::Yes);
    ModalFormScript forms;
    // Both flags begin as false, so a run that never moves the progress bar fails the checks
    // below.
    bool disabledWhileRunning = false;
    bool openAfterCloseAttempts = false;
    forms.on<TEuroConversieForm>([&](TEuroConversieForm &form) {
        // The progress signal is the test's way into the middle of the run. Each change overwrites
        // both flags, so they end up with the state seen at the last one.
        QObject::connect(form.VoortgangProgressBar, &QProgressBar::valueChanged, &form, [&] {
            disabledWhileRunning = !form.StartBitBtn->isEnabled() && !form.AfsluitenBitBtn->isEnabled();
            // The title bar's close and Escape while the rows are being converted.
            form.close();
            form.reject();
            openAfterCloseAttempts = form.isVisible();
        });
        EXPECT_EQ(form.parent(), nullptr);
        click(form, "StartBitBtn");
        return -1; // the form closes itself
    });
    window->EUROConversie1Click();

    EXPECT_EQ(forms.timesShown<TEuroConversieForm>(), 1);
    EXPECT_EQ(prompts.texts(), QStringList{Question});
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(openAfterCloseAttempts);
    this->expectAmounts(true);
    EXPECT_TRUE(this->iniGuard());
    // Exactly one row: the run has to add its mark once.
    EXPECT_EQ(this->guardRows(), 1);
}

TYPED_TEST(EuroConversionTest, EitherGuardAloneMakesASecondRunOnlyRefuse)
{
    for (const bool iniOnly : {true, false}) {
        SCOPED_TRACE(iniOnly ? "settings file" : "database");
        // Clears both marks first, so nothing is left from the earlier pass and exactly one is set
        // when the window starts. A form that looked at one mark alone would convert in the other
        // pass.
        this->db().exec(QStringLiteral("DELETE FROM \"EUROCONV\""));
        this->writeIni("EURO", "EURO", "");
        // The database mark is a row with a null Uitgevoerd, so the row's presence has to be
        // enough for a refusal.
        if (iniOnly)
            this->writeIni("EURO", "EURO", "JA");
        else
            this->db().exec(QStringLiteral("INSERT INTO \"EUROCONV\" (\"Uitgevoerd\") VALUES (NULL)"));
        PromptRecorder prompts;
        // No question is scripted: the refusal has to come without the user being asked to
        // confirm.
        prompts.expect(Prompts::Kind::Information, Refusal);
        EXPECT_EQ(this->start(), QDialog::Rejected);
        EXPECT_EQ(prompts.texts(), QStringList{Refusal});
        this->expectAmounts(false);
    }
}

TYPED_TEST(EuroConversionTest, AFailingStepUndoesEveryTableAndTheRunCanSimplyStartAgain)
{
    // Copied before the drop, because the table is created again from this definition for the
    // second run.
    const TableDef premie = *TableDefs::find("PREMIE");
    this->db().dropTable("PREMIE"); // step 7 cannot open its table
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::YesNo, Question, Prompts::Answer::Yes);
        // The wording of the error is left open; the checks below ask just for its kind and for
        // some text.
        prompts.allowUnscriptedMessages();
        auto form = ModalForms::create<TEuroConversieForm>();
        activate(*form);
        click(*form, "StartBitBtn");
        // An ASSERT, because the lines below read the second message and would go past the end of
        // a shorter list.
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_EQ(prompts.shown()[1].kind, Prompts::Kind::Error);
        EXPECT_FALSE(prompts.shown()[1].text.isEmpty());
        EXPECT_TRUE(form->isVisible());
        // Both buttons have to work again after the failure, so the user can retry or leave.
        EXPECT_TRUE(form->StartBitBtn->isEnabled());
        EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    }
    EXPECT_FALSE(this->iniGuard());
    EXPECT_EQ(this->guardRows(), 0);
    // PREMIE does not exist at this point and cannot be queried. The other tables must hold their
    // guilders again, including those converted before the failing step.
    for (const Amount &a : this->amounts())
        if (QLatin1String(a.table) != QLatin1String("PREMIE")) {
            EXPECT_DOUBLE_EQ(this->stored(a).toDouble(), a.guilders.toDouble()) << a.table << "." << a.field;
        }

    this->db().createTable(premie);
    // Dropping the table took its row along, so the same values as in fillShop are put back for
    // the full check after the second run.
    this->add("PREMIE", {{"Verzekeraar", 1}, {"TabelNr", 1}, {"Waarde", 2000}, {"PremieR1", 100},
                         {"PremieR2", 80}, {"PremieR3", 60}});
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, Question, Prompts::Answer::Yes);
    EXPECT_EQ(this->start(), QDialog::Accepted);
    this->expectAmounts(true);
    EXPECT_TRUE(this->iniGuard());
}

TYPED_TEST(EuroConversionTest, AnotherWorkstationInMakesItRefuseBeforeAnythingIsWritten)
{
    auto other = this->otherWorkstation();
    // The claim lasts until the end of the test, so the other workstation counts as present during
    // the whole attempt.
    PresenceClaim theirs(*other);
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, Question, Prompts::Answer::Yes);
    prompts.expect(Prompts::Kind::Warning, SoleUse::refusedMessage());
    EXPECT_EQ(this->start(), -1); // stays open: the user may try again when the other is out
    // The order of the texts shows that the other workstation is looked for after the user has
    // said yes.
    EXPECT_EQ(prompts.texts(), (QStringList{Question, SoleUse::refusedMessage()}));
    this->expectAmounts(false);
    EXPECT_FALSE(this->iniGuard());
    EXPECT_EQ(this->guardRows(), 0);
}

TYPED_TEST(EuroConversionTest, NeeAtTheQuestionClosesTheWindowAndChangesNothing)
{
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, Question, Prompts::Answer::No);
    // Rejected and not -1: answering No closes the window, whereas the refusal for another
    // workstation leaves it open.
    EXPECT_EQ(this->start(), QDialog::Rejected);
    this->expectAmounts(false);
    EXPECT_FALSE(this->iniGuard());
    EXPECT_EQ(this->guardRows(), 0);
}

} // namespace
