/*
 * Runs the two posting forms, to the text file REGEL.ASC and to the Paradox tables DoorbGbr and
 * DoorbDeb, and checks what they leave behind. The fixture makes two invoices and an order; a test
 * then fills in a form, lets the overview appear, answers the question and reads back the target,
 * the marks in the database and the folders. Prompts are queued before the click that raises them,
 * and changes made by others are slipped in through a callback while the overview is open. The
 * rule behind most checks is that a posting goes through whole or leaves everything as it was.
 * Some concurrency cases also call PostingRun directly, without a form.
 */
#include "PostingFixture.h"

#include "platform/db/ParadoxTable.h"
#include "platform/db/StorageFaults.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DateEdit.h"
#include "reports/AdmFile.h"
#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "shell/Menu.h"
#include "shell/MenuRegistry.h"
#include "support/EnglishWords.h"
#include "support/FullDisk.h"
#include "support/ModalFormScript.h"
#include "support/PdfWords.h"
#include "support/PrivateCups.h"
#include "support/ReportLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// Asked in a definitive run after the overview and before target and marks are written; a trial
// does not get to it.
const QString Question = QStringLiteral("Wilt U de factuurregels als geboekt opslaan");

// The base class depends on Engine, so inherited members have to be reached through this->. The
// lists posted and unposted hold for the invoices made in fill(): a change to an amount or a line
// there has to be carried through to those lists and to the totals in the overview test.
template <class Engine> class PostingRunTest : public PostingFixture<Engine>
{
protected:
    // The amounts include VAT and bring both rates into play: 121 is 100 plus 21 at 21%, and 54.50
    // is 50 plus 4.50 at 9%. For the bicycle 899 / 1.21 = 742.975, posted as 742.98 with 156.02
    // VAT, so that the two still add up to 899.
    void fill() override
    {
        PostingFixture<Engine>::fill();
        admPath = this->dataFolder() + QStringLiteral("/REGEL.ASC");
        lbxFolder = this->dataFolder() + QStringLiteral("/lbx");
        QDir().mkpath(lbxFolder);
        // Both targets are pointed into the test's own data folder, before a form is created.
        this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"), admPath);
        this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), lbxFolder);
        this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("KLANTNR"), QString());
        this->invoice(9001);
        this->part(9001, 1, 121);
        this->labour(9001, 2, 54.5, QStringLiteral("Remmen afstellen"));
        // A part payment: 121 + 54.50 = 175.50 invoiced and 100 paid, so the overview has to show
        // 75.50 open.
        this->pay(9001, 100);
        this->invoice(9002, QDate(2026, 3, 20), 1, 1002);
        this->bike(9002, 1, 899, QStringLiteral("Nieuw"));
        // Dated inside the period and with an unposted line, so its status 0 is what keeps it out
        // of a run. A test can set the status to 1 to have it invoiced halfway through.
        this->invoice(150, QDate(2026, 3, 2), 0); // an order
        this->part(150, 1, 25);
    }

    // Runs the form up to the date given, definitive or as a trial, with the preview closed once
    // the overview is complete.
    template <class Form> void run(Form &form, bool trial, std::function<void()> meanwhile = {})
    {
        activate(form);
        type(form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
        setChecked(form, "KeuzeCheckBox", trial);
        // Set up before the click, because the click carries the run through overview, question
        // and writing, and code after run() looks at the outcome. What meanwhile does falls after
        // the lines were selected and before the question is answered.
        this->closePreviewWhenDone(std::move(meanwhile));
        click(form, "DoorgaanBitBtn");
    }
    // One entry per overview row, for example "9001 8100 121,00". The placeholder avoids reading
    // through a null overview and makes the comparison fail with a readable text.
    QStringList overviewLines() const
    {
        return this->shownOverview ? ReportLines(*this->shownOverview).lines("VerkoopNrQRDBText", {"ReknrQRLabel",
                                                                                                  "PrijsQRDBText"})
                                   : QStringList{"(no overview)"};
    }
    QString overviewText(const char *element) const
    {
        return this->shownOverview ? ReportLines(*this->shownOverview).text(QString::fromLatin1(element))
                                   : QStringLiteral("(no overview)");
    }
    // A file that cannot be opened gives "(none)", which sets a missing file apart from an empty
    // one.
    QByteArray admFile() const
    {
        QFile file(admPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    // -1 stands for a missing table and 0 for one that exists without rows. The difference matters
    // where a run may not even leave an empty table behind.
    int tableRows(const QString &name) const
    {
        const QString path = QDir(lbxFolder).filePath(name);
        return QFile::exists(path) ? int(ParadoxTable::read(path).rows.size()) : -1;
    }
    // Lists work files that should be gone after a run, whether it succeeded or failed: names
    // ending in .nieuw or .vorige, and REGEL.ASC followed by a further suffix. REGEL.ASC itself
    // does not match, as the pattern asks for another dot.
    QStringList leftOvers() const
    {
        QStringList files = QDir(lbxFolder).entryList(QDir::Files);
        files += QDir(this->dataFolder()).entryList({"REGEL.ASC.*"}, QDir::Files);
        return files.filter(QRegularExpression("\\.(nieuw|vorige)$|REGEL\\.ASC\\."));
    }

    QString lbxPath(const QString &name) const { return QDir(lbxFolder).filePath(name); }
    // A table read back with pxlib: per row the named fields joined by blanks, sorted (a keyed
    // table holds its rows in key order).
    QStringList table(const QString &name, const QStringList &fields) const
    {
        const ParadoxContents contents = ParadoxTable::read(lbxPath(name));
        QStringList result;
        for (const QVariantList &row : contents.rows) {
            QStringList values;
            // The outer loop goes over the names asked for, so the values come in the caller's
            // order and not in the table's. Amounts get two decimals to make them comparable as
            // text: 50.0 becomes "50.00".
            for (const QString &field : fields)
                for (int i = 0; i < contents.fields.size(); ++i)
                    if (contents.fields[i].name == field)
                        values << (row[i].typeId() == QMetaType::Double
                                       ? QString::number(row[i].toDouble(), 'f', 2)
                                       : row[i].toString());
            result << values.join(QLatin1Char(' '));
        }
        // Sorted as text, so account 13000 comes before 8000. A list compared with the result has
        // to be in that order too.
        result.sort();
        return result;
    }
    QStringList gbr() const
    {
        return table(LbxTables::GbrName, {"RekeningNummer", "Volgnr", "Bedrag", "Omschrijving"});
    }
    QStringList deb() const { return table(LbxTables::DebName, {"FaktNr"}); }
    // An earlier posting the bookkeeping has not imported yet: invoice 8001's debtor row, keyed as
    // the run makes the tables, on the key the debtor rows of this shop's invoices take.
    void earlierPosting() const
    {
        // This row has Volgnr 1 on account 13000. As long as it is in the table, debtor rows added
        // later have to be numbered after it; once it has been removed they start at 1 again.
        ParadoxTable::write(lbxPath(LbxTables::GbrName),
                            {LbxTables::gbrFields(),
                             5,
                             {{"13000", "01-03-2026", 3, 2026, 1, "Rovena Factuurnr.: 8001", 30, "ZOM", 50.0,
                               0, 0.0, 0.0, 50.0, "D", 0.0}}});
        QVariantList row;
        // Just the invoice number is filled in and the other fields stay null, as deb() reads
        // nothing else.
        for (const ParadoxField &f : LbxTables::debFields())
            row << (f.name == "FaktNr" ? QVariant(8001) : QVariant());
        ParadoxTable::write(lbxPath(LbxTables::DebName), {LbxTables::debFields(), 1, {row}});
    }
    // The bookkeeping imported the tables and emptied them.
    void imported() const
    {
        // The tables are rewritten without rows rather than removed, so a run finds them in place
        // and has to start its numbering afresh.
        ParadoxTable::write(lbxPath(LbxTables::GbrName), {LbxTables::gbrFields(), 5, {}});
        ParadoxTable::write(lbxPath(LbxTables::DebName), {LbxTables::debFields(), 1, {}});
    }
    // The Lbx form run definitively in period 3 of 2026, "Ja" answered after the overview.
    std::unique_ptr<TDoorboekingLBXForm> runLbx(PromptRecorder &prompts, std::function<void()> meanwhile = {})
    {
        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        auto form = ModalForms::create<TDoorboekingLBXForm>();
        activate(*form);
        type(*form, "PeriodeEdit", "3");
        type(*form, "BoekjaarEdit", "2026");
        run(*form, false, std::move(meanwhile));
        // The caller gets the form to look at its progress bar afterwards; where the result is
        // ignored the form is destroyed at once.
        return form;
    }
    // For tables written without a form, in the role of the other workstation. Accounts, period,
    // year and daybook have to agree with those of the form run: if the two postings used
    // different keys, they would not compete for the same Volgnr and the numbering checks would
    // prove nothing.
    LbxTables::Settings lbxSettings() const
    {
        LbxTables::Settings s;
        s.folder = lbxFolder;
        s.rekBtwHoog = QStringLiteral("19001");
        s.rekBtwLaag = QStringLiteral("19002");
        s.rekDebiteuren = QStringLiteral("13000");
        s.btw1 = 21;
        s.btw2 = 9;
        s.periode = 3;
        s.boekjaar = 2026;
        s.dagboek = 30;
        return s;
    }
    // This shop's two invoices as a run posts them into empty tables.
    const QStringList posted{
        "13000 1 175.50 Rovena Factuurnr.: 9001", "13000 2 899.00 Rovena Factuurnr.: 9002",
        "19001 1 21.00 Rovena Factuurnr.: 9001",  "19001 2 156.02 Rovena Factuurnr.: 9002",
        "19002 1 4.50 Rovena Factuurnr.: 9001",   "8000 1 742.98 Rovena Factuurnr.: 9002",
        "8100 1 100.00 Rovena Factuurnr.: 9001",  "8200 1 50.00 Rovena Factuurnr.: 9001"};
    // Invoice, line and mark, N for unposted and J for posted, in the order in which marks() gives
    // them.
    const QStringList unposted{"150/1:N", "9001/1:N", "9001/2:N", "9002/1:N"};
    QString admPath;
    QString lbxFolder;
};
// The tests are instantiated once for each engine, so their expectations have to hold for all of
// them. Where that is impossible a test skips itself, as the one with the full disk does on
// PostgreSQL.
TYPED_TEST_SUITE(PostingRunTest, Engines, EngineNames);

// With the box ticked a run ends at the overview: no question, no file and no changed mark. The
// defaults are checked before anything is typed; the box starts out ticked, so posting for good
// takes a deliberate step.
TYPED_TEST(PostingRunTest, ATrialRunShowsTheOverviewAndChangesNothing)
{
    if (this->IsSkipped())
        return;
    // Long names, as a shop has them, stay in their columns of the overview.
    this->exec("UPDATE \"SUBGROEP\" SET \"Naam\" = 'Elektrische fietsen' WHERE \"Subgroepnr\" = 21");
    this->exec("UPDATE \"KLANT\" SET \"Naam\" = 'van der Heijden-Bakker' WHERE \"Nummer\" = 1002");
    this->exec("UPDATE \"BETAAL\" SET \"Betaalwijze\" = 'Overschrijving' WHERE \"FactuurNr\" = 9001");
    PromptRecorder prompts;
    auto form = ModalForms::create<TDoorboekingADMForm>();
    EXPECT_EQ(form->windowTitle(), "Doorboeking naar ADM");
    EXPECT_EQ(form->PeriodeTotEnMetMaskEdit->date(), QDate::currentDate());
    EXPECT_TRUE(form->KeuzeCheckBox->isChecked());
    EXPECT_EQ(form->UitvoerComboBox->currentText(), "Beeldscherm");
    this->run(*form, true);

    EXPECT_EQ(this->overviewLines(),
              (QStringList{"9001 8100 121,00", "9001 8200 54,50", "9002 8000 899,00"}));
    EXPECT_EQ(this->overviewText("SoortQRLabel"), "Dit is een PROEFDOORBOEKING  !!!!!!!");
    EXPECT_EQ(this->overviewText("TitelQRLabel"), "Doorboeking naar ADM");
    EXPECT_EQ(this->overviewText("TotQRLabel"), "31-03-2026");
    EXPECT_EQ(this->overviewText("PlaatsQRExpr"), "9712 AB Groningen");
    // Invoiced, paid and open per invoice. Nothing was paid on 9002 and its paid field is empty
    // rather than 0,00, which is why two blanks stand between the amounts.
    EXPECT_EQ(ReportLines(*this->shownOverview).lines("FactBedragQRExpr", {"BetaaldQRExpr", "OpenstaandQRExpr"}),
              (QStringList{"175,50 100,00 75,50", "899,00  899,00"}));
    // The open amounts together: 75,50 + 899,00.
    EXPECT_EQ(this->overviewText("OpenstaandTotaalQRExpr"), "974,50");
    EXPECT_EQ(this->shownOverview->pageLayout.orientation(), QPageLayout::Landscape);
    if (havePdfToText()) {
        const std::vector<PdfWord> words = pdfWords(*this->shownOverview);
        // Guards the overlap check below, which a PDF without any text would pass as well.
        EXPECT_GT(words.size(), 60u);
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
    }
    EXPECT_EQ(this->shownOverview->printFunction, "DiversenPrinter");
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_FALSE(QFile::exists(this->admPath));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(form->isHidden());
}

// A posting covers the lines that the overview showed, not those that qualify by the time Yes is
// answered. Order 150 becomes an invoice during the overview and its date lies in the period, yet
// its line has to keep N because the user has not seen it.
TYPED_TEST(PostingRunTest, YesMarksExactlyTheRowsShownAndASecondRunFindsNothing)
{
    if (this->IsSkipped())
        return;
    // Set before the run, since this name has to turn up in the Gebruiker column of the run's row
    // in DOORBOEK.
    this->makeMainWindow()->Gebruiker = QStringLiteral("karim");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, Question, Answer::Yes);
    auto form = ModalForms::create<TDoorboekingADMForm>();
    // The order is invoiced on another workstation while the overview is read.
    this->run(*form, false, [this] {
        this->otherWorkstation()->exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 150"));
    });
    EXPECT_EQ(this->overviewText("SoortQRLabel"), "Definitieve doorboeking !!!");
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
    const QList<QByteArray> lines = this->admFile().split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines, each ended by CR LF
    // Splitting on LF leaves the CR attached, so 558 is 557 characters of text plus the CR. The
    // fourth element counted above is the empty rest after the last LF.
    EXPECT_EQ(lines[0].size(), 558);
    EXPECT_TRUE(lines[0].startsWith("9001       1   1001"));
    EXPECT_EQ(form->VoortgangProgressBar->value(), 3);
    EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    // The run's row: its target, the day, who posted and how much.
    const QList<SqlRow> runs = this->db().select(
        "SELECT \"Doel\", \"Datum\", \"Gebruiker\", \"Facturen\", \"Regels\", \"Kenmerk\" FROM \"DOORBOEK\"");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0][0].toString(), "ADM");
    EXPECT_EQ(runs[0][1].toDate(), QDate::currentDate());
    EXPECT_EQ(runs[0][2].toString(), "karim");
    // Invoices 9001 and 9002 with three lines between them; the line of order 150 is not counted.
    EXPECT_EQ(runs[0][3].toInt(), 2);
    EXPECT_EQ(runs[0][4].toInt(), 3);
    EXPECT_EQ(runs[0][5].toString().size(), 32);

    auto again = ModalForms::create<TDoorboekingADMForm>();
    activate(*again);
    // The date stops short of 2 March: order 150 of that day has been invoiced by now and is still
    // unposted, so a later date would find it.
    type(*again, "PeriodeTotEnMetMaskEdit", "01-03-2026");
    prompts.expect(Kind::Information, "Er zijn geen factuurregels om door te boeken");
    click(*again, "DoorgaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
}

