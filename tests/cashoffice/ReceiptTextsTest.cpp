/*
 * Checks the two forms that edit the header and footer lines printed on receipts, six of each,
 * kept in the ini file. One set of steps runs over both forms and makes sure that each writes to
 * its own section. Further tests follow a saved line into the till engine and open the forms from
 * the menu.
 */
#include "cashoffice/BonTekst.h"
#include "cashoffice/KasPar.h"

#include "CashOfficeFixture.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/MenuRegistry.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "till/TillEngine.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using namespace FormDriver;

namespace
{

class ReceiptTextsTest : public CashOfficeFixture<SqliteEngine>
{
protected:
    // What differs between the two forms. The other section is named too, so that a write to the
    // wrong place is noticed.
    struct Variant {
        const char *caption, *section, *otherSection;
        std::function<std::unique_ptr<ReceiptTextsForm>()> make;
    };
    const QList<Variant> variants{
        {"Aanpassen teksten kassabon", "KASSA", "WERKPLAATS",
         [] {
             return std::unique_ptr<ReceiptTextsForm>(ModalForms::create<TOnderhoudKassaBonTekstenForm>());
         }},
        {"Aanpassen bonteksten reparatiebon", "WERKPLAATS", "KASSA",
         [] { return std::unique_ptr<ReceiptTextsForm>(ModalForms::create<TOnderhoudBontekstenForm>()); }},
    };
    // Keys KOP1 to KOP6 and then VOET1 to VOET6, as they stand in the ini file.
    static QStringList lineKeys()
    {
        QStringList keys;
        for (const char *kind : {"KOP", "VOET"})
            for (int n = 1; n <= 6; ++n)
                keys << QString::fromLatin1(kind) + QString::number(n);
        return keys;
    }
    static QStringList lineEdits()
    {
        QStringList edits;
        for (const char *kind : {"Kop", "Voet"})
            for (int n = 1; n <= 6; ++n)
                edits << QStringLiteral("%1%2Edit").arg(QLatin1String(kind)).arg(n);
        return edits;
    }
};

} // namespace

TEST_F(ReceiptTextsTest, EachFormShowsAndWritesTheTwelveLinesOfItsOwnSectionOnly)
{
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.section);
        // Each pass starts without a file. Otherwise the lines saved by the first form would still
        // be in what is the other section for the second, and the "<missing>" checks would fail.
        QFile::remove(iniPath());
        auto form = v.make();
        activate(*form);
        EXPECT_EQ(form->windowTitle(), v.caption);
        for (const QString &edit : lineEdits()) {
            EXPECT_EQ(text(*form, edit), "") << edit.toStdString();
            EXPECT_EQ(find<QLineEdit>(*form, edit)->maxLength(), 50);
        }
        // Until "Wijzigen" is clicked the form only shows the lines.
        EXPECT_FALSE(panelTakesInput(form->GegevensPanel));
        EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());

        click(*form, "WijzigenBitBtn");
        EXPECT_EQ(focusedName(), "Kop1Edit");
        EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
        click(*form, "OpslaanBitBtn"); // nothing typed: twelve empty keys
        for (const QString &key : lineKeys()) {
            EXPECT_EQ(ini(v.section, key), "") << key.toStdString();
            EXPECT_EQ(ini(v.otherSection, key), "<missing>") << key.toStdString();
        }

        // Saving has ended the editing, so it must be started again. The first and last line are
        // filled to cover both ends of the range.
        click(*form, "WijzigenBitBtn");
        type(*form, "Kop1Edit", "Rijwielhandel Jansen");
        type(*form, "Voet6Edit", "Tot ziens!");
        click(*form, "OpslaanBitBtn");
        EXPECT_FALSE(form->editing());
        EXPECT_EQ(ini(v.section, "KOP1"), "Rijwielhandel Jansen");
        EXPECT_EQ(ini(v.section, "VOET6"), "Tot ziens!");
        EXPECT_EQ(ini(v.otherSection, "KOP1"), "<missing>");
    }
}

TEST_F(ReceiptTextsTest, CancellingShowsTheFileAgainAndTheTillReadsASavedLineAtOnce)
{
    writeIni("KASSA", "KOP2", "Dorpsstraat 1");
    auto form = ModalForms::create<TOnderhoudKassaBonTekstenForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "Kop2Edit"), "Dorpsstraat 1");
    click(*form, "WijzigenBitBtn");
    type(*form, "Kop2Edit", "Getypt");
    // Written after the form has read the file, so Kop3Edit can only show it if cancelling reads
    // the file again.
    writeIni("KASSA", "KOP3", "Door een ander"); // another workstation
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "Kop2Edit"), "Dorpsstraat 1");
    EXPECT_EQ(text(*form, "Kop3Edit"), "Door een ander");

    click(*form, "WijzigenBitBtn");
    type(*form, "Kop1Edit", "Rijwielhandel Jansen");
    // Saving writes the twelve lines together. With a stale Kop3Edit it would overwrite the other
    // workstation's line.
    click(*form, "OpslaanBitBtn");

    // The till reads the lines each time it starts, with this form still open.
    QTemporaryDir driveC;
    // The till also reads a local file on drive C for its number, so that drive is pointed at a
    // temporary folder first.
    EngineSettings::setDriveFolder('C', driveC.path());
    IniFile(driveC.path() + "/Rovena/Kassa.ini").writeString("KASSA", "KASSANUMMER", "1");
    TillEngine till(db());
    EXPECT_EQ(till.readSettings(), std::nullopt);
    // The list counts from 0: value(0) is KOP1 and value(2) is KOP3.
    EXPECT_EQ(till.settings.kop.value(0), "Rijwielhandel Jansen");
    EXPECT_EQ(till.settings.kop.value(2), "Door een ander");
}

TEST_F(ReceiptTextsTest, TheMenuItemsOpenTheirForms)
{
    ModalFormScript forms;
    // Answers are matched by form type, not by order: the parameters form is answered first here
    // but opened last.
    forms.answer<TKassaParametersForm>(QDialog::Rejected);
    forms.answer<TOnderhoudKassaBonTekstenForm>(QDialog::Rejected);
    forms.answer<TOnderhoudBontekstenForm>(QDialog::Rejected);
    MenuRegistry::opener("Aanpassentekstenkassabon1")();
    MenuRegistry::opener("Aanpassenbonteksten1")();
    MenuRegistry::opener("Parameters1")();
    EXPECT_EQ(forms.timesShown<TOnderhoudKassaBonTekstenForm>(), 1);
    EXPECT_EQ(forms.timesShown<TOnderhoudBontekstenForm>(), 1);
    EXPECT_EQ(forms.timesShown<TKassaParametersForm>(), 1);
    EXPECT_TRUE(ProgramEnd::wasRequested()); // the parameters form ends the program
}
