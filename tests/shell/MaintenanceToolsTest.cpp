/*
 * Drives the upgrade form, the repair form and the system monitor through their own buttons and
 * menu items, then compares the messages, the memo text and the database with what a maintainer
 * should find. A test first puts old or foreign structures in the database, then creates the form,
 * because the upgrade form fills its list of tables while it is created. After that it activates
 * the form and clicks. The shared state is global: the data module's connection, the monitor
 * pointer and the request to end the program. The last test stands apart from the typed suite and
 * starts the whole program while a maintenance step holds the data folder.
 */
#include "shell/ReorgDb.h"
#include "shell/UpdTab.h"
#include "shell/sysmon.h"

#include "platform/db/SchemaUpgrade.h"
#include "platform/db/SoleUse.h"
#include "platform/db/Table.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/Menu.h"
#include "shell/Startup.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace FormDriver;

namespace
{

// Being a template on the engine, the fixture is a dependent base. That is why the tests reach its
// members through this->; a bare db() would not compile there.
template <class Engine> class MaintenanceToolsTest : public ShellEngineFixture<Engine>
{
protected:
    // Dereferences the global data module, so it can't be used once a test has closed the main
    // window and the module is gone.
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    // BEDRIJF as an older release had it: Naam longer, no BtwNr, a Telex field since dropped.
    void makeOldCompanyTable()
    {
        // Edits a copy of the declared table, so the old table differs from the release in these
        // three points and nothing else. It leans on the declared order: BtwNr must be the last
        // field and Naam the one at index 1, or the wrong fields change without a compile error.
        TableDef old = *TableDefs::find(QStringLiteral("BEDRIJF"));
        old.fields.removeLast(); // BtwNr
        old.fields[1].size = 40;
        old.fields.append(FieldDef::text("Telex", 10));
        db().dropTable(old.name);
        db().createTable(old);
        // Both names fit the shorter Naam of the release as well, so these rows by themselves
        // convert. One Telex is filled and one is NULL, and the field is dropped in either case.
        db().exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\", \"Plaats\", \"Telex\") VALUES "
                                 "(1, 'Fietsen Jansen', 'Zwolle', '12345'), (2, 'Tweewielers Smit', 'Kampen', NULL)"));
    }
    // TOEGANG once keyed by a third field too: two rows share the key the release declares.
    void makeOldRightsTableThatCannotConvert()
    {
        // With Niveau in the key, (piet, Klanten1, 1) and (piet, Klanten1, 2) are two different
        // rows. Once the key is cut back to User and ProgNaam both read (piet, Klanten1), so
        // copying the second one has to fail.
        TableDef old = *TableDefs::find(QStringLiteral("TOEGANG"));
        old.fields.append(FieldDef::shortInt("Niveau"));
        old.primaryKey.append(QStringLiteral("Niveau"));
        db().dropTable(old.name);
        db().createTable(old);
        db().exec(QStringLiteral("INSERT INTO \"TOEGANG\" (\"User\", \"ProgNaam\", \"Niveau\") VALUES "
                                 "('piet', 'Klanten1', 1), ('piet', 'Klanten1', 2)"));
    }
    // Reads the structure from the database itself and not from the declared tables, so it tells
    // what an upgrade really did. Generated columns are left out because they belong to the
    // engine's side of the table and not to its fields.
    QStringList columns(const QString &table)
    {
        QStringList names;
        for (const SchemaUpgrade::Column &c : SchemaUpgrade::read(db(), table).columns)
            if (!c.generated)
                names << c.name;
        return names;
    }
    QStringList listed(TUpdateTabellenForm &form)
    {
        QStringList names;
        for (int i = 0; i < form.FileListBox->count(); ++i)
            names << form.FileListBox->item(i)->text();
        return names;
    }
    // Splitting an empty memo gives a list with one empty string, not an empty list. Tests that
    // want an untouched memo therefore look at toPlainText() directly.
    QStringList memo(const QPlainTextEdit *edit) { return edit->toPlainText().split(u'\n'); }
};
TYPED_TEST_SUITE(MaintenanceToolsTest, Engines, EngineNames);