// A new workstation without the setting and without a folder for drive C: the file goes to its
// default C:\REGEL.ASC, the drive's folder made for it.
TYPED_TEST(PostingRunTest, OnANewWorkstationTheAdmFileGoesToItsDefaultPath)
{
    if (this->IsSkipped())
        return;
    IniFile(this->iniPath()).eraseKey(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"));
    // Lies beside the data folder and is not created here, so the run has to make it before it can
    // write the file.
    const QString c = this->dataFolder() + QStringLiteral("/../schijf-c");
    EngineSettings::setDriveFolder(QLatin1Char('C'), c);
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, Question, Answer::Yes);
    auto form = ModalForms::create<TDoorboekingADMForm>();
    this->run(*form, false);
    EXPECT_EQ(prompts.pending(), 0);
    QFile file(c + QStringLiteral("/REGEL.ASC"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 558);
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
    // Nothing may land on the path that the erased setting used to name.
    EXPECT_EQ(this->admFile(), "(none)");
}

// An overview that a CUPS queue rejected never printed: the posting asks nothing, writes no file
// and marks no row, and the user is told why.
TYPED_TEST(PostingRunTest, AnOverviewTheQueueRejectsPostsNothing)
{
    if (this->IsSkipped())
        return;
    PrivateCups cups;
    if (!cups.isRunning())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("Kantoor", cups.folder() + "/kantoor.prn"));
    ASSERT_TRUE(cups.reject("Kantoor"));
    QTemporaryDir settings;
    // QSettings applies a new path to objects created after the call, so this has to come before
    // printerSettings() is used. The queue name is then kept in the temporary folder and not among
    // the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    printerSettings()->setValue(DiversenPrinter, QStringLiteral("Kantoor"));
    PromptRecorder prompts;
    prompts.expect(Kind::Error,
                   QStringLiteral("De printer Kantoor neemt geen afdrukopdrachten aan; er is niets afgedrukt."));
    auto form = ModalForms::create<TDoorboekingADMForm>();
    // The steps of run() are written out here, because with output to the printer there is no
    // preview to close. No question is queued either: the error is the one prompt planned for.
    activate(*form);
    type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
    setChecked(*form, "KeuzeCheckBox", false);
    choose(*form, "UitvoerComboBox", QStringLiteral("Printer"));
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_FALSE(QFile::exists(this->admPath));
    EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
}

