/*
 * Drives the mailing form through its named widgets, once per database engine, and checks what it
 * selects, exports and prints. A walk over the customers adds numbers to the list or takes them
 * out; the list, ordered as text, then feeds the merge file and the address labels, which look the
 * customers up again at that moment. The fixture's helpers type a field with its bounds and answer
 * the file dialog. Recorders for prompts, opened documents and labels have to exist before the
 * click that sets them off, because they catch what the form does during that click.
 */
#include "MailingFixture.h"
#include "reports/afdbrv.h"

#include "platform/sys/WholeFile.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/RecordingDocumentOpener.h"
#include "support/RecordingLabelService.h"

#include <QApplication>
#include <QDir>
#include <cerrno>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

template <class Engine> class MailingTest : public MailingFixture<Engine>
{
protected:
    // The caller owns the form, which starts with an empty selection. It is activated here because
    // one test asks which widget has the focus.
    std::unique_ptr<TAfdrukkenMailingForm> openForm()
    {
        auto form = ModalForms::create<TAfdrukkenMailingForm>();
        activate(*form);
        return form;
    }

    // The selection field (chosen or typed), the bounds when given, then "Selectie erbij" or "eraf".
    void select(TAfdrukkenMailingForm &form, const QString &field, const char *van = nullptr,
                const char *tot = nullptr, bool adding = true)
    {
        // The field goes first, because choosing it fills both bounds with its defaults and would
        // overwrite a bound typed earlier. A null bound keeps the default, so Postcode without
        // bounds walks from 0000AA to 9999ZZ.
        type(form, "SelectieOpComboBox", field);
        if (van)
            type(form, "VanEdit", QString::fromUtf8(van));
        if (tot)
            type(form, "TotEnMetEdit", QString::fromUtf8(tot));
        click(form, adding ? "ErbijBitBtn" : "ErafBitBtn");
    }

    // The letter picked in the open dialog, as the user types its name there.
    void chooseLetter(TAfdrukkenMailingForm &form, const QString &letter)
    {
        // The answer is registered before the click, since the dialog is modal and the handler has
        // to run while the click is still under way.
        ModalFormScript forms;
        forms.on<QFileDialog>([&](QFileDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Selecteer een brief");
            EXPECT_EQ(dialog.nameFilters(),
                      (QStringList{"Microsoft Word Bestand (*.doc)", "WordPerfect Bestand (*.wpd)"}));
            // Both sides are made canonical, so that a symbolic link in the path to the same
            // folder does not fail the check.
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(this->letters()).canonicalPath());
            dialog.findChild<QLineEdit *>("fileNameEdit")->setText(letter);
            // QFileDialog::accept is protected, but the same virtual is public in QDialog. The
            // cast makes the call compile and still runs the file dialog's own version, which
            // takes up the typed name.
            static_cast<QDialog &>(dialog).accept();
            return QDialog::Accepted;
        });
        click(form, "SelectDocumentBitBtn");
        EXPECT_EQ(forms.timesShown<QFileDialog>(), 1);
    }
};
TYPED_TEST_SUITE(MailingTest, Engines, EngineNames);

// One press of the add or remove button. Null bounds stand for the ones the form fills in for the
// field.
struct Step {
    const char *field;
    const char *van = nullptr;
    const char *tot = nullptr;
    bool adding = true;
};

// The steps run in order on one form, and expected is the list after the last of them, in text
// order, so 10 comes before 2.
struct SelectionCase {
    const char *label;
    QList<Step> steps;
    QStringList expected;
    const char *message = nullptr; // the error the last step shows
};

} // namespace

