/*
 * Checks the dialogs that look up two-wheelers by type, barcode, brand, frame number and number
 * plate, and the picker for a single bike. Two globals and a flag on the main window say who
 * opened a dialog and what may be sold, and they decide which filters it starts with. A test sets
 * these first, then creates the dialog, narrows its list and selects. The result is read from the
 * dialog's chosen supplier, article and bike number, where 0 means that no bike was chosen. From
 * the sale line, the article look-ups go on to the picker before they return.
 */
#include "stock/ZknBarcd.h"
#include "stock/ZknFrm.h"
#include "stock/ZknKen.h"
#include "stock/ZknMrk.h"
#include "stock/ZknSpec.h"
#include "stock/ZknType.h"

#include "StockFixture.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QListWidget>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class LookupsTest : public StockFixture
{
protected:
    // The base fixture is set up first. The main window is needed because openFrom sets the
    // insurer flag on it.
    void SetUp() override
    {
        StockFixture::SetUp();
        mainWindow = makeMainWindow();
    }
    // The article numbers (or, for bikes, the first column) the look-up lists, sorted.
    static QStringList listed(QDialog &dialog, int column = 1)
    {
        auto *grid = dialog.findChild<DataGrid *>();
        QAbstractItemModel *model = grid->model();
        // The model may load its rows in portions, and rowCount counts just those loaded so far.
        // Without this loop a long list would be compared incompletely.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, column).data().toString();
        shown.sort();
        return shown;
    }
    // Must be called before a dialog is created, because the ticks and the first list are already
    // set when create returns.
    void openFrom(const QString &aanroeper, const QString &modus, bool insurer)
    {
        Aanroeper = aanroeper;
        TweewielerModus = modus;
        mainWindow->VerzekeraarsEditie = insurer;
    }
    // New and used articles with and without stock.
    void addKinds()
    {
        // The sign in the article number repeats its stock (+ above zero, 0 none, - below zero)
        // and the letter its kind, so the expected lists can be read without looking up the rows.
        addArticle("N+", "GAZ", 2, "Orange", "Nieuw", 1, "8710001");
        addArticle("N0", "GAZ", 0, "Chamonix", "Nieuw", 1, "8710002");
        addArticle("N-", "GAZ", -1, "Esprit", "Nieuw", 1, "8710003");
        addArticle("G+", "INR", 1, "Mambo", "Gebruikt", 1, "8710004");
        addArticle("G0", "INR", 0, "Ultimate", "Gebruikt", 1, "8710005");
    }
    // Making the brand current also fills the list of its types, so a type can be chosen after
    // this call. The name must occur exactly once.
    static void chooseBrand(TZoekenMerkForm &dialog, const QString &name)
    {
        const QList<QListWidgetItem *> found = dialog.MerkenListBox->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.MerkenListBox->setCurrentItem(found.first());
    }
    THoofdmenu *mainWindow = nullptr;
};

} // namespace