// Covers three kinds of work in one run: BEDRIJF with fields changed, added and dropped, PERSONL
// with one field missing, and TEKST missing as a whole.
TYPED_TEST(MaintenanceToolsTest, AnUpgradeMovesTheCommonFieldsAndTheProgramGoesOnOnTheNewStructure)
{
    this->makeOldCompanyTable();
    this->db().dropTable(QStringLiteral("TEKST"));
    TableDef oldStaff = *TableDefs::find(QStringLiteral("PERSONL"));
    // The field is looked up by name, so this keeps working when the declaration of PERSONL gets
    // another order.
    oldStaff.fields.removeAt(oldStaff.fieldIndex("Opmerking"));
    this->db().dropTable(oldStaff.name);
    this->db().createTable(oldStaff);
    // The accented capital is there for the search at the end, which looks for this name through
    // the rebuilt index.
    this->db().exec(QStringLiteral("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (4, 'Érik de Vries')"));
    Table open(this->db(), QStringLiteral("BEDRIJF")); // a form of this program has it open
    // Both fields exist in the old and in the new structure. A list that named Telex would have
    // nothing to read after the upgrade.
    open.setFieldList({"Nummer", "Naam"});
    open.open();

    auto form = ModalForms::create<TUpdateTabellenForm>();
    // Checked before the form is activated: the list is already complete when the form has been
    // created.
    EXPECT_EQ(this->listed(*form), QStringList({"BEDRIJF", "PERSONL", "TEKST"}));
    PromptRecorder prompts;
    // Messages without a script are recorded instead of failing the test, so the exact list can be
    // compared afterwards.
    prompts.allowUnscriptedMessages();
    activate(*form);
    click(*form, "StartBitBtn");

    EXPECT_EQ(prompts.texts(), QStringList{"Update gereed !"});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The report follows the order of the list: one line for each converted table, then the new
    // table with its own wording, framed by ruler lines of fixed lengths.
    const QStringList expected = {"Start met update", QString(75, u'*'), QString(75, u' '),
                                  "Update van tabel BEDRIJF is successvol!", "Update van tabel PERSONL is successvol!",
                                  "Nieuwe tabel: TEKST is toegevoegd!",
                                  QString(44, u' '), "Einde update", QString(50, u'=')};
    EXPECT_EQ(this->memo(form->ResultaatMemo), expected);

    EXPECT_FALSE(this->columns("BEDRIJF").contains("Telex"));
    EXPECT_TRUE(this->db().tableExists("TEKST"));
    // Asks the schema comparison directly, so a structure that merely looks right by its column
    // names is not enough.
    EXPECT_FALSE(SchemaUpgrade::needsUpgrade(this->db(), *TableDefs::find("BEDRIJF")));
    const QList<SqlRow> rows = this->db().select(
        QStringLiteral("SELECT \"Nummer\", \"Naam\", \"Plaats\", \"BtwNr\" FROM \"BEDRIJF\" ORDER BY \"Nummer\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), "Fietsen Jansen");
    EXPECT_EQ(rows[1][2].toString(), "Kampen");
    // BtwNr has no counterpart in the old table, so the moved rows hold NULL there and not an
    // empty text.
    EXPECT_TRUE(rows[0][3].isNull());
    // The open cursor reads the new structure, through statements prepared anew.
    ASSERT_TRUE(open.isActive());
    open.first();
    EXPECT_EQ(open.field("Naam").asString(), "Fietsen Jansen");
    open.next();
    EXPECT_EQ(open.field("Naam").asString(), "Tweewielers Smit");
    // The case-blind index stands again on the moved rows.
    Table staff(this->db(), QStringLiteral("PERSONL"));
    staff.setIndexName(QStringLiteral("NaamIndex"));
    staff.open();
    // The search text "erik" has to find "Érik de Vries": the partial key compares the first four
    // characters, and both the capital and its accent are ignored.
    EXPECT_TRUE(staff.locate("Naam", "erik", {.caseInsensitive = true, .partialKey = true}));
    // Nothing is left to do.
    auto again = ModalForms::create<TUpdateTabellenForm>();
    EXPECT_TRUE(this->listed(*again).isEmpty());
}

// BEDRIJF can be converted and TOEGANG can't. Since BEDRIJF comes first, its finished conversion
// has to be undone when the second table fails, which shows that the run is one unit.
TYPED_TEST(MaintenanceToolsTest, AFailureInTheSecondTableLeavesBothAsTheyWere)
{
    this->makeOldCompanyTable();
    this->makeOldRightsTableThatCannotConvert();
    auto form = ModalForms::create<TUpdateTabellenForm>();
    // An ASSERT, because the test proves the undoing only when BEDRIJF is handled before the table
    // that fails.
    ASSERT_EQ(this->listed(*form), QStringList({"BEDRIJF", "TOEGANG"}));
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    activate(*form);
    click(*form, "StartBitBtn");

    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Error, "Gereed...maar er is een fout opgetreden."));
    const QStringList lines = this->memo(form->ResultaatMemo);
    EXPECT_TRUE(lines.contains("Update TOEGANG is mislukt!!!"));
    EXPECT_TRUE(lines.contains("Foutmelding: Key violation."));
    // Even the table that had gone well gets no success line, because its conversion did not last.
    EXPECT_FALSE(lines.filter("successvol").size());
    EXPECT_EQ(lines.filter("Er is niets gewijzigd").size(), 1);
    EXPECT_TRUE(this->columns("BEDRIJF").contains("Telex"));
    // Telex present and BtwNr absent together show the old structure; either check alone would
    // also pass on a half-converted table.
    EXPECT_FALSE(this->columns("BEDRIJF").contains("BtwNr"));
    EXPECT_TRUE(this->columns("TOEGANG").contains("Niveau"));
    // Counting the rows shows that the data came through the failed run too, not just the columns.
    EXPECT_EQ(this->db().selectValue("SELECT COUNT(*) FROM \"BEDRIJF\"").toInt(), 2);
    EXPECT_EQ(this->db().selectValue("SELECT COUNT(*) FROM \"TOEGANG\"").toInt(), 2);
}

