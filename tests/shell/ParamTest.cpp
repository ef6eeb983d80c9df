/*
 * Tests the parameters form against its ini file in both directions: which text shows for a stored
 * or missing value, and what saving writes back. A form loads when it is opened and starts in a
 * browse state with its tabs locked; WijzigenBitBtn unlocks them, and saving or cancelling locks
 * them again. The file is what the tests share with the form, so they read it again after each
 * step to see whether anything was written. Closing the form asks for the end of the program, a
 * global flag that has to be reset between two checks.
 */
#include "shell/Param.h"

#include "platform/sys/IniFile.h"
#include "platform/ui/ProgramEnd.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace FormDriver;

namespace
{

class ParamTest : public ShellFixture
{
protected:
    // Opens the file anew on each call, so it sees what the form has just written. The default
    // text sets a missing key apart from one that is stored empty.
    QString ini(const QString &section, const QString &key, const QString &def = QStringLiteral("<missing>"))
    {
        return IniFile(iniPath()).readString(section, key, def);
    }
    bool checked(QWidget &form, const QString &name) { return find<QCheckBox>(form, name)->isChecked(); }
    // Writes two bytes and no real picture. That will do, because the tests follow the path and
    // never look at the image. The file closes when f goes out of scope.
    QString makePicture(const QString &name)
    {
        const QString path = dataFolder() + '/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("BM");
        return path;
    }
};

} // namespace

// Without a file the form falls back on its own defaults, and a save without any typing has to put
// those defaults in the file.
TEST_F(ParamTest, MissingFileShowsTheFormDefaultsAndSavingWritesThem)
{
    auto form = ModalForms::create<TParametersForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Diverse parameters");
    EXPECT_EQ(text(*form, "FaktAdresBandEdit"), "200");
    EXPECT_EQ(text(*form, "LogoFaktuurLinksEdit"), "0");
    EXPECT_EQ(text(*form, "AantalServiceEdit"), "1");
    EXPECT_EQ(text(*form, "KantlijnPolisEdit"), "1");
    EXPECT_EQ(text(*form, "DymoBarcodeFormaatEdit"), "1");
    EXPECT_EQ(text(*form, "AlgHerhAccComboBox"), "N");
    EXPECT_EQ(text(*form, "InvoerComboBox"), "J");
    // The form's own defaults for the workshop: repeat "J", empty mechanic "N".
    EXPECT_EQ(text(*form, "WerkpHerhOndComboBox"), "J");
    EXPECT_EQ(text(*form, "WerkpHerhWerkComboBox"), "J");
    EXPECT_EQ(text(*form, "MonteurLeegComboBox"), "N");
    EXPECT_EQ(text(*form, "ReparatieBonComboBox"), "GEENNOTA");
    EXPECT_FALSE(checked(*form, "TeFakturerenCheckBox"));
    EXPECT_FALSE(checked(*form, "LogoOpBonCheckBox"));
    EXPECT_EQ(text(*form, "PadLBXEdit"), "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1");
    EXPECT_EQ(text(*form, "DebNaamADMEdit"), "Div.Fietsverkopen ROVENA");
    EXPECT_EQ(text(*form, "DebNrADMEdit"), "17000");
    EXPECT_EQ(text(*form, "DebNrLBXEdit"), "17001");

    // Browse state: tabs and the save buttons disabled, the tab "Algemeen" shown.
    EXPECT_FALSE(FormDriver::panelTakesInput(form->AlgemeenTabSheet));
    EXPECT_FALSE(FormDriver::panelTakesInput(form->FinancieelTabSheet));
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_FALSE(form->AnnulerenBitBtn->isEnabled());
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    EXPECT_EQ(form->ParametersPageControl->currentWidget(), form->AlgemeenTabSheet);
    // Opening the form and showing its defaults must not create the file; that is left to the save
    // below.
    EXPECT_FALSE(QFile::exists(iniPath()));

    click(*form, "WijzigenBitBtn");
    EXPECT_TRUE(FormDriver::panelTakesInput(form->WerkplaatsTabSheet));
    EXPECT_FALSE(form->WijzigenBitBtn->isEnabled());
    // While editing, the way out is through saving or cancelling, so both the edit and the exit
    // button are off.
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    click(*form, "OpslaanBitBtn");

    // The form shows one letter and the file holds the word: J becomes JA and N becomes NEE.
    EXPECT_EQ(ini("WERKPLAATS", "HERHALENONDERDELEN"), "JA");
    EXPECT_EQ(ini("WERKPLAATS", "HERHALENWERKZAAMHEDEN"), "JA");
    EXPECT_EQ(ini("WERKPLAATS", "MONTEURLEEG"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "HERHALENACCESSOIRES"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "VERKOOPBROMFIETSEN"), "JA");
    EXPECT_EQ(ini("DEFAULTS", "TEFAKTUREREN"), ""); // written, empty
    EXPECT_EQ(ini("DEFAULTS", "LOGOOPVERVOLGFAKT"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "MAILCODE6"), "");
    EXPECT_EQ(ini("DOORBOEKINGLBX", "PAD"), "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1");
    EXPECT_EQ(ini("DYMO", "BARCODEFORMAAT"), "1");
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    EXPECT_FALSE(FormDriver::panelTakesInput(form->AlgemeenTabSheet));
}