TEST_F(LookupsTest, TheTypeAndBarcodeLookUpsStartOnWhatTheirOpenerMaySell)
{
    addKinds();
    struct Case {
        QString aanroeper, modus;
        bool insurer;
        QStringList shown;
        bool nieuw, gebruikt, voorraad;
    };
    // Maintenance starts with new articles of any stock. The sale starts with articles in stock,
    // unless the insurer flag is set, which lifts that limit. The "Inruil" mode lists used
    // articles, as "Gebruikt" does.
    const Case cases[] = {
        {"Onderhoud Tweewielers", "Nieuw", false, {"N+", "N-", "N0"}, true, false, false},
        {"Invoer Orders", "Nieuw", false, {"N+"}, true, false, true},
        {"Invoer Orders", "Nieuw", true, {"N+", "N-", "N0"}, true, false, false},
        {"Invoer Orders", "Gebruikt", false, {"G+"}, false, true, true},
        {"Invoer Orders", "Inruil", true, {"G+", "G0"}, false, true, false},
    };
    // Generic, because the two dialogs are unrelated types here that share the names of their
    // check boxes. The label names the failing row, for example "Invoer Orders/Nieuw/insurer".
    const auto check = [&](auto &&dialog, const Case &c) {
        const std::string row = (c.aanroeper + "/" + c.modus + (c.insurer ? "/insurer" : "")).toStdString();
        EXPECT_EQ(listed(*dialog), c.shown) << row;
        EXPECT_EQ(dialog->NieuwCheckBox->isChecked(), c.nieuw) << row;
        EXPECT_EQ(dialog->GebruiktCheckBox->isChecked(), c.gebruikt) << row;
        EXPECT_EQ(dialog->VoorraadCheckBox->isChecked(), c.voorraad) << row;
    };
    for (const Case &c : cases) {
        openFrom(c.aanroeper, c.modus, c.insurer);
        check(ModalForms::create<TZoekenTypeForm>(), c);
        check(ModalForms::create<TZoekenBarcodeForm>(), c);
    }

    openFrom("Onderhoud Tweewielers", "Nieuw", false);
    auto dialog = ModalForms::create<TZoekenTypeForm>();
    // Activated this time, because the focus is checked at the end.
    activate(*dialog);
    setChecked(*dialog, "GebruiktCheckBox", true);
    EXPECT_EQ(listed(*dialog), QStringList({"G+", "G0", "N+", "N-", "N0"}));
    // The stock box drops zero and negative stock alike: N0, G0 and N- disappear.
    setChecked(*dialog, "VoorraadCheckBox", true);
    EXPECT_EQ(listed(*dialog), QStringList({"G+", "N+"}));
    setChecked(*dialog, "NieuwCheckBox", false);
    EXPECT_EQ(listed(*dialog), QStringList({"G+"}));
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Nieuw of Gebruikt kiezen a.u.b. !");
    // At least one kind must stay chosen. Clearing the last one gives the message, leaves the list
    // as it was and puts the focus on the first box.
    setChecked(*dialog, "GebruiktCheckBox", false);
    EXPECT_EQ(listed(*dialog), QStringList({"G+"}));
    EXPECT_EQ(focusedName(), "NieuwCheckBox");
}

TEST_F(LookupsTest, NarrowingIsABeginningIgnoringCaseWithEveryCharacterAsTyped)
{
    addArticle("1", "GAZ", 1, "Gazelle Orange");
    addArticle("2", "GAZ", 1, "GAZ~Special"); // continues past "z"
    addArticle("3", "BAT", 1, "Batavus Mambo");
    addArticle("4", "SPA", 1, "O'Neill");
    addArticle("5", "SPA", 1, "100% Elektrisch");
    addArticle("6", "SPA", 1, "100 Km");
    openFrom("Onderhoud Tweewielers", "Nieuw", false);
    auto dialog = ModalForms::create<TZoekenTypeForm>();
    activate(*dialog);
    // The quote and the percent sign are plain characters: "100%" finds article 5 alone, while
    // "100" finds 5 and 6. Emptying the edit brings all rows back.
    const QList<QPair<QString, QStringList>> typed{
        {"gaz", {"1", "2"}}, {"o'", {"4"}}, {"100%", {"5"}}, {"100", {"5", "6"}}, {"", {"1", "2", "3", "4", "5", "6"}}};
    for (const auto &[text, shown] : typed) {
        type(*dialog, "TypeZoekveldEdit", text);
        EXPECT_EQ(listed(*dialog), shown) << text.toStdString();
    }
}