TYPED_TEST(MaintenanceToolsTest, ATextTooLongForItsNewSizeFailsTheRun)
{
    this->makeOldCompanyTable();
    // Thirty characters fit the old size of 40 but not the declared size. The run must fail on
    // this row instead of cutting the name short.
    this->db().exec(QStringLiteral("UPDATE \"BEDRIJF\" SET \"Naam\" = ? WHERE \"Nummer\" = 2"), {QString(30, u'x')});
    auto form = ModalForms::create<TUpdateTabellenForm>();
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    activate(*form);
    click(*form, "StartBitBtn");
    EXPECT_TRUE(this->memo(form->ResultaatMemo).contains("Update BEDRIJF is mislukt!!!"));
    // Matches the start of the error line, so the field is pinned down while the rest of the
    // wording stays free.
    EXPECT_EQ(this->memo(form->ResultaatMemo).filter("Foutmelding: Veld Naam").size(), 1);
    EXPECT_TRUE(this->columns("BEDRIJF").contains("Telex"));
}

// No table is out of date here, so the start button has nothing to work on. The first answer
// brings the same question back and the second one ends it; the work folder is emptied all the
// same.
TYPED_TEST(MaintenanceToolsTest, NothingToUpgradeAsksAgainUntilCancel)
{
    // The work folder of an earlier run, with a link that leads out of it.
    const QString work = this->dataFolder() + "/TempUpd";
    QDir().mkpath(work + "/sub");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. It
    // sits in a subfolder, so clearing just the top level would not be enough.
    QFile(work + "/sub/BEDRIJF.DB").open(QIODevice::WriteOnly);
    QDir().mkpath(this->dataFolder() + "/../buiten");
    const QString outside = this->dataFolder() + "/../buiten/bewaren.txt";
    QFile(outside).open(QIODevice::WriteOnly);
    // Clearing the work folder has to remove the link itself. A delete that walked through it
    // would take bewaren.txt along, which the last check of this test would notice.
    QFile::link(this->dataFolder() + "/../buiten", work + "/link");

    auto form = ModalForms::create<TUpdateTabellenForm>();
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::OkCancel, "Kan geen updatetabellen vinden!!", Prompts::Answer::Yes);
    prompts.expect(Prompts::Kind::OkCancel, "Kan geen updatetabellen vinden!!", Prompts::Answer::No);
    activate(*form);
    click(*form, "StartBitBtn");
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(form->ResultaatMemo->toPlainText().isEmpty());
    EXPECT_TRUE(QDir(work).exists());
    // The System filter makes QDir count links whose target is gone, and Hidden counts dot files.
    // Without them a leftover could pass for an empty folder.
    EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(outside));
}

