/*
 * Drives the till parameters form and the button dialog it opens by simulated clicks and typing,
 * and checks the result in the widgets, the ini file and the stored button rows. Most tests take
 * the same path: put keys in the file, open the form, click Wijzigen to start editing, change
 * controls, click Opslaan and read the keys back. That order matters, because stored values must
 * be there before the form opens and the controls take no input until editing starts. Error
 * messages and modal dialogs are scripted in advance, since they appear while a click or a change
 * of focus is still running.
 */
#include "cashoffice/KasKnop.h"
#include "cashoffice/KasPar.h"

#include "CashOfficeFixture.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/WindowsColour.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace FormDriver;

namespace
{

using Pairs = QList<QPair<QString, QString>>;

class TillParametersTest : public CashOfficeFixture<SqliteEngine>
{
protected:
    // A check box or radio button as "[x]" or "[ ]", any other control as its text.
    QString shown(QWidget &form, const QString &name)
    {
        // Push buttons are QAbstractButtons too; the isCheckable test sends them on to text(), so
        // that they are compared by caption and not as an unticked box.
        if (auto *choice = qobject_cast<QAbstractButton *>(findWidget(form, name));
            choice && choice->isCheckable())
            return choice->isChecked() ? "[x]" : "[ ]";
        return text(form, name);
    }
    QByteArray iniBytes()
    {
        QFile file(iniPath());
        // A file that cannot be opened gives the same empty array as an empty one. The tests that
        // compare bytes therefore write a key first, so that "unchanged" cannot be met by a file
        // that was never there.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The caller owns the form, and it is destroyed at the end of the caller's block. Each loop
    // turn or block thus gets a new form that has to load the file as it is then.
    std::unique_ptr<TKassaParametersForm> openForm()
    {
        auto form = ModalForms::create<TKassaParametersForm>();
        activate(*form);
        return form;
    }
};

} // namespace

TEST_F(TillParametersTest, ShowsAndSavesTheTillKeys)
{
    // The pairs are lists, not maps, so changes are applied in the order in which they are written
    // down.
    struct Case {
        const char *name;
        Pairs stored;  // KASSA keys in the file before the form opens
        Pairs shown;   // control: what it shows
        Pairs changed; // control: text typed, or "klik" to click it
        Pairs written; // key (WERKPLAATS/ for the workshop's): what the file holds after "&Opslaan"
    };
    // A tolerance has two forms: the edit shows two decimals, the file holds the shortest text. So
    // a stored 1500 shows as 1500,00 and is saved as 1500 again, and a typed 2.50 is stored as
    // 2,5. The logo choice is written to two sections, KASSA and WERKPLAATS, and both must follow
    // the one check box.
    const QList<Case> cases{
        {"missing keys show the form's defaults; saving writes all eleven",
         {},
         {{"ToetsenbordRadioButton", "[x]"},
          {"TouchscreenRadioButton", "[ ]"},
          {"LogoOpBonCheckBox", "[ ]"},
          {"HandterminalCheckBox", "[ ]"},
          {"KasopmaakBonCheckBox", "[ ]"},
          {"AfwijkingEdit", "0,00"},
          {"OpAanvraagRadioButton", "[x]"},
          {"NaIedereTransactieRadioButton", "[ ]"},
          {"GrafischAanmeldenCheckBox", "[ ]"},
          {"KommaCheckBox", "[x]"},
          {"AantalBonnenEdit", "1"},
          {"RekNrKassaEdit", ""}},
         {},
         {{"TOUCH", "NEE"},
          {"HANDTERMINAL", "NEE"},
          {"LOGOOPBON", "NEE"},
          {"KASOPMAAKBON", "NEE"},
          {"AFWIJKING", "0"},
          {"AANMELDEN", "AANVRAAG"},
          {"AANMELDENGRAFISCH", "NEE"},
          {"KOMMA", "JA"},
          {"AANTALNOTAS", "1"},
          {"REKNRKASSA", ""},
          {"WERKPLAATS/LOGOOPBON", "NEE"}}},
        {"stored values show and save back unchanged; KOMMA other than NEE is ticked and saved JA",
         {{"TOUCH", "JA"},
          {"AANMELDEN", "TRANSACTIE"},
          {"AANMELDENGRAFISCH", "JA"},
          {"LOGOOPBON", "JA"},
          {"HANDTERMINAL", "JA"},
          {"KASOPMAAKBON", "JA"},
          {"AFWIJKING", "1500"},
          {"KOMMA", "ja"},
          {"AANTALNOTAS", "3"},
          {"REKNRKASSA", "1000"}},
         {{"TouchscreenRadioButton", "[x]"},
          {"NaIedereTransactieRadioButton", "[x]"},
          {"GrafischAanmeldenCheckBox", "[x]"},
          {"LogoOpBonCheckBox", "[x]"},
          {"HandterminalCheckBox", "[x]"},
          {"KasopmaakBonCheckBox", "[x]"},
          {"AfwijkingEdit", "1500,00"},
          {"KommaCheckBox", "[x]"},
          {"AantalBonnenEdit", "3"},
          {"RekNrKassaEdit", "1000"}},
         {},
         {{"TOUCH", "JA"},
          {"AANMELDEN", "TRANSACTIE"},
          {"AANMELDENGRAFISCH", "JA"},
          {"LOGOOPBON", "JA"},
          {"WERKPLAATS/LOGOOPBON", "JA"},
          {"HANDTERMINAL", "JA"},
          {"KASOPMAAKBON", "JA"},
          {"AFWIJKING", "1500"},
          {"KOMMA", "JA"},
          {"AANTALNOTAS", "3"},
          {"REKNRKASSA", "1000"}}},
        {"changes: a tolerance in its shortest form, copies 0, an emptied account stays present and empty",
         {{"KOMMA", "NEE"}, {"REKNRKASSA", "1000"}, {"LOGOOPBON", "JA"}},
         {{"KommaCheckBox", "[ ]"}, {"LogoOpBonCheckBox", "[x]"}},
         {{"AfwijkingEdit", "2.50"},
          {"AantalBonnenEdit", "0"},
          {"RekNrKassaEdit", ""},
          {"TouchscreenRadioButton", "klik"},
          {"OpAanvraagRadioButton", "klik"},
          {"KommaCheckBox", "klik"},
          {"LogoOpBonCheckBox", "klik"}},
         {{"AFWIJKING", "2,5"},
          {"AANTALNOTAS", "0"},
          {"REKNRKASSA", ""},
          {"TOUCH", "JA"},
          {"AANMELDEN", "AANVRAAG"},
          {"KOMMA", "JA"},
          {"LOGOOPBON", "NEE"},
          {"WERKPLAATS/LOGOOPBON", "NEE"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by the previous case would otherwise pass for stored ones: the third case does
        // not list TOUCH, and would find the JA that the second one saved.
        QFile::remove(iniPath());
        for (const auto &[key, value] : c.stored)
            writeIni("KASSA", key, value);
        auto form = openForm();
        for (const auto &[control, value] : c.shown)
            EXPECT_EQ(shown(*form, control), value) << control.toStdString();
        // What the form shows is checked before this click, so the expected values are those of
        // the browsing state, with nothing typed yet.
        click(*form, "WijzigenBitBtn");
        for (const auto &[control, value] : c.changed) {
            // The word is a marker and not text, so no case can type a literal "klik" into an
            // edit.
            if (value == "klik")
                click(*form, control);
            else
                type(*form, control, value);
        }
        click(*form, "OpslaanBitBtn");
        // A refused save stays in editing, so this tells a refusal apart from a save that wrote
        // wrong values.
        EXPECT_FALSE(form->editing());
        for (const auto &[key, value] : c.written) {
            // WERKPLAATS/LOGOOPBON splits into section WERKPLAATS and key LOGOOPBON; a name
            // without a slash, such as TOUCH, is looked up in KASSA.
            const QStringList at = key.contains('/') ? key.split('/') : QStringList{"KASSA", key};
            EXPECT_EQ(ini(at[0], at[1]), value) << key.toStdString();
        }
    }
}

TEST_F(TillParametersTest, BrowsingShowsOnlyAndEditingOpensTabsAndGrid)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Kassa parameters");
    EXPECT_EQ(form->KassaPageControl->currentWidget(), form->AlgemeenTabSheet);
    EXPECT_FALSE(panelTakesInput(form->AlgemeenTabSheet));
    // Buttons is indexed by the button's own number, not by its position. One button is tested
    // here while browsing and another below while editing.
    EXPECT_FALSE(form->Buttons[11]->isEnabled());
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_FALSE(form->AnnulerenBitBtn->isEnabled());
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());

    click(*form, "WijzigenBitBtn");
    EXPECT_TRUE(panelTakesInput(form->AlgemeenTabSheet));
    EXPECT_TRUE(form->Buttons[73]->isEnabled());
    EXPECT_FALSE(form->WijzigenBitBtn->isEnabled());
    // Leaving by the button is only possible after saving or cancelling. The window itself can
    // still be closed during editing, which the closing test does.
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());

    // "&Annuleren" puts back what was stored.
    type(*form, "AfwijkingEdit", "7");
    click(*form, "TouchscreenRadioButton");
    // Moves off the first tab, so that the check on the current tab below proves that cancelling
    // brings it back.
    form->KassaPageControl->setCurrentWidget(form->GroepenTabSheet);
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "AfwijkingEdit"), "0,00");
    EXPECT_TRUE(form->ToetsenbordRadioButton->isChecked());
    EXPECT_EQ(form->KassaPageControl->currentWidget(), form->AlgemeenTabSheet);
    // ini gives this text for a key that is not there, which differs from a key that is present
    // and empty, as an emptied account number is.
    EXPECT_EQ(ini("KASSA", "AFWIJKING"), "<missing>");
}