// The walks over the customers: which numbers the list holds afterwards, sorted as text.
TYPED_TEST(MailingTest, TheWalksAddAndRemoveTheCustomersInTheSelection)
{
    // Number bounds compare as numbers: 9 to 10 finds both customers, whereas as text 9 would
    // already lie past 10. The Mailcode2 walk uses its default bounds 1 and 1, so removing it from
    // the five customers leaves 2 and 9. For places, G to G finds Groningen and groningen, so the
    // upper bound takes in longer names that begin with it. A step that ends in an error leaves
    // the earlier selection as it was.
    const QList<SelectionCase> cases = {
        {"the same bounds twice", {{"Nummer"}, {"Nummer"}}, {"1", "10", "12", "2", "9"}},
        {"10 sorts before 9", {{"Nummer", "9", "10"}}, {"10", "9"}},
        // "1234 A" lies between the bounds as text; "9999ab" after them; a blank postcode before.
        {"postcodes as text", {{"Postcode"}}, {"1", "12", "9"}},
        {"mailing code 2", {{"Mailcode2"}}, {"1", "10", "12"}},
        {"removing", {{"Nummer"}, {"Mailcode2", nullptr, nullptr, false}}, {"2", "9"}},
        {"a typed field, ignoring case", {{"pLAATS", "G", "G"}}, {"1", "2"}},
        {"a field the customers lack",
         {{"Nummer", "9", "10"}, {"Bestaatniet"}},
         {"10", "9"},
         "Het veld Bestaatniet bestaat niet in het klantenbestand."},
        {"a number bound that is no whole number",
         {{"Nummer", "9", "10"}, {"Nummer", "1x", "20"}},
         {"10", "9"},
         "'1x' is geen geldig geheel getal."},
    };
    for (const SelectionCase &c : cases) {
        PromptRecorder prompts;
        if (c.message)
            prompts.expect(Kind::Error, QString::fromUtf8(c.message));
        // A fresh form per case, so that no selection carries over from the one before.
        auto form = this->openForm();
        for (const Step &step : c.steps)
            this->select(*form, QString::fromUtf8(step.field), step.van, step.tot, step.adding);
        EXPECT_EQ(form->selection(), c.expected) << c.label;
        EXPECT_EQ(text(*form, "SelectedEdit"), QStringLiteral("%1 geselecteerd").arg(c.expected.size()))
            << c.label;
        EXPECT_EQ(form->SelectieListBox->count(), c.expected.size()) << c.label;
        // The bar has to be back at zero after the last walk, also when that walk ended in an
        // error.
        EXPECT_EQ(form->ProgressBar->value(), 0) << c.label;
        EXPECT_EQ(prompts.pending(), 0) << c.label;
    }
}

TYPED_TEST(MailingTest, TheFieldFillsItsDescriptionAndBoundsAndTheListShowsOnAClick)
{
    // The description of this mailing code comes from the DEFAULTS section, so the entry is
    // written before the form opens. Mailcode3 gets no entry here and shows an empty description
    // further down.
    this->writeIni("DEFAULTS", "MAILCODE2", "Voorjaarsactie");
    auto form = this->openForm();
    EXPECT_EQ(text(*form, "SelectieOpComboBox"), "Nummer");
    EXPECT_EQ(focusedName(), "SelectieOpComboBox");
    EXPECT_EQ(text(*form, "SelectieOpOmschrijvingEdit"), "Nummer van de klant");
    EXPECT_EQ(text(*form, "VanEdit"), "1");
    EXPECT_EQ(text(*form, "TotEnMetEdit"), "99999999");
    EXPECT_EQ(text(*form, "SelectedEdit"), "0 geselecteerd");
    choose(*form, "SelectieOpComboBox", "Postcode");
    EXPECT_EQ(text(*form, "SelectieOpOmschrijvingEdit"), "Postcode van de klant");
    EXPECT_EQ(text(*form, "VanEdit"), "0000AA");
    EXPECT_EQ(text(*form, "TotEnMetEdit"), "9999ZZ");
    choose(*form, "SelectieOpComboBox", "Mailcode2");
    EXPECT_EQ(text(*form, "SelectieOpOmschrijvingEdit"), "Voorjaarsactie");
    EXPECT_EQ(text(*form, "VanEdit"), "1");
    EXPECT_EQ(text(*form, "TotEnMetEdit"), "1");
    choose(*form, "SelectieOpComboBox", "Mailcode3");
    EXPECT_EQ(text(*form, "SelectieOpOmschrijvingEdit"), "");

    // The list starts hidden. A click on the count makes the form 145 pixels higher to show it,
    // and a second click restores the old height.
    EXPECT_EQ(form->height(), 288);
    EXPECT_FALSE(form->SelectieListBox->isVisible());
    click(*form, "SelectedEdit");
    EXPECT_EQ(form->height(), 433);
    EXPECT_TRUE(form->SelectieListBox->isVisible());
    click(*form, "SelectedEdit");
    EXPECT_EQ(form->height(), 288);

    // Esc and the window's close leave it open; "&Afsluiten" closes it.
    pressKey(*form, "VanEdit", Qt::Key_Escape);
    form->close();
    EXPECT_TRUE(form->isVisible());
    click(*form, "AfsluitenBitBtn");
    EXPECT_FALSE(form->isVisible());
}