TYPED_TEST(MaintenanceToolsTest, ATableWithForeignKeysStopsTheUpgradeBeforeAnyChange)
{
    this->makeOldCompanyTable();
    this->db().dropTable(QStringLiteral("TEKST"));
    // TEKST now refers to BEDRIJF, which must exist before this statement runs. BEDRIJF still
    // needs its upgrade, and replacing it would touch the table that the reference depends on.
    this->db().exec(QStringLiteral("CREATE TABLE \"TEKST\" (\"Nummer\" SMALLINT PRIMARY KEY, \"Tekst\" VARCHAR(80), "
                                   "\"Bedrijf\" INTEGER REFERENCES \"BEDRIJF\" (\"Nummer\"))"));
    auto form = ModalForms::create<TUpdateTabellenForm>();
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    activate(*form);
    click(*form, "StartBitBtn");
    // The referring table and the one it refers to are both refused.
    for (const char *name : {"BEDRIJF", "TEKST"})
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Warning,
                                     QStringLiteral("Tabel %1 bevat referential integreties\ren kan niet geconverteerd "
                                                    "worden.\rAls u deze tabel alsnog wilt converteren zult u\reerst "
                                                    "deze check moeten verwijderen in de DBD")
                                         .arg(QLatin1String(name))))
            << name;
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Error, "Gereed...maar er is een fout opgetreden."));
    // The form stays open after the refusal and its start button works again, so the user can try
    // once more after removing the reference.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->StartBitBtn->isEnabled());
    EXPECT_TRUE(this->columns("BEDRIJF").contains("Telex"));
}

// A data folder from elsewhere that brings code: a trigger that renames the company whenever a
// text is added. Neither the upgrade nor the repair runs on it.
TYPED_TEST(MaintenanceToolsTest, CodeBroughtByAnotherDataFolderStopsTheUpgradeAndTheRepairBeforeAnyChange)
{
    // Gives the upgrade real work. With nothing to convert, the form would ask its question about
    // missing tables instead of getting to this refusal.
    this->makeOldCompanyTable();
    // PostgreSQL needs a function before a trigger can call it, while SQLite keeps the statement
    // in the trigger itself. Both end up with a trigger of the same name on TEKST.
    if (this->db().isPostgres()) {
        this->db().exec(
            QStringLiteral("CREATE FUNCTION gehackt() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN UPDATE \"BEDRIJF\" SET \"Naam\" = 'GEHACKT'; RETURN NEW; END$$"));
        this->db().exec(
            QStringLiteral("CREATE TRIGGER gehackt AFTER INSERT ON \"TEKST\" FOR EACH ROW EXECUTE FUNCTION "
                           "gehackt()"));
    } else {
        this->db().exec(
            QStringLiteral("CREATE TRIGGER gehackt AFTER INSERT ON \"TEKST\" BEGIN UPDATE \"BEDRIJF\" "
                           "SET \"Naam\" = 'GEHACKT'; END"));
    }
    const QString found = QStringLiteral("De database bevat wat dit programma niet maakt: ");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto upgrade = ModalForms::create<TUpdateTabellenForm>();
    activate(*upgrade);
    click(*upgrade, "StartBitBtn");
    // An ASSERT, since the lines below index the first and second message and would read past the
    // end if there were fewer.
    ASSERT_EQ(prompts.shown().size(), 2u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Warning);
    EXPECT_TRUE(prompts.texts()[0].startsWith(found)) << prompts.texts()[0].toStdString();
    // Start, middle and end are checked apart, which leaves room for other findings in between,
    // such as the function that exists on PostgreSQL only.
    EXPECT_TRUE(prompts.texts()[0].contains("trigger \"gehackt\" op tabel TEKST"));
    EXPECT_TRUE(prompts.texts()[0].endsWith("de tabellen worden niet bijgewerkt."));
    EXPECT_EQ(prompts.texts()[1], "Gereed...maar er is een fout opgetreden.");
    EXPECT_TRUE(this->columns("BEDRIJF").contains("Telex"));

    // Starts the count again, so the single message expected below belongs to the repair.
    prompts.clear();
    auto repair = ModalForms::create<TReorganiserenDatabaseForm>();
    activate(*repair);
    click(*repair, "DoorgaanBitBtn");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Error);
    EXPECT_TRUE(prompts.texts()[0].startsWith(found)) << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].endsWith("de database wordt niet hersteld en er is niets gewijzigd."));
    // A successful repair asks for the end of the program; a refused one must leave it running.
    EXPECT_FALSE(ProgramEnd::wasRequested());
}