// All cases run on one form in one editing session, and each repairs its field before the next
// begins. The stored account 12a is still wrong during the first two cases, so these also fix the
// order of the checks: the number of copies is refused first, with one message, before the account
// is looked at.
TEST_F(TillParametersTest, ValuesTheReadersCannotUseAreRefusedAndNothingIsWritten)
{
    writeIni("KASSA", "REKNRKASSA", "12a");
    writeIni("KASSA", "AANTALNOTAS", "2");
    struct Case {
        // A null typed leaves the control as the file filled it.
        const char *control, *typed, *message;
    };
    const Case cases[] = {
        {"AantalBonnenEdit", "", "Aantal bonnen moet een getal van 0 t/m 9 zijn"},
        {"AantalBonnenEdit", "-", "Aantal bonnen moet een getal van 0 t/m 9 zijn"},
        {"RekNrKassaEdit", nullptr, "Rekeningnr. Kassa moet een geheel getal zijn"}, // the stored 12a
        {"RekNrKassaEdit", "-", "Rekeningnr. Kassa moet een geheel getal zijn"},
        {"RekNrKassaEdit", "12-3", "Rekeningnr. Kassa moet een geheel getal zijn"},
        {"AfwijkingEdit", "-", "'-' is geen geldig getal."},
        {"AfwijkingEdit", ",", "',' is geen geldig getal."},
        {"AfwijkingEdit", "", "'' is geen geldig getal."},
    };
    // Taken after the keys are written and before the form opens, so a write by opening, editing
    // or a refused save would show up as a difference.
    const QByteArray before = iniBytes();
    auto form = openForm();
    click(*form, "WijzigenBitBtn");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + (c.typed ? c.typed : "(stored)"));
        // QLatin1String makes this a comparison of the characters; two plain char pointers would
        // be compared by address.
        const bool tolerance = c.control == QLatin1String("AfwijkingEdit");
        if (c.typed)
            type(*form, c.control, c.typed);
        // Away from the field's tab (leaving the tolerance would already check it).
        if (!tolerance)
            form->KassaPageControl->setCurrentWidget(form->GroepenTabSheet);
        // A new recorder for each case, so the count below covers only the messages of this one
        // click.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, c.message);
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(form->editing());
        // A refusal must lead the user back to the field, which includes turning back from the
        // Groepen tab where the case left the form.
        EXPECT_EQ(focusedName(), c.control);
        EXPECT_EQ(form->KassaPageControl->currentWidget(), form->AlgemeenTabSheet);
        EXPECT_EQ(iniBytes(), before);
        // Put right for the next case.
        const QString right = tolerance ? "1" : c.control == QLatin1String("AantalBonnenEdit") ? "2" : "1000";
        // Without this the wrong value would still be there in the next case and could be refused
        // in place of the field under test. The account gets 1000 in place of the stored 12a.
        type(*form, c.control, right);
    }
    // After eight refusals every field is valid, and the same form must still be able to save.
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(ini("KASSA", "REKNRKASSA"), "1000");
    EXPECT_EQ(ini("KASSA", "AFWIJKING"), "1");
}