TEST_F(ParamTest, MappingsRoundTrip)
{
    // A stored value of another spelling shows as N. The save further on then writes NEE, although
    // nobody touched this field.
    writeIni("DEFAULTS", "HERHALENACCESSOIRES", "ja"); // only the exact "JA" is yes
    writeIni("DEFAULTS", "HERHALENWERKPLAATS", "JA");
    // This box maps to ALLES when ticked and to an empty text when not, unlike the boxes that use
    // JA and NEE.
    writeIni("DEFAULTS", "TEFAKTUREREN", "ALLES");
    writeIni("DEFAULTS", "LOGOOPVERVOLGFAKT", "JA");
    writeIni("DEFAULTS", "MAILCODE3", ""); // empty stays empty, it is not the default
    // The default for this field is 200, so an empty box after loading proves that a stored empty
    // value wins over the default.
    writeIni("DEFAULTS", "FAKTADRESBAND", "");
    writeIni("WERKPLAATS", "LOGOOPBON", "nee");
    writeIni("WERKPLAATS", "REPARATIEBON", "PRIJSOPGAVE");
    writeIni("WERKPLAATS", "MONTEURLEEG", "JA");
    writeIni("SERVICE/GARANTIE", "KANTLIJN", "1,5");

    auto form = ModalForms::create<TParametersForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "AlgHerhAccComboBox"), "N");
    EXPECT_EQ(text(*form, "AlgHerhWerkpComboBox"), "J");
    EXPECT_TRUE(checked(*form, "TeFakturerenCheckBox"));
    EXPECT_TRUE(checked(*form, "LogoOpVervolgFaktCheckBox"));
    EXPECT_FALSE(checked(*form, "LogoOpBonCheckBox"));
    EXPECT_EQ(text(*form, "Mailcode3Edit"), "");
    EXPECT_EQ(text(*form, "FaktAdresBandEdit"), "");
    EXPECT_EQ(text(*form, "ReparatieBonComboBox"), "PRIJSOPGAVE");
    EXPECT_EQ(text(*form, "MonteurLeegComboBox"), "J");
    EXPECT_EQ(text(*form, "KantlijnServiceEdit"), "1,5");

    click(*form, "WijzigenBitBtn");
    choose(*form, "AlgHerhWerkpComboBox", "N");
    setChecked(*form, "TeFakturerenCheckBox", false);
    type(*form, "Mailcode1Edit", "Nieuwsbrief");
    type(*form, "KantlijnPolisEdit", "2.5"); // a point becomes a comma
    // The fields that follow are on the workshop tab, so that page is brought to the front before
    // they are used, as a user would do.
    form->ParametersPageControl->setCurrentWidget(form->WerkplaatsTabSheet);
    choose(*form, "WerkpHerhOndComboBox", "N");
    setChecked(*form, "LogoOpBonCheckBox", true);
    choose(*form, "ReparatieBonComboBox", "NOTA");
    form->ParametersPageControl->setCurrentWidget(form->FinancieelTabSheet);
    type(*form, "DebNrLBXEdit", "12a-3");            // digits and '-' only
    type(*form, "DebNaamLBXEdit", QString(40, 'x')); // at most 30 characters
    click(*form, "OpslaanBitBtn");

    // Comes from the lower-case "ja" above: it was read as no and is written back in the normal
    // form.
    EXPECT_EQ(ini("DEFAULTS", "HERHALENACCESSOIRES"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "HERHALENWERKPLAATS"), "NEE");
    EXPECT_EQ(ini("WERKPLAATS", "HERHALENONDERDELEN"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "TEFAKTUREREN"), "");
    // Not touched in this test. A save writes the untouched fields too, and their values have to
    // come through unchanged.
    EXPECT_EQ(ini("DEFAULTS", "LOGOOPVERVOLGFAKT"), "JA");
    EXPECT_EQ(ini("WERKPLAATS", "LOGOOPBON"), "JA");
    EXPECT_EQ(ini("WERKPLAATS", "REPARATIEBON"), "NOTA");
    EXPECT_EQ(ini("WERKPLAATS", "MONTEURLEEG"), "JA");
    EXPECT_EQ(ini("DEFAULTS", "MAILCODE1"), "Nieuwsbrief");
    EXPECT_EQ(ini("DEFAULTS", "MAILCODE3"), "");
    EXPECT_EQ(ini("DEFAULTS", "FAKTADRESBAND"), "");
    EXPECT_EQ(ini("POLIS", "KANTLIJN"), "2,5");
    EXPECT_EQ(ini("SERVICE/GARANTIE", "KANTLIJN"), "1,5");
    // The letter was dropped while typing, so "12a-3" ends up as 12-3.
    EXPECT_EQ(ini("DOORBOEKINGLBX", "KLANTNR"), "12-3");
    EXPECT_EQ(ini("DOORBOEKINGLBX", "KLANTNAAM"), QString(30, 'x'));

    // Another form opened on the saved file shows what was saved.
    auto again = ModalForms::create<TParametersForm>();
    activate(*again);
    EXPECT_EQ(text(*again, "AlgHerhWerkpComboBox"), "N");
    EXPECT_FALSE(checked(*again, "TeFakturerenCheckBox"));
    EXPECT_TRUE(checked(*again, "LogoOpBonCheckBox"));
    EXPECT_EQ(text(*again, "KantlijnPolisEdit"), "2,5");
}