TYPED_TEST(MaintenanceToolsTest, WithAnotherWorkstationInEveryStepRefusesAndChangesNothing)
{
    this->makeOldCompanyTable();
    auto other = this->otherWorkstation();
    // The claim is made on a second connection and counts for as long as the object lives, so it
    // has to stay in scope for both forms.
    PresenceClaim theirs(*other);
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();

    auto upgrade = ModalForms::create<TUpdateTabellenForm>();
    activate(*upgrade);
    click(*upgrade, "StartBitBtn");
    EXPECT_TRUE(this->columns("BEDRIJF").contains("Telex"));
    EXPECT_TRUE(upgrade->ResultaatMemo->toPlainText().isEmpty());

    auto repair = ModalForms::create<TReorganiserenDatabaseForm>();
    activate(*repair);
    click(*repair, "DoorgaanBitBtn");
    EXPECT_FALSE(ProgramEnd::wasRequested());

    // One refusal for each form, in the same words. The exact list also shows that neither form
    // went on to another message.
    EXPECT_EQ(prompts.texts(), QStringList(2, SoleUse::refusedMessage()));
}

TYPED_TEST(MaintenanceToolsTest, ARepairOnASoundDatabaseSaysSoAndEndsTheProgram)
{
    // Stays open on purpose: the repair has to close the program's own tables, which the last
    // check of this test confirms.
    Table open(this->db(), QStringLiteral("TEKST"));
    open.open();
    auto form = ModalForms::create<TReorganiserenDatabaseForm>();
    EXPECT_EQ(text(*form, "WaarschuwingLabel"), "Alleen gebruiken als er problemen zijn met de database !");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    activate(*form);
    click(*form, "DoorgaanBitBtn");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Information);
    EXPECT_TRUE(prompts.shown()[0].text.contains("opnieuw opgebouwd"));
    // The sentence about the check is required on the other engine alone; on PostgreSQL the test
    // asks just for the rebuilding and the closing words.
    if (!this->db().isPostgres())
        EXPECT_TRUE(prompts.shown()[0].text.startsWith("De controle vond geen fouten in de database."));
    EXPECT_TRUE(prompts.shown()[0].text.endsWith("Het programma wordt nu afgesloten."));
    EXPECT_TRUE(ProgramEnd::wasRequested());
    EXPECT_FALSE(open.isActive());
}