TEST_F(LookupsTest, FromTheSaleLineTheArticleLookUpsGoOnToTheBikes)
{
    addKinds();
    addBike("N+", "GAZ", 1, "GZ1");
    addBike("N+", "GAZ", 2, "GZ2");
    openFrom("Invoer Orders", "Nieuw", false);
    ModalFormScript forms;
    QString herkomst;
    // Stands in for the user in the picker: Down goes from bike 1 to bike 2 and Return takes it.
    // The opener's name is kept in a variable outside, because it is checked after the picker has
    // closed.
    forms.on<TZoekenSpecificatieForm>([&](TZoekenSpecificatieForm &picker) {
        herkomst = picker.Herkomst;
        pressKey(picker, "SpecificatieDBGrid", Qt::Key_Down);
        pressKey(picker, "SpecificatieDBGrid", Qt::Key_Return);
        return QDialog::Rejected;
    });

    // In stock: the picker lists the article's bikes and hands back the one chosen.
    auto type = ModalForms::create<TZoekenTypeForm>();
    activate(*type);
    // The local variable named type hides the helper of that name, so the helper is called with
    // its namespace.
    FormDriver::type(*type, "TypeZoekveldEdit", "ORA");
    click(*type, "SelecterenBitBtn");
    EXPECT_TRUE(type->Geselecteerd);
    EXPECT_EQ(type->GekozenLevKey, "GAZ");
    EXPECT_EQ(type->GekozenArtikelNr, "N+");
    EXPECT_EQ(type->GekozenSpecNr, 2);
    EXPECT_EQ(herkomst, "ZoekenType");

    // Aantal 0: no picker, no bike.
    type = ModalForms::create<TZoekenTypeForm>();
    activate(*type);
    // The sale starts with the stock box ticked, which would keep N0 out of the list.
    setChecked(*type, "VoorraadCheckBox", false);
    FormDriver::type(*type, "TypeZoekveldEdit", "CHAM");
    click(*type, "SelecterenBitBtn");
    EXPECT_EQ(type->GekozenArtikelNr, "N0");
    EXPECT_EQ(type->GekozenSpecNr, 0);
    // Still 1, from the first selection: the article without stock opened no picker.
    EXPECT_EQ(forms.timesShown<TZoekenSpecificatieForm>(), 1);

    // The barcode and brand look-ups open the picker whatever Aantal is: empty, it closes with 0.
    forms.on<TZoekenSpecificatieForm>([&](TZoekenSpecificatieForm &picker) {
        herkomst = picker.Herkomst;
        pressKey(picker, "SpecificatieDBGrid", Qt::Key_Return);
        EXPECT_TRUE(picker.isHidden()); // closed by the first Enter
        return QDialog::Rejected;
    });
    auto barcode = ModalForms::create<TZoekenBarcodeForm>();
    activate(*barcode);
    setChecked(*barcode, "VoorraadCheckBox", false);
    FormDriver::type(*barcode, "BarcodeZoekveldEdit", "8710002");
    click(*barcode, "SelecterenBitBtn");
    EXPECT_EQ(barcode->GekozenArtikelNr, "N0");
    EXPECT_EQ(barcode->GekozenSpecNr, 0);
    EXPECT_EQ(herkomst, "ZoekenBarcode");

    auto brand = ModalForms::create<TZoekenMerkForm>();
    activate(*brand);
    EXPECT_EQ(brand->MerkenListBox->currentItem()->text(), "Batavus"); // brands in name order
    chooseBrand(*brand, "Gazelle");
    brand->TypeListBox->setCurrentRow(0); // "Chamonix"
    click(*brand, "SelecterenBitBtn");
    EXPECT_EQ(brand->GekozenArtikelNr, "N0");
    EXPECT_EQ(brand->GekozenSpecNr, 0);
    EXPECT_EQ(herkomst, "ZoekenMerk");
    // The count runs on through both handlers: one for the type, one for the barcode and one for
    // the brand.
    EXPECT_EQ(forms.timesShown<TZoekenSpecificatieForm>(), 3);
}