TEST_F(ParamTest, CancelPutsBackTheStoredValuesWithoutReadingTheFile)
{
    writeIni("DEFAULTS", "MAILCODE1", "Oud");
    auto form = ModalForms::create<TParametersForm>();
    activate(*form);
    click(*form, "WijzigenBitBtn");
    type(*form, "Mailcode1Edit", "Getypt");
    choose(*form, "InvoerComboBox", "N");
    // Changes the file behind the form's back. If cancelling read the file again, the box would
    // show this text instead of "Oud".
    writeIni("DEFAULTS", "MAILCODE1", "Door een ander gewijzigd");
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "Mailcode1Edit"), "Oud");
    // There was no stored value for this box, so cancelling brings back the default that was shown
    // at the start.
    EXPECT_EQ(text(*form, "InvoerComboBox"), "J");
    EXPECT_FALSE(FormDriver::panelTakesInput(form->AlgemeenTabSheet));
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    EXPECT_EQ(ini("DEFAULTS", "MAILCODE1"), "Door een ander gewijzigd");
    // The key is still missing, so cancelling wrote nothing, not even the defaults.
    EXPECT_EQ(ini("DEFAULTS", "VERKOOPBROMFIETSEN"), "<missing>");
}

TEST_F(ParamTest, BarcodeFormatThatIsNoWholeNumberIsRefused)
{
    writeIni("DEFAULTS", "MAILCODE1", "Oud");
    auto form = ModalForms::create<TParametersForm>();
    activate(*form);
    click(*form, "WijzigenBitBtn");
    type(*form, "Mailcode1Edit", "Nieuw");
    // Each of these keeps to digits and '-', so the typing filter lets them through. Whether they
    // form a whole number can be judged only at the save.
    for (const char *bad : {"", "-", "1-"}) {
        SCOPED_TRACE(bad);
        // One recorder for each pass, so each wrong value has to bring up its own message.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "barcodeformaat moet een geheel getal zijn");
        type(*form, "DymoBarcodeFormaatEdit", bad);
        click(*form, "OpslaanBitBtn");
        EXPECT_TRUE(form->editing());
        // The mail code was valid and changed, yet it is not stored either: the check comes before
        // the first write, so a refused save leaves no half-written file.
        EXPECT_EQ(ini("DEFAULTS", "MAILCODE1"), "Oud"); // nothing written
        EXPECT_EQ(focusedName(), "DymoBarcodeFormaatEdit");
    }
    // The same form goes on after three refusals, and the mail code typed before them is still
    // there to be saved.
    type(*form, "DymoBarcodeFormaatEdit", "3");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(ini("DYMO", "BARCODEFORMAAT"), "3");
    EXPECT_EQ(ini("DEFAULTS", "MAILCODE1"), "Nieuw");
}