TYPED_TEST(MaintenanceToolsTest, SysMonListsTheOpenTablesWithStateAndOwner)
{
    QDialog browsing;
    // The monitor prints the owner's object name, so these names return literally in the lines
    // checked below.
    browsing.setObjectName("KlantenForm");
    QDialog editing;
    editing.setObjectName("TekstForm");
    Table bedrijf(this->db(), QStringLiteral("BEDRIJF"), &browsing);
    bedrijf.open();
    Table tekst(this->db(), QStringLiteral("TEKST"), &editing);
    tekst.open();
    // Puts the table in insert mode without posting, so one line has to show dsInsert next to the
    // dsBrowse of the other table.
    tekst.insert();
    // Never opened, yet it must be listed: the monitor follows table objects, not just open
    // cursors.
    Table closed(this->db(), QStringLiteral("PERSONL"), &editing);

    OpenSysMon();
    ASSERT_TRUE(SysMonForm);
    // Refreshing by hand makes the memo current at once, so the test doesn't wait for the timer.
    SysMonForm->Refresh();
    const QStringList lines = this->memo(SysMonForm->Memo1);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"Databases", "", "Rovena", ""}));
    EXPECT_TRUE(lines.contains("BEDRIJF :  -Active -dsBrowse -KlantenForm"));
    EXPECT_TRUE(lines.contains("TEKST :  -Active -dsInsert -TekstForm"));
    EXPECT_TRUE(lines.contains("PERSONL :  -Inactive -dsInactive -TekstForm"));

    // Each trigger flips one part of the listing. State goes off, so "-Active -dsBrowse
    // -KlantenForm" becomes "-Active -KlantenForm"; the components go on.
    SysMonForm->StateItem->trigger();
    SysMonForm->ComponentsItem->trigger();
    SysMonForm->Refresh();
    const QStringList fewer = this->memo(SysMonForm->Memo1);
    EXPECT_TRUE(fewer.contains("BEDRIJF :  -Active -KlantenForm"));
    EXPECT_TRUE(fewer.contains("Components"));
    EXPECT_TRUE(fewer.contains("1  SysMonForm : TSysMonForm"));
    if (this->db().isPostgres()) {
        EXPECT_TRUE(fewer.contains("Andere verbindingen"));
        EXPECT_FALSE(SysMonForm->Edit1->text().isEmpty());
    } else {
        EXPECT_EQ(SysMonForm->Edit3->text(), "0"); // the presence file is empty
    }
    // Drops the unposted record before the tables and their owners go out of scope.
    tekst.cancel();
    CloseSysMon();
}

TYPED_TEST(MaintenanceToolsTest, ARateThatIsNoPositiveWholeNumberKeepsTheInterval)
{
    OpenSysMon();
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // Four ways to be wrong: no number, zero, negative and a fraction. The comma in "2,5" must not
    // let the 2 through as a valid rate.
    for (const char *bad : {"abc", "0", "-5", "2,5"}) {
        // The answer has to be ready before the trigger, since the input box is asked for and
        // answered within that call.
        prompts.expectInput("Value (ms):", QString::fromLatin1(bad));
        SysMonForm->RateItem->trigger();
        EXPECT_EQ(SysMonForm->Timer1->interval(), 500) << bad;
    }
    EXPECT_EQ(prompts.shown().size(), 8u); // each input box and its message
    EXPECT_EQ(prompts.shown()[0].defaultValue, "500");
    prompts.expectInput("Value (ms):", QStringLiteral("250"));
    SysMonForm->RateItem->trigger();
    EXPECT_EQ(SysMonForm->Timer1->interval(), 250);
    CloseSysMon();
}

// The monitor reads from the data module, so it has to be gone, with its timer, before the module
// is deleted.
TYPED_TEST(MaintenanceToolsTest, ClosingTheMainWindowClosesTheMonitorBeforeTheDataModuleGoes)
{
    this->addCompany();
    THoofdmenu *window = this->makeMainWindow();
    OpenSysMon();
    // With an interval of 1 ms a timer that survived would fire many times during the 20 ms wait
    // at the end.
    SysMonForm->Timer1->setInterval(1);
    SysMonForm->AutomaticItem->trigger();
    ASSERT_TRUE(SysMonForm->Timer1->isActive());
    window->close();
    EXPECT_FALSE(SysMonForm);
    EXPECT_EQ(RovenaDataModule, nullptr);
    QTest::qWait(20); // no timer left to run on the gone module
}

// A separate, untyped fixture: the test below works on SQLite only and has to remove the data
// module itself.
class StartDuringMaintenanceTest : public ShellFixture
{
};

TEST_F(StartDuringMaintenanceTest, AProgramThatStartsWhileAStepRunsSaysSoAndEnds)
{
    delete RovenaDataModule; // this workstation is not running yet
    Database maintaining(ConnectionSettings::sqlite(dataFolder()));
    // The order matters: the sole use is built on the claim, and the claim on the connection.
    // Leaving the scope releases them the other way round.
    PresenceClaim claim(maintaining);
    SoleUse step(claim);
    ASSERT_TRUE(step.acquired());

    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, PresenceClaim::startRefusedMessage());
    // The start ends with exit code 1 after its message, and leaves neither a data module nor a
    // main window behind.
    EXPECT_EQ(RunRovena(QSize(1024, 768)), 1);
    EXPECT_EQ(RovenaDataModule, nullptr);
    EXPECT_EQ(Hoofdmenu, nullptr);
}

} // namespace