TEST_F(TillParametersTest, TheToleranceIsRewrittenOrRefusedWhenTheCursorLeavesIt)
{
    auto form = openForm();
    click(*form, "WijzigenBitBtn");
    type(*form, "AfwijkingEdit", "3.5");
    // Moving the cursor is what sets off the check. The point is accepted as a decimal sign and
    // the field is rewritten with a comma and two decimals, so 3.5 becomes 3,50.
    focus(*form, "RekNrKassaEdit");
    EXPECT_EQ(text(*form, "AfwijkingEdit"), "3,50");

    type(*form, "AfwijkingEdit", "-");
    {
        // The expectation must be in place before the focus moves, because the message appears
        // inside that call.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "'-' is geen geldig getal.");
        focus(*form, "AantalBonnenEdit");
    }
    // The cursor is sent back, so the field cannot be left while it holds something that is not a
    // number.
    EXPECT_EQ(focusedName(), "AfwijkingEdit");
    EXPECT_EQ(ini("KASSA", "AFWIJKING"), "<missing>");
}

TEST_F(TillParametersTest, AFileThatCannotBeWrittenStaysAsItWas)
{
    writeIni("KASSA", "AANTALNOTAS", "2");
    const QByteArray before = iniBytes();
    auto form = openForm();
    click(*form, "WijzigenBitBtn");
    type(*form, "AantalBonnenEdit", "4");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "kan niet worden geschreven");
        // The limit leaves eight bytes beyond the old contents. Saving writes all eleven keys, and
        // one line such as HANDTERMINAL with its value is already longer than that, so the new
        // contents cannot fit. The limit ends with this block, which lets the second save go
        // through.
        const FileSizeLimit full(before.size() + 8);
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_TRUE(form->editing());
    EXPECT_EQ(iniBytes(), before);
    // Nothing is typed again: the 4 must have survived the failed save in the edit.
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(ini("KASSA", "AANTALNOTAS"), "4");
}