TEST_F(ParamTest, PictureDialogFillsTheLogoAndCancelLeavesItAsItWas)
{
    writeIni("DEFAULTS", "LOGO", "oud.bmp");
    const QString picture = makePicture("winkel.bmp");
    auto form = ModalForms::create<TParametersForm>();
    activate(*form);
    click(*form, "WijzigenBitBtn");

    ModalFormScript forms;
    // Sets the answer for the next dialogs. A later answer or handler for the same type takes its
    // place, which is how this test switches between cancelling and choosing.
    forms.answer<QFileDialog>(QDialog::Rejected);
    click(*form, "LogoFaktuurSpeedButton");
    EXPECT_EQ(text(*form, "LogoFaktuurEdit"), "oud.bmp");

    forms.on<QFileDialog>([&](QFileDialog &dialog) {
        EXPECT_TRUE(dialog.nameFilters().first().contains("*.wmf"));
        // The user types the file name and presses Enter.
        auto *name = dialog.findChild<QLineEdit *>("fileNameEdit");
        // The name box exists in Qt's own dialog and not in one drawn by the system, so the form
        // has to use Qt's version for this to work.
        EXPECT_NE(name, nullptr);
        name->setText(picture);
        // QFileDialog declares accept() protected, while it is public in QDialog. The cast makes
        // the call legal, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog &>(dialog).accept(); // "Openen"
        return QDialog::Accepted;
    });
    click(*form, "LogoServiceSpeedButton");
    EXPECT_EQ(text(*form, "LogoServiceEdit"), picture);

    // Cancelled after a picture was chosen for the other logo: this logo stays as it was.
    forms.answer<QFileDialog>(QDialog::Rejected);
    click(*form, "LogoFaktuurSpeedButton");
    // The form must not keep the picture of the previous dialog and put it in this box after a
    // cancel.
    EXPECT_EQ(text(*form, "LogoFaktuurEdit"), "oud.bmp");
    EXPECT_EQ(forms.timesShown<QFileDialog>(), 3);

    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(ini("SERVICE/GARANTIE", "LOGOSERVICE"), picture);
    EXPECT_EQ(ini("DEFAULTS", "LOGO"), "oud.bmp");
}

TEST_F(ParamTest, ClosingEndsTheProgramWithOrWithoutSaving)
{
    {
        auto form = ModalForms::create<TParametersForm>();
        activate(*form);
        click(*form, "AfsluitenBitBtn");
        EXPECT_TRUE(ProgramEnd::wasRequested());
    }
    // The request stays set once made. Without this reset the second check would pass on the first
    // form's request.
    ProgramEnd::resetForTesting();
    {
        auto form = ModalForms::create<TParametersForm>();
        activate(*form);
        click(*form, "WijzigenBitBtn");
        // The exit button is off while editing, but the close box still works. It ends the program
        // and drops the changes, as the missing key shows.
        form->close(); // the close box while editing
        EXPECT_TRUE(ProgramEnd::wasRequested());
        EXPECT_EQ(ini("DEFAULTS", "VERKOOPBROMFIETSEN"), "<missing>");
    }
}