TEST_F(LookupsTest, TheFrameAndPlateLookUpsHandBackTheBikeItself)
{
    addArticle("B1", "SPA", 2, "Ion");
    // Two bikes of one article, so a right article number isn't enough: the bike number must be
    // right as well.
    addBike("B1", "SPA", 3, "WSP123", "DKX-12-B");
    addBike("B1", "SPA", 7, "WSP999", "FGH-34-C");
    openFrom("Invoer Orders", "Gebruikt", false);
    ModalFormScript forms;

    auto frame = ModalForms::create<TZoekenFrameNrForm>();
    activate(*frame);
    // Typed in small letters and still matching WSP999. WSP123 shares the first three characters
    // and drops out at the fourth.
    type(*frame, "FramenummerZoekveldEdit", "wsp9");
    EXPECT_EQ(text(*frame, "FramenummerZoekveldEdit"), "wsp9"); // only a plate shows in capitals
    EXPECT_EQ(listed(*frame, 0), QStringList({"WSP999"}));
    click(*frame, "SelecterenBitBtn");
    EXPECT_EQ(frame->GekozenLevKey, "SPA");
    EXPECT_EQ(frame->GekozenArtikelNr, "B1");
    EXPECT_EQ(frame->GekozenSpecNr, 7);

    auto plate = ModalForms::create<TZoekenKentekenForm>();
    activate(*plate);
    type(*plate, "KentekenZoekveldEdit", "dkx");
    EXPECT_EQ(text(*plate, "KentekenZoekveldEdit"), "DKX");
    click(*plate, "SelecterenBitBtn");
    EXPECT_EQ(plate->GekozenSpecNr, 3);
    // Frame number and plate each point to one bike, so there is nothing left for the picker to
    // ask.
    EXPECT_EQ(forms.timesShown<TZoekenSpecificatieForm>(), 0);

    plate = ModalForms::create<TZoekenKentekenForm>();
    activate(*plate);
    // No plate begins with this, so the list is empty when the button is pressed.
    type(*plate, "KentekenZoekveldEdit", "XXX");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen kenteken geselecteerd");
    click(*plate, "SelecterenBitBtn");
    EXPECT_FALSE(plate->Geselecteerd);
    EXPECT_FALSE(plate->isHidden()); // stays open
}

TEST_F(LookupsTest, TheBrandLookUpListsEachTypeOnceWhateverKindOrStock)
{
    // Articles 1 and 2 share the type name Orange but differ in kind and stock. The type must
    // appear once, and choosing it must still list both articles.
    addArticle("1", "GAZ", 0, "Orange", "Nieuw", 1);
    addArticle("2", "GAZ", 3, "Orange", "Gebruikt", 1);
    addArticle("3", "GAZ", -1, "Chamonix", "Nieuw", 1);
    addArticle("4", "BAT", 1, "Orange", "Nieuw", 2); // another brand's type of that name
    openFrom("Onderhoud Tweewielers", "Nieuw", false);
    auto brand = ModalForms::create<TZoekenMerkForm>();
    activate(*brand);
    chooseBrand(*brand, "Gazelle");
    QStringList types;
    for (int i = 0; i < brand->TypeListBox->count(); ++i)
        types << brand->TypeListBox->item(i)->text();
    EXPECT_EQ(types, QStringList({"Chamonix", "Orange"}));
    brand->TypeListBox->setCurrentRow(1);
    EXPECT_EQ(listed(*brand), QStringList({"1", "2"}));
}

// The contract the sale line uses: it hands the picker an article and its own field for the bike.
TEST_F(LookupsTest, ThePickerWritesOnlyTheFieldItWasGiven)
{
    addArticle("N+", "GAZ", 2);
    addBike("N+", "GAZ", 4, "GZ4");
    addBike("N+", "GAZ", 9, "GZ9");
    addArticle("X", "GAZ", 1);
    addBike("X", "GAZ", 1, "OTHER");
    // A number that neither bike has, so a write by the picker would show. Declared before the
    // picker, which is given its address and so must not outlive it.
    int chosen = 5;
    ModalFormScript forms;
    forms.on<TZoekenSpecificatieForm>([](TZoekenSpecificatieForm &picker) {
        EXPECT_EQ(listed(picker, 1), QStringList({"GZ4", "GZ9"})); // that article's bikes only
        // Closing without a choice leaves the caller's field alone. It isn't reset to 0.
        picker.reject(); // the close box
        return QDialog::Rejected;
    });
    auto picker = ModalForms::create<TZoekenSpecificatieForm>("GAZ", "N+", &chosen);
    picker->Herkomst = "NieuweTweewieler";
    ModalForms::show(picker.get());
    EXPECT_EQ(chosen, 5);

    forms.on<TZoekenSpecificatieForm>([](TZoekenSpecificatieForm &picker) {
        // Without moving first, Return takes the first row, which is bike 4.
        pressKey(picker, "SpecificatieDBGrid", Qt::Key_Return);
        return QDialog::Rejected;
    });
    picker = ModalForms::create<TZoekenSpecificatieForm>("GAZ", "N+", &chosen);
    ModalForms::show(picker.get());
    EXPECT_EQ(chosen, 4);
    EXPECT_TRUE(picker->Geselecteerd);
}
