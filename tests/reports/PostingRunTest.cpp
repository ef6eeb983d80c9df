#include "PostingFixture.h"

#include "platform/db/ParadoxTable.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DateEdit.h"
#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "shell/MenuRegistry.h"
#include "support/ModalFormScript.h"
#include "support/PdfWords.h"
#include "support/ReportLines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

const QString Question = QStringLiteral("Wilt U de factuurregels als geboekt opslaan");

template <class Engine> class PostingRunTest : public PostingFixture<Engine>
{
protected:
    void fill() override
    {
        PostingFixture<Engine>::fill();
        admPath = this->dataFolder() + QStringLiteral("/REGEL.ASC");
        lbxFolder = this->dataFolder() + QStringLiteral("/lbx");
        QDir().mkpath(lbxFolder);
        this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"), admPath);
        this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), lbxFolder);
        this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("KLANTNR"), QString());
        this->invoice(9001);
        this->part(9001, 1, 121);
        this->labour(9001, 2, 54.5, QStringLiteral("Remmen afstellen"));
        this->pay(9001, 100);
        this->invoice(9002, QDate(2026, 3, 20), 1, 1002);
        this->bike(9002, 1, 899, QStringLiteral("Nieuw"));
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
        this->closePreviewWhenDone(std::move(meanwhile));
        click(form, "DoorgaanBitBtn");
    }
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
    QByteArray admFile() const
    {
        QFile file(admPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    int tableRows(const QString &name) const
    {
        const QString path = QDir(lbxFolder).filePath(name);
        return QFile::exists(path) ? int(ParadoxTable::read(path).rows.size()) : -1;
    }
    QStringList leftOvers() const
    {
        QStringList files = QDir(lbxFolder).entryList(QDir::Files);
        files += QDir(this->dataFolder()).entryList({"REGEL.ASC.*"}, QDir::Files);
        return files.filter(QRegularExpression("\\.(nieuw|vorige)$|REGEL\\.ASC\\."));
    }

    const QStringList unposted{"150/1:N", "9001/1:N", "9001/2:N", "9002/1:N"};
    QString admPath;
    QString lbxFolder;
};
TYPED_TEST_SUITE(PostingRunTest, Engines, EngineNames);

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
    EXPECT_EQ(ReportLines(*this->shownOverview).lines("FactBedragQRExpr", {"BetaaldQRExpr", "OpenstaandQRExpr"}),
              (QStringList{"175,50 100,00 75,50", "899,00  899,00"}));
    EXPECT_EQ(this->overviewText("OpenstaandTotaalQRExpr"), "974,50");
    EXPECT_EQ(this->shownOverview->pageLayout.orientation(), QPageLayout::Landscape);
    if (havePdfToText()) {
        const std::vector<PdfWord> words = pdfWords(*this->shownOverview);
        EXPECT_GT(words.size(), 60u);
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
    }
    EXPECT_EQ(this->shownOverview->printFunction, "DiversenPrinter");
    EXPECT_EQ(this->marks(), this->unposted);
    EXPECT_FALSE(QFile::exists(this->admPath));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(form->isHidden());
}

TYPED_TEST(PostingRunTest, YesMarksExactlyTheRowsShownAndASecondRunFindsNothing)
{
    if (this->IsSkipped())
        return;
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
    EXPECT_EQ(lines[0].size(), 558);
    EXPECT_TRUE(lines[0].startsWith("9001       1   1001"));
    EXPECT_EQ(form->VoortgangProgressBar->value(), 3);
    EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();

    auto again = ModalForms::create<TDoorboekingADMForm>();
    activate(*again);
    type(*again, "PeriodeTotEnMetMaskEdit", "01-03-2026");
    prompts.expect(Kind::Information, "Er zijn geen factuurregels om door te boeken");
    click(*again, "DoorgaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
}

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
        QFile::remove(QDir(this->lbxFolder).filePath(LbxTables::DebName));
        QFile::remove(ParadoxTable::indexPath(QDir(this->lbxFolder).filePath(LbxTables::DebName)));

        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "bestaat al. Is het al ingelezen in de boekhouding? Overschrijven?", Answer::Yes);
        prompts.expect(Kind::YesNo, Question, Answer::Yes);
        prompts.expect(Kind::Error, "schijf vol");
        auto adm = ModalForms::create<TDoorboekingADMForm>();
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
        EXPECT_EQ(lbx->VoortgangProgressBar->value(), 0);
        EXPECT_TRUE(this->leftOvers().isEmpty()) << this->leftOvers().join(' ').toStdString();
    }
}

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
    EXPECT_EQ(this->tableRows(LbxTables::DebName), 2);
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:J", "9002/1:J"}));
}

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
        EXPECT_EQ(focusedName(), c.focus) << c.message;
        EXPECT_TRUE(form->isVisible()) << c.message;
    }
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Ongeldige Waarde!");
    auto adm = ModalForms::create<TDoorboekingADMForm>();
    activate(*adm);
    type(*adm, "PeriodeTotEnMetMaskEdit", "32-03-2026");
    click(*adm, "DoorgaanBitBtn");
    EXPECT_EQ(this->marks(), this->unposted);
}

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
    EXPECT_TRUE(adm->InstellingenLabel->text().contains("KLANTNR in sectie DOORBOEKING "));

    PromptRecorder prompts;
    prompts.expect(Kind::Warning, "Definitief doorboeken kan niet.");
    this->run(*adm, false);
    EXPECT_EQ(this->shownOverview, nullptr);
    EXPECT_FALSE(QFile::exists(this->admPath));
    // A trial still shows what would be posted.
    this->run(*lbx, true);
    EXPECT_NE(this->shownOverview, nullptr);
    EXPECT_EQ(this->marks(), this->unposted);
}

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