// The overview has been shown and the question answered with No. The tables have to be missing,
// hence -1, and not merely empty.
TYPED_TEST(PostingRunTest, NoWritesNothing)
{
    if (this->IsSkipped())
        return;
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, Question, Answer::No);
    auto form = ModalForms::create<TDoorboekingLBXForm>();
    this->run(*form, false);
    EXPECT_NE(this->shownOverview, nullptr);
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_EQ(this->tableRows(LbxTables::GbrName), -1);
    EXPECT_EQ(this->tableRows(LbxTables::DebName), -1);
}

// The error strikes at two points, once the target has been written and at the commit of the
// marks, and the outcome has to be the same: target and marks as they were. Each round takes both
// forms through it, so the text file and the tables are both covered.
TYPED_TEST(PostingRunTest, AFailureInTheTargetOrTheMarksCommitKeepsNothing)
{
    if (this->IsSkipped())
        return;
    for (const PostingForm::Step step : {PostingForm::Step::TargetWritten, PostingForm::Step::MarksCommit}) {
        SCOPED_TRACE(int(step));
        QFile old(this->admPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the file of last month\r\n");
        old.close();
        // One posting the bookkeeping has not read yet.
        QVariantList row;
        for (const ParadoxField &f : LbxTables::gbrFields())
            row << (f.name == "RekeningNummer" ? QVariant("8100") : QVariant());
        ParadoxTable::write(QDir(this->lbxFolder).filePath(LbxTables::GbrName), {LbxTables::gbrFields(), 5, {row}});
        // DoorbDeb is taken away together with its index, so the run has to create it and, on
        // failure, remove it again. DoorbGbr in contrast exists beforehand and has to survive with
        // its one row.
        QFile::remove(QDir(this->lbxFolder).filePath(LbxTables::DebName));
        QFile::remove(ParadoxTable::indexPath(QDir(this->lbxFolder).filePath(LbxTables::DebName)));

        PromptRecorder prompts;
        // Comes first because last month's file is in place. The yes gives leave to replace that
        // file, but the old text still has to be there when the posting fails.
        prompts.expect(Kind::YesNo, "bestaat al. Is het al ingelezen in de boekhouding? Overschrijven?", Answer::Yes);
        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        prompts.expect(Kind::Error, "schijf vol");
        auto adm = ModalForms::create<TDoorboekingADMForm>();
        // Called with the step the run has reached; the throw stands in for a write that fails.
        // The lambda holds its own copy of step, and the LBX form gets the same callback further
        // down.
        adm->breakAt = [step](PostingForm::Step at) {
            if (at == step)
                throw std::runtime_error("schijf vol");
        };
        this->run(*adm, false);
        EXPECT_EQ(this->admFile(), "the file of last month\r\n");

        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        prompts.expect(Kind::Error, "schijf vol");
        auto lbx = ModalForms::create<TDoorboekingLBXForm>();
        lbx->breakAt = adm->breakAt;
        this->run(*lbx, false);
        // The old table with its own index (read back only when the index covers it); no new one.
        EXPECT_EQ(this->tableRows(LbxTables::GbrName), 1);
        EXPECT_EQ(this->tableRows(LbxTables::DebName), -1);
        EXPECT_EQ(QDir(this->lbxFolder).entryList(QDir::Files), (QStringList{"DoorbGbr.db", "DoorbGbr.px"}));

        EXPECT_EQ(this->marks(), this->unposted);
        // A posting that was undone may not leave the bar showing progress.
        EXPECT_EQ(lbx->VoortgangProgressBar->value(), 0);
        EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    }
}

// A full disk under the data folder: the marks cannot be committed, the posting is undone whole and
// says so in Dutch; once there is room the same posting goes.
TYPED_TEST(PostingRunTest, AFullDiskUnderTheDatabaseIsToldInDutchAndPostsNothingUntilThereIsRoom)
{
    if (this->IsSkipped())
        return;
    if (this->db().isPostgres())
        GTEST_SKIP() << "the server's disk is the server's own";
    FullDataDisk disk(this->db());
    if (!disk.onTmpfs())
        GTEST_SKIP() << "no tmpfs can be mounted here: the size limit would stop the target's file first";
    // The old data module goes and one working on the small disk takes its place. The disk is
    // filled after that, so the lack of room is met by the posting and not by opening the
    // database.
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(disk.settings()));
    disk.fill();
    {
        // The block ends this recorder before the retry makes one of its own.
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        prompts.expect(Kind::Error, DiskFull::messageFor(disk.settings().dataFolder));
        auto form = ModalForms::create<TDoorboekingADMForm>();
        this->run(*form, false);
        EXPECT_EQ(prompts.pending(), 0);
        // Each text shown is checked, since a message from the system or the database engine could
        // otherwise reach the user in English.
        for (const QString &text : prompts.texts())
            EXPECT_EQ(englishWordsIn(text), QStringList()) << text.toStdString();
    }
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_FALSE(QFile::exists(this->admPath));
    EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();

    // The retry uses the same data module without reopening it, so the failed posting may not
    // leave behind anything that stands in the way of the next.
    disk.makeRoom();
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, Question, Answer::Yes);
    auto form = ModalForms::create<TDoorboekingADMForm>();
    this->run(*form, false);
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
    EXPECT_EQ(this->admFile().count('\n'), 3);
}