TEST_F(TillParametersTest, ClosingEndsTheProgramAndDropsWhatWasNotSaved)
{
    {
        auto form = openForm();
        click(*form, "WijzigenBitBtn");
        click(*form, "TouchscreenRadioButton");
        click(*form, "OpslaanBitBtn");
        EXPECT_FALSE(ProgramEnd::wasRequested());
        click(*form, "AfsluitenBitBtn");
        EXPECT_TRUE(ProgramEnd::wasRequested());
        EXPECT_EQ(ini("KASSA", "TOUCH"), "JA");
    }
    // The request outlives the form that made it. Without the reset the check in the second block
    // would pass on the request of the first.
    ProgramEnd::resetForTesting();
    {
        auto form = openForm();
        click(*form, "WijzigenBitBtn");
        click(*form, "ToetsenbordRadioButton");
        type(*form, "AfwijkingEdit", "-"); // no message while the form closes
        form->close();
        EXPECT_TRUE(ProgramEnd::wasRequested());
        // The JA comes from the first block. Had closing saved the choice for the keyboard, the
        // key would now be NEE.
        EXPECT_EQ(ini("KASSA", "TOUCH"), "JA");
    }
}

TEST_F(TillParametersTest, TheGridShowsEachButtonsRowAndOpensItsDialog)
{
    addButton(11, {{"Soort", "Groep"},
                   {"Sneltoets", "B"},
                   {"KnopTekst", "Bandenplak"},
                   {"KnopKleur", 0x0080FFFF},
                   {"TekstKleur", 0x000000FF}});
    addButton(12, {{"Soort", "Afrekenwijze"},
                   {"Sneltoets", "P"},
                   {"KnopTekst", "Pin"},
                   {"KnopKleur", WindowsColour::ButtonFace},
                   {"TekstKleur", 0}});
    auto form = openForm();
    EXPECT_EQ(form->Buttons.size(), 21);
    EXPECT_EQ(text(*form, "Button11"), "(B) Bandenplak");
    // Stored colours have red in the lowest byte: 0x0080FFFF is blue 80, green FF, red FF, which
    // QColor takes in the order red, green, blue.
    EXPECT_EQ(form->Buttons[11]->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(form->Buttons[11]->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(text(*form, "Button12"), "(P) Pin");
    // The face constant is not a colour of its own and is shown as the button colour of the
    // current palette.
    EXPECT_EQ(form->Buttons[12]->palette().color(QPalette::Button),
              QApplication::palette().color(QPalette::Button));
    // There is no row for button 73, so it shows its number in the palette's colours.
    EXPECT_EQ(text(*form, "Button73"), "73");
    EXPECT_EQ(form->Buttons[73]->palette().color(QPalette::Button),
              QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(form->Buttons[73]->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // The grid buttons are disabled while browsing, so a click on one opens nothing until editing
    // has started.
    click(*form, "WijzigenBitBtn");
    form->KassaPageControl->setCurrentWidget(form->GroepenTabSheet);
    ModalFormScript forms;
    // Runs inside the click on Button73 below, while the dialog is open. It ends the dialog as
    // Rejected although it has saved, so the grid must show the new row whatever result the dialog
    // returns.
    forms.on<TKassaGroepenKnoppenForm>([&](TKassaGroepenKnoppenForm &dialog) {
        EXPECT_EQ(form->GekozenKnop, 73);
        EXPECT_EQ(text(dialog, "KnopEdit"), "73");
        choose(dialog, "SoortKnopComboBox", "Afrekenwijze");
        type(dialog, "KnopTekstEdit", "Kontant");
        // Typed as a small letter, and shown on the button as a capital.
        type(dialog, "SneltoetsEdit", "k");
        click(dialog, "OpslaanBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "Button73");
    EXPECT_EQ(forms.timesShown<TKassaGroepenKnoppenForm>(), 1);
    EXPECT_EQ(text(*form, "Button73"), "(K) Kontant");

    forms.on<TKassaGroepenKnoppenForm>([](TKassaGroepenKnoppenForm &dialog) {
        // Emptying the button must bring back both its number as caption and the palette's colour,
        // as for a button that never had a row.
        click(dialog, "LeegBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "Button11");
    EXPECT_EQ(text(*form, "Button11"), "11");
    EXPECT_EQ(form->Buttons[11]->palette().color(QPalette::Button),
              QApplication::palette().color(QPalette::Button));
}

TEST_F(TillParametersTest, ColoursKeepTheirStoredValues)
{
    // Kept as they are when the dialog saves without a new choice: the face constant stays the
    // constant, whatever colour the palette gives it here.
    for (const qint32 colour :
         {WindowsColour::ButtonFace, qint32(0), qint32(0x000000FF), qint32(0x00336699)}) {
        SCOPED_TRACE(colour);
        // Button 31 is added anew in every turn, so the row of the previous colour has to go
        // first.
        db().exec("DELETE FROM \"KassaGrp\"");
        addButton(31, {{"Soort", "Afrekenwijze"},
                       {"Sneltoets", "A"},
                       {"KnopTekst", "Actie"},
                       {"KnopKleur", colour},
                       {"TekstKleur", colour},
                       {"Geblokkeerd", "N"},
                       {"AfrekenWijze", "Pin"}});
        auto dialog = ModalForms::create<TKassaGroepenKnoppenForm>(31);
        activate(*dialog);
        EXPECT_EQ(dialog->KnopTekstEdit->palette().color(QPalette::Base), WindowsColour::toColor(colour));
        click(*dialog, "OpslaanBitBtn");
        EXPECT_EQ(button(31)["KnopKleur"].toLongLong(), colour);
        EXPECT_EQ(button(31)["TekstKleur"].toLongLong(), colour);
        // A system colour does not survive the way back, since toColor has already turned it into
        // the palette's actual colour. A plain one does: 0x00336699 becomes red 99, green 66, blue
        // 33 and returns as the same number.
        if (!WindowsColour::isSystemColour(colour)) {
            EXPECT_EQ(WindowsColour::fromColor(WindowsColour::toColor(colour)), colour);
        }
    }

    // A colour chosen in the colour dialog is stored as 0x00BBGGRR and shown in the preview.
    auto dialog = ModalForms::create<TKassaGroepenKnoppenForm>(31);
    // Works on the row the loop left behind, in which both colours are 0x00336699.
    activate(*dialog);
    ModalFormScript forms;
    forms.on<QColorDialog>([](QColorDialog &colours) {
        // The stored form has no place for transparency, so the dialog must not offer it.
        EXPECT_FALSE(colours.testOption(QColorDialog::ShowAlphaChannel));
        colours.setCurrentColor(QColor(0x12, 0x34, 0x56));
        return QDialog::Accepted;
    });
    click(*dialog, "KnopKleurBitBtn");
    // Red 12 goes into the lowest byte, green 34 into the next and blue 56 into the third, giving
    // 0x00563412.
    EXPECT_EQ(dialog->KnopKleur, 0x00563412);
    EXPECT_EQ(dialog->KnopTekstEdit->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog->KnopKleurPanel->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // Cancelling the colour dialog must leave the text colour at the value that was loaded.
    forms.answer<QColorDialog>(QDialog::Rejected);
    click(*dialog, "TekstKleurBitBtn");
    EXPECT_EQ(dialog->TekstKleur, 0x00336699);
    click(*dialog, "OpslaanBitBtn");
    EXPECT_EQ(button(31)["KnopKleur"].toLongLong(), 0x00563412);
    EXPECT_EQ(button(31)["TekstKleur"].toLongLong(), 0x00336699);
}