// The list below the panels shows its numbers in 20 columns, each number whole in a cell of its own,
// also when the list was filled while hidden.
TYPED_TEST(MailingTest, TheListShowsTheNumbersInTwentyColumns)
{
    // Sixty customers on top of the fixture's five give 65 numbers, which need at least four rows
    // when spread over twenty columns.
    for (int nummer = 100; nummer < 160; ++nummer)
        this->customer(nummer, "", "Klant", "Straat", "1", "9700AA", "Groningen", {0, 0, 0, 0});
    auto form = this->openForm();
    this->select(*form, "Nummer");
    click(*form, "SelectedEdit");
    // Lets pending layout work finish, so that the item rectangles measured below are those of the
    // list as shown.
    QApplication::processEvents();

    QListWidget *list = form->SelectieListBox;
    ASSERT_EQ(list->count(), 65);
    const int column = list->viewport()->width() / 20;
    const int top = list->visualItemRect(list->item(0)).top();
    int rows = 0;
    // The number of rows depends on the height of the list, so it is measured: the leading items
    // whose left edge falls within the first column.
    while (rows < list->count() && list->visualItemRect(list->item(rows)).left() < column)
        ++rows;
    // With more than one row, item 1 lies under item 0 and gives the distance between rows. Fewer
    // rows than items means there is a second column to check.
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, list->count());
    const int step = list->visualItemRect(list->item(1)).top() - top;
    for (int i = 0; i < list->count(); ++i) {
        // The numbers run down before they run across: with four rows, item 5 belongs in column 1,
        // row 1. Whole division lets a cell start a few pixels into its column.
        const QRect cell = list->visualItemRect(list->item(i));
        EXPECT_EQ(cell.left() / column, i / rows) << i;
        EXPECT_EQ(cell.top(), top + (i % rows) * step) << i;
        EXPECT_LE(cell.height(), step) << i;
        EXPECT_GE(cell.width(), list->fontMetrics().horizontalAdvance(list->item(i)->text())) << i;
    }
}

TYPED_TEST(MailingTest, ExportNeedsASelectionAndALetter)
{
    const QString letter = this->writeLetter("Brief1.DOC");
    auto form = this->openForm();
    EXPECT_FALSE(form->ExportBitBtn->isEnabled());
    this->select(*form, "Nummer", "9", "10");
    // Two customers are selected by now, so the missing letter alone must keep the button off.
    EXPECT_FALSE(form->ExportBitBtn->isEnabled());

    // Cancelled before any letter was chosen: nothing changes.
    ModalFormScript forms;
    forms.answer<QFileDialog>(QDialog::Rejected);
    click(*form, "SelectDocumentBitBtn");
    EXPECT_FALSE(form->ExportBitBtn->isEnabled());

    this->chooseLetter(*form, letter);
    EXPECT_EQ(form->chosenLetter(), letter);
    EXPECT_TRUE(form->ExportBitBtn->isEnabled());
    // Removing the two numbers empties the list, which is enough to switch the button off again
    // although a letter was chosen.
    this->select(*form, "Nummer", "1", "99999999", false);
    EXPECT_FALSE(form->ExportBitBtn->isEnabled());
}