// The period starts out as the current month in two digits. The test types its own period and
// year, so the expected tables do not depend on the day it runs; the daybook is left at its preset
// 30.
TYPED_TEST(PostingRunTest, AnLbxRunWritesBothTablesAndMarksTheRows)
{
    if (this->IsSkipped())
        return;
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, Question, Answer::Yes);
    auto form = ModalForms::create<TDoorboekingLBXForm>();
    EXPECT_EQ(form->windowTitle(), "Doorboeken naar LBX");
    EXPECT_EQ(form->PeriodeEdit->text(), QDate::currentDate().toString("MM"));
    EXPECT_EQ(form->DagboekEdit->text(), "30");
    EXPECT_TRUE(form->InstellingenLabel->isHidden());
    activate(*form);
    type(*form, "PeriodeEdit", "3");
    type(*form, "BoekjaarEdit", "2026");
    this->run(*form, false);
    EXPECT_EQ(this->overviewText("TitelQRLabel"), "Doorboeking naar LBX");
    // 9001: two revenue, two VAT and a debtor row; 9002: revenue, VAT and debtor.
    EXPECT_EQ(this->tableRows(LbxTables::GbrName), 8);
    // One debtor row per invoice, however many lines it has: 9001 has two lines and gets one row.
    EXPECT_EQ(this->tableRows(LbxTables::DebName), 2);
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
}

// While the overview is open the tables can be emptied by the bookkeeping or added to by another
// workstation. In both cases the run has to number its rows from what the tables hold when it
// writes, not from what they held when it started.
TYPED_TEST(PostingRunTest, TheLbxRowsGoIntoTheTablesAsTheyAreAtJa)
{
    if (this->IsSkipped())
        return;
    // Invoiced and posted at another workstation while the overview is read; delivered before
    // the other invoices, so that its posting takes it alone.
    this->invoice(9003, QDate(2026, 2, 15), 0);
    // 60.50 is 50 plus 10.50 VAT, the amounts in otherPosting below. Its debtor row gets number 2,
    // as invoice 8001 has 1 on account 13000; accounts 19001 and 8100 are still free there, so it
    // gets 1 on those.
    this->part(9003, 1, 60.5);
    const QStringList otherPosting{"13000 2 60.50 Rovena Factuurnr.: 9003",
                                   "19001 1 10.50 Rovena Factuurnr.: 9003",
                                   "8100 1 50.00 Rovena Factuurnr.: 9003"};
    const QStringList earlier{"13000 1 50.00 Rovena Factuurnr.: 8001"};

    PromptRecorder prompts;
    {
        SCOPED_TRACE("imported and emptied by the bookkeeping");
        this->earlierPosting();
        this->runLbx(prompts, [this] { this->imported(); });
        // Nothing of the earlier posting comes back, and the Volgnrs count from the empty table.
        EXPECT_EQ(this->gbr(), this->posted);
        EXPECT_EQ(this->deb(), (QStringList{"9001", "9002"}));
        EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J", "9003/1:N"}));
        EXPECT_EQ(prompts.pending(), 0);
    }
    // Puts the marks back so that the same invoices can be posted again; earlierPosting() rewrites
    // the tables for the second part.
    this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
    {
        SCOPED_TRACE("another workstation posted meanwhile");
        this->earlierPosting();
        // On 13000 invoice 8001 has number 1 and their 9003 takes 2, so this run's 9001 and 9002
        // get 3 and 4. On 19001 theirs takes 1 and this run 2 and 3, and on 8100 theirs takes 1
        // and this run 2. Accounts 19002, 8000 and 8200 are untouched by them, so this run has
        // number 1 there.
        this->runLbx(prompts, [this] {
            auto station = this->otherWorkstation();
            station->exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 9003"));
            // Takes in 9003 of 15 February and leaves out the other invoices. The check on a
            // single line guards this; when it fails it ends the callback, not the test.
            const QDate upTo(2026, 2, 20);
            const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*station, upTo);
            ASSERT_EQ(lines.size(), 1);
            LbxTables theirs(this->lbxSettings());
            theirs.prepare(lines);
            PostingRun{}.commit(*station, lines, upTo, theirs);
        });
        // Their rows stay; each key that theirs took gives the next Volgnr to this run's rows.
        EXPECT_EQ(this->gbr(),
                  (QStringList{earlier[0], otherPosting[0], "13000 3 175.50 Rovena Factuurnr.: 9001",
                               "13000 4 899.00 Rovena Factuurnr.: 9002", otherPosting[1],
                               "19001 2 21.00 Rovena Factuurnr.: 9001",
                               "19001 3 156.02 Rovena Factuurnr.: 9002", this->posted[4], this->posted[5],
                               otherPosting[2], "8100 2 100.00 Rovena Factuurnr.: 9001", this->posted[7]}));
        EXPECT_EQ(this->deb(), (QStringList{"8001", "9001", "9002", "9003"}));
        EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J", "9003/1:J"}));
        EXPECT_EQ(prompts.pending(), 0);
    }
    EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    EXPECT_EQ(QDir(this->lbxFolder).entryList(QDir::Files),
              (QStringList{"DoorbDeb.db", "DoorbDeb.px", "DoorbGbr.db", "DoorbGbr.px"}));
}