// SELECTIE.TXT byte for byte: every field quoted with its quotes doubled, the list's order, a
// customer deleted meanwhile left out, Windows-1252 and CR LF; then the letter opens.
TYPED_TEST(MailingTest, ExportWritesTheMergeDataAndOpensTheLetter)
{
    // The folder and the file as someone wrote them by hand: found ignoring case.
    QDir(this->letters()).rename("EXPORT", "Export");
    this->writeLetter("Export/Selectie.txt", "oud");
    const QString letter = this->writeLetter("Kerst.doc");
    auto form = this->openForm();
    this->select(*form, "Nummer", "2", "10");
    EXPECT_EQ(form->selection(), (QStringList{"10", "2", "9"}));
    // Deleted after the walk, so 2 is still in the list. The export has to look the customer up
    // again and pass over a number it no longer finds.
    this->db().exec(QStringLiteral("DELETE FROM \"KLANT\" WHERE \"Nummer\" = 2"));
    this->chooseLetter(*form, letter);

    RecordingDocumentOpener opener;
    click(*form, "ExportBitBtn");
    // The list puts 10 before 9. Fields go out untrimmed: street and house number are joined by a
    // space, so an empty house number leaves "Laan; 3 " with its trailing space, and an empty
    // postcode leaves a space before Haren. In Windows-1252 é and è are the single bytes E9 and
    // E8.
    EXPECT_EQ(this->read(this->letters() + "/Export/Selectie.txt"),
              QByteArray("\"VoorNaam\";\"Naam\";\"Adres\";\"Plaats\"\r\n"
                         "\"\";\"Smit \";\" Hoofdweg 7 \";\" Haren\"\r\n"
                         "\" Piet\";\"\"\"de\"\" Vries\";\"Laan; 3 \";\"1234 A H\xe9l\xe8ne\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(this->letters() + "/EXPORT"));
    EXPECT_EQ(opener.openedPaths(), QStringList{letter});
}

TYPED_TEST(MailingTest, AnExportThatCannotBeWrittenOpensNothing)
{
    // The export must not create the missing folder itself. It tells the user that the file is in
    // use, and the letter stays closed.
    QDir(this->letters() + "/EXPORT").removeRecursively();
    const QString letter = this->writeLetter("Brief1.DOC");
    auto form = this->openForm();
    this->select(*form, "Nummer");
    this->chooseLetter(*form, letter);

    RecordingDocumentOpener opener;
    PromptRecorder prompts;
    prompts.expect(Kind::Information,
                   "Het uitvoerbestand voor uw selectie is in gebruik. Waarschijnlijk moet u "
                   "eerst uw tekstverwerker sluiten.");
    click(*form, "ExportBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(this->letters() + "/EXPORT"));
}

// A disk that takes fewer bytes than the new selection: the previous file stays as it was, the
// user is told why, and the letter does not open on stale data.
TYPED_TEST(MailingTest, AnExportCutShortKeepsThePreviousFileAndOpensNothing)
{
    const QByteArray previous(1556, 'x');
    this->writeLetter("EXPORT/SELECTIE.TXT", previous);
    const QString letter = this->writeLetter("Brief1.DOC");
    auto form = this->openForm();
    this->select(*form, "Nummer");
    this->chooseLetter(*form, letter);

    RecordingDocumentOpener opener;
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "SELECTIE.TXT voor uw selectie kan niet worden geschreven: " +
                                    WholeFile::systemReason(EFBIG));
    {
        // The header line alone takes 36 bytes, so a limit of 40 runs out in the first customer's
        // row. The inner block keeps the limit to the click, before the files are read back.
        const FileSizeLimit full(40);
        click(*form, "ExportBitBtn");
    }
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(this->read(this->letters() + "/EXPORT/SELECTIE.TXT"), previous);
    // The listing also shows that no half-written file was left beside the old one.
    EXPECT_EQ(QDir(this->letters() + "/EXPORT").entryList(QDir::Files), QStringList{"SELECTIE.TXT"});
}

TYPED_TEST(MailingTest, AddressLabelsOnePerCustomerInListOrder)
{
    // The company and the printer setting are in place before the main window and the form are
    // made, because the form takes from the main window whether to show its label button.
    this->addCompany();
    this->writeIni("DYMO", "LABELPRINTER", "JA");
    this->makeMainWindow();
    auto form = this->openForm();
    this->select(*form, "Nummer");
    this->db().exec(QStringLiteral("DELETE FROM \"KLANT\" WHERE \"Nummer\" = 12"));

    LabelServiceRecording labels;
    QStringList printed;
    // Both start true and a single print that finds otherwise turns them false for good. The list
    // of printed texts proves that there were prints to judge by.
    bool buttonOff = true, hourGlass = true;
    labels->onPrint = [&] {
        printed << labels->texts.value("Adres");
        buttonOff = buttonOff && !form->DymoLabelBitBtn->isEnabled();
        hourGlass = hourGlass && QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    click(*form, "DymoLabelBitBtn");
    // Unlike the merge file, the label trims the separate parts, so " Hoofdweg" and "7 " become
    // "Hoofdweg 7". The joining space stays, as in "Laan; 3 ", and two spaces precede the place
    // even without a postcode. Customer 12 was deleted after the walk and gets no label.
    EXPECT_EQ(printed, (QStringList{"Jan Jansen\rVismarkt 12a\r9712AB  Groningen",
                                    "Smit\rHoofdweg 7\r  Haren", "Bakker\rMarkt 3\r9999ab  groningen",
                                    "Piet \"de\" Vries\rLaan; 3 \r1234 A  H\u00e9l\u00e8ne"}));
    EXPECT_EQ(labels->printed, (QList<int>{1, 1, 1, 1}));
    EXPECT_TRUE(buttonOff);
    EXPECT_TRUE(hourGlass);
    EXPECT_TRUE(form->DymoLabelBitBtn->isEnabled());
    // Qt keeps override cursors on a stack, so null means that each one set during the run was
    // taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TYPED_TEST(MailingTest, AFailingPrintIsToldPerLabelAndAMissingLabelEndsTheRunAtOnce)
{
    this->addCompany();
    this->writeIni("DYMO", "LABELPRINTER", "JA");
    this->makeMainWindow();
    auto form = this->openForm();
    this->select(*form, "Nummer", "9", "12");
    LabelServiceRecording labels;
    int asked = 0;
    labels->onPrint = [&] { ++asked; };

    {
        PromptRecorder prompts;
        labels->failPrint = true;
        // One message per label: a failed print does not stop the run, so customers 9, 10 and 12
        // bring three attempts and three messages.
        for (int i = 0; i < 3; ++i)
            prompts.expect(Kind::Information, "Adresgegeven versturen naar Dymo is mislukt !");
        click(*form, "DymoLabelBitBtn");
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(asked, 3);
    }
    // Two ways for the label to be unusable: none loaded, or one loaded without objects. The
    // second step puts back the name that the first one cleared. std::function gives both lambdas
    // one type, which the braced list needs.
    for (auto unusable :
         {std::function<void()>([&] { labels->loadedLabel.clear(); }), std::function<void()>([&] {
              labels->loadedLabel = "Adreslabel";
              labels->objects.clear();
          })}) {
        unusable();
        asked = 0;
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er is geen adreslabel geladen");
        click(*form, "DymoLabelBitBtn");
        // With three customers selected, one message and no print attempt show that the run ends
        // before the first label.
        EXPECT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(form->DymoLabelBitBtn->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The flag is cleared before a new form is made. The button is then hidden, not just disabled.
    Hoofdmenu->DymoLabelPrinter = false;
    auto without = this->openForm();
    EXPECT_FALSE(without->DymoLabelBitBtn->isVisible());
}