// A run that meets a table it may not write to has to leave the files in the folder byte for byte
// as they were, DoorbDeb and the indexes included, even though the user has already said yes.
TYPED_TEST(PostingRunTest, AnAppendThatFailsMarksNothingAndSaysSo)
{
    if (this->IsSkipped())
        return;
    this->earlierPosting();
    // The names go in with the contents, so a file added or removed shows up as well as one
    // changed. QDir lists by name unless told otherwise, which keeps the order the same in both
    // calls.
    const auto bytes = [this] {
        QByteArray all;
        for (const QString &name : QDir(this->lbxFolder).entryList(QDir::Files)) {
            QFile file(this->lbxPath(name));
            all += name.toUtf8() + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return all;
    };
    const QByteArray before = bytes();
    const QString gbrTable = this->lbxPath(LbxTables::GbrName);
    PromptRecorder prompts;
    prompts.expect(Kind::Error,
                   QStringLiteral("De tabel %1 is alleen-lezen en kan niet worden bijgeschreven. Er is "
                                  "niets doorgeboekt.")
                       .arg(QDir::toNativeSeparators(gbrTable)));
    // The bookkeeping takes the table for itself while the overview is read.
    auto form =
        this->runLbx(prompts, [&] { QFile::setPermissions(gbrTable, QFile::ReadOwner | QFile::ReadGroup); });
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(form->VoortgangProgressBar->value(), 0);
    QFile::setPermissions(gbrTable, QFile::ReadOwner | QFile::WriteOwner);
}

// Each workstation posts what its overview showed; the second to write waits for the first and
// writes after its rows. Invoices the first has posted are not posted again, whichever target the
// second writes to.
TYPED_TEST(PostingRunTest, TwoWorkstationsPostingAtOnceEachPostTheirInvoicesOnce)
{
    if (this->IsSkipped())
        return;
    this->invoice(9003, QDate(2026, 2, 15), 0);
    this->part(9003, 1, 60.5);
    // In the first round the other side has the same invoices but writes to ADM, so it is the
    // marks and not a shared table that have to stop it. In the second it has 9003 alone and adds
    // to the same tables.
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same invoices, the other to ADM" : "other invoices");
        // Each round starts without tables, indexes or text file, and with the lines unposted and
        // 9003 an order again, so that the Volgnrs expected below count from 1.
        QFile::remove(this->lbxPath(LbxTables::GbrName));
        QFile::remove(ParadoxTable::indexPath(this->lbxPath(LbxTables::GbrName)));
        QFile::remove(this->lbxPath(LbxTables::DebName));
        QFile::remove(ParadoxTable::indexPath(this->lbxPath(LbxTables::DebName)));
        QFile::remove(this->admPath);
        this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
        this->exec("UPDATE \"FACTUUR\" SET \"Status\" = 0 WHERE \"Nummer\" = 9003");

        const QDate upTo(2026, 3, 31);
        // Selected while 9003 is still an order, so ours holds the lines of 9001 and 9002.
        // Invoicing 9003 right after this does not change a list already made.
        const QVector<InvoicePosting::Line> ours = InvoicePosting::select(this->db(), upTo);
        this->exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 9003");
        const QDate theirUpTo = same ? upTo : QDate(2026, 2, 20);
        QVector<InvoicePosting::Line> theirLines = InvoicePosting::select(this->db(), theirUpTo);
        // A fresh selection up to 31 March would take in 9003 as well, while this round needs the
        // same lines on both sides.
        if (same)
            theirLines = ours;
        std::unique_ptr<PostingTarget> theirs;
        if (same)
            theirs = std::make_unique<AdmFile>(AdmFile::Settings{this->admPath, {}, {}});
        else
            theirs = std::make_unique<LbxTables>(this->lbxSettings());
        // Both sides prepare before either commits, like two workstations with their overviews
        // open at the same time.
        theirs->prepare(theirLines);
        LbxTables target(this->lbxSettings());
        target.prepare(ours);

        QString theirOutcome;
        std::thread other;
        PostingRun run;
        // Starts the other posting from inside this one, at the commit of the marks, so that the
        // two are sure to overlap. Once the thread exists joinable() is true, which keeps a
        // further call from starting another.
        run.breakAt = [&](PostingStep step) {
            if (step != PostingStep::MarksCommit || other.joinable())
                return;
            other = std::thread([&] {
                // An exception that leaves a thread's function ends the whole program, so each
                // outcome is caught here and kept as text. The connection is opened in the thread
                // that uses it.
                try {
                    auto station = this->otherWorkstation();
                    PostingRun{}.commit(*station, theirLines, theirUpTo, *theirs);
                    theirOutcome = QStringLiteral("posted");
                } catch (const InvoicePosting::ChangedMeanwhile &) {
                    theirOutcome = InvoicePosting::ChangedMeanwhileMessage;
                } catch (const std::exception &e) {
                    theirOutcome = QString::fromUtf8(e.what());
                }
            });
            // Gives the other thread time to run into this posting while it is still open. If it
            // is slower than that it comes after this posting, and the same outcome is expected.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        run.commit(this->db(), ours, upTo, target);
        // Has to come before theirOutcome is read, as the other thread writes it.
        other.join();

        if (same) {
            // The first posting has marked these lines J, so the second gives up as a whole and
            // leaves no text file.
            EXPECT_EQ(theirOutcome, InvoicePosting::ChangedMeanwhileMessage);
            EXPECT_EQ(this->gbr(), this->posted);
            EXPECT_FALSE(QFile::exists(this->admPath));
            EXPECT_EQ(this->marks(),
                      (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J", "9003/1:N"}));
        } else {
            EXPECT_EQ(theirOutcome, "posted");
            // The first posting took 1 and 2 on accounts 13000 and 19001 and 1 on 8100, so the
            // rows of 9003 get 3, 3 and 2. The new rows are added at the end, so the list is
            // sorted again to match the order of gbr().
            QStringList both = this->posted;
            both << "13000 3 60.50 Rovena Factuurnr.: 9003"
                 << "19001 3 10.50 Rovena Factuurnr.: 9003"
                 << "8100 2 50.00 Rovena Factuurnr.: 9003";
            both.sort();
            EXPECT_EQ(this->gbr(), both);
            EXPECT_EQ(this->deb(), (QStringList{"9001", "9002", "9003"}));
            EXPECT_EQ(this->marks(),
                      (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J", "9003/1:J"}));
        }
        EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    }
}

// The file is replaced only as it was when the question was asked, or when it has gone since; one
// written after the question has the question asked again, and stays unless the user says yes.
TYPED_TEST(PostingRunTest, AnAdmFileWrittenAfterTheQuestionIsNotReplacedUnlessAskedAgain)
{
    if (this->IsSkipped())
        return;
    // A failed ASSERT returns from this lambda alone; the failure is recorded and the test goes
    // on.
    const auto write = [this](const QByteArray &text) {
        QFile file(this->admPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    struct Case {
        const char *what;
        const char *before;    // nullptr: no file
        const char *meanwhile; // nullptr: the file is read and removed by the bookkeeping
        Answer again;          // to the question asked again
    };
    // In the last row the value of again plays no part: the file has gone, so there is nothing to
    // ask about a second time.
    const Case cases[] = {
        {"written by another workstation", nullptr, "the other workstation's posting\r\n", Answer::No},
        {"replaced by another workstation", "last month\r\n", "the other workstation's posting\r\n",
         Answer::No},
        {"replaced by another workstation, read in since", "last month\r\n",
         "the other workstation's posting\r\n", Answer::Yes},
        {"read and removed", "last month\r\n", nullptr, Answer::No}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(this->admPath);
        this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
        if (c.before)
            write(c.before);
        // The prompts are queued in the order they come: whether to overwrite a file found at the
        // start, whether to post, and whether to overwrite a file written since. The second case
        // answers yes, yes, no and posts nothing; the third answers yes three times and replaces
        // the other workstation's file.
        PromptRecorder prompts;
        if (c.before)
            prompts.expect(Kind::YesNo, "Overschrijven?", Answer::Yes);
        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        if (c.meanwhile) {
            prompts.expect(Kind::YesNo,
                           QStringLiteral("Het bestand %1 bestaat al. Is het al ingelezen in de boekhouding? "
                                          "Overschrijven?")
                               .arg(QDir::toNativeSeparators(this->admPath)),
                           c.again);
            if (c.again == Answer::No)
                prompts.expect(Kind::Information, "Er is niets doorgeboekt.");
        }
        auto form = ModalForms::create<TDoorboekingADMForm>();
        this->run(*form, false, [&] {
            if (c.meanwhile)
                write(c.meanwhile);
            else
                QFile::remove(this->admPath);
        });
        EXPECT_EQ(prompts.pending(), 0);
        if (c.meanwhile && c.again == Answer::No) {
            EXPECT_EQ(this->admFile(), c.meanwhile);
            EXPECT_EQ(this->marks(), this->unposted);
        } else {
            // Three line ends show that this run's three lines are in the file, as the text
            // written meanwhile has one.
            EXPECT_EQ(this->admFile().count('\n'), 3);
            EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
        }
        EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    }
}

// Each case leaves the later fields wrong too, so its message proves which check comes first and
// that it ends the run. The first case has four bad values and still gives the message about the
// date alone; each next case has one more field right.
TYPED_TEST(PostingRunTest, TheLbxChecksComeInOrder)
{
    if (this->IsSkipped())
        return;
    struct Case {
        const char *datum, *periode, *boekjaar, *dagboek, *message, *focus;
    };
    const Case cases[] = {{"31-13-2026", "x", "x", "x", "Ongeldige datum!", "PeriodeTotEnMetMaskEdit"},
                          {"31-03-2026", "x", "x", "x", "Ongeldige periode!", "PeriodeEdit"},
                          {"31-03-2026", "3", "20x6", "x", "Ongeldig boekjaar!", "BoekjaarEdit"},
                          {"31-03-2026", "3", "2026", "", "Ongeldig dagboek!", "DagboekEdit"}};
    for (const Case &c : cases) {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.message);
        auto form = ModalForms::create<TDoorboekingLBXForm>();
        activate(*form);
        type(*form, "PeriodeTotEnMetMaskEdit", c.datum);
        type(*form, "PeriodeEdit", c.periode);
        type(*form, "BoekjaarEdit", c.boekjaar);
        type(*form, "DagboekEdit", c.dagboek);
        click(*form, "DoorgaanBitBtn");
        // The focus lands on the field at fault and the form stays open, so the user can correct
        // the value right away.
        EXPECT_EQ(focusedName(), c.focus) << c.message;
        EXPECT_TRUE(form->isVisible()) << c.message;
    }
    PromptRecorder prompts;
    // The ADM form has a wording of its own for a date that does not exist.
    prompts.expect(Kind::Information, "Ongeldige Waarde!");
    auto adm = ModalForms::create<TDoorboekingADMForm>();
    activate(*adm);
    type(*adm, "PeriodeTotEnMetMaskEdit", "32-03-2026");
    click(*adm, "DoorgaanBitBtn");
    EXPECT_EQ(this->marks(), this->unposted);
}

// The ini is changed before the forms are created, because the label has to name the faults from
// the start: it is read here without the form having been shown.
TYPED_TEST(PostingRunTest, AWrongSettingIsNamedAtOnceAndRefusesADefinitiveRun)
{
    if (this->IsSkipped())
        return;
    IniFile(this->iniPath()).eraseKey(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW2"));
    this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("KLANTNR"), QStringLiteral("17001a"));
    this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("KLANTNR"), QStringLiteral("17.000"));
    auto lbx = ModalForms::create<TDoorboekingLBXForm>();
    EXPECT_FALSE(lbx->InstellingenLabel->isHidden());
    EXPECT_TRUE(lbx->InstellingenLabel->text().contains("KLANTNR in sectie DOORBOEKINGLBX"));
    EXPECT_TRUE(lbx->InstellingenLabel->text().contains("BTW2 in sectie FINANCIEEL"));
    EXPECT_FALSE(lbx->InstellingenLabel->text().contains("BTW1"));
    auto adm = ModalForms::create<TDoorboekingADMForm>();
    // The blank at the end matters: without it the text would also match the section
    // DOORBOEKINGLBX.
    EXPECT_TRUE(adm->InstellingenLabel->text().contains("KLANTNR in sectie DOORBOEKING "));

    PromptRecorder prompts;
    prompts.expect(Kind::Warning, "Definitief doorboeken kan niet.");
    this->run(*adm, false);
    // The refusal comes before the overview is made. This has to be checked ahead of the trial
    // below, which does show one.
    EXPECT_EQ(this->shownOverview, nullptr);
    EXPECT_FALSE(QFile::exists(this->admPath));
    // A trial still shows what would be posted.
    this->run(*lbx, true);
    EXPECT_NE(this->shownOverview, nullptr);
    EXPECT_EQ(this->marks(), this->unposted);
}

// The tab key goes down each form as it reads, the target's own fields included.
TYPED_TEST(PostingRunTest, TheTabKeyGoesDownTheForm)
{
    if (this->IsSkipped())
        return;
    // Tabs on from the date until the focus is back there, which closes the circle. Twelve steps
    // is the limit, so a form where the focus does not return gives a list that fails the
    // comparison instead of an endless loop. The form is activated first, as the key goes to
    // whichever widget has the application's focus.
    const auto tabOrder = [](QDialog &form) {
        activate(form);
        focus(form, "PeriodeTotEnMetMaskEdit");
        QStringList names{focusedName()};
        for (int i = 0; i < 12 && names.size() < 2 * 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (focusedName() == names.first())
                break;
            names << focusedName();
        }
        return names;
    };
    auto lbx = ModalForms::create<TDoorboekingLBXForm>();
    EXPECT_EQ(tabOrder(*lbx),
              (QStringList{"PeriodeTotEnMetMaskEdit", "PeriodeEdit", "BoekjaarEdit", "DagboekEdit",
                           "KeuzeCheckBox", "UitvoerComboBox", "DoorgaanBitBtn", "SluitenBitBtn"}));
    auto adm = ModalForms::create<TDoorboekingADMForm>();
    EXPECT_EQ(tabOrder(*adm), (QStringList{"PeriodeTotEnMetMaskEdit", "KeuzeCheckBox", "UitvoerComboBox",
                                           "DoorgaanBitBtn", "SluitenBitBtn"}));
}

// The answers are laid down before the openers are called, so that each form is closed again as
// soon as it is shown. Checked is that both forms appear once, not which of the two items opened
// which form.
TYPED_TEST(PostingRunTest, TheMenuItemsOpenTheForms)
{
    if (this->IsSkipped())
        return;
    ModalFormScript forms;
    forms.answer<TDoorboekingLBXForm>(QDialog::Rejected);
    forms.answer<TDoorboekingADMForm>(QDialog::Rejected);
    MenuRegistry::opener(QStringLiteral("Periodeafsluiten1"))();
    MenuRegistry::opener(QStringLiteral("DoorboekennaarADM1"))();
    EXPECT_EQ(forms.timesShown<TDoorboekingLBXForm>(), 1);
    EXPECT_EQ(forms.timesShown<TDoorboekingADMForm>(), 1);
}

} // namespace
