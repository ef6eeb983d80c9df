/*
 * Tests the four customer look-up dialogs, by name, phone, postcode and barcode, against nine
 * fixed customers. Tests type into a search field and compare the numbers in the grid as an
 * ordered list, which checks the filter and the sort order together. The last search is remembered
 * outside the dialogs, so the fixture clears it before and after each test. One test watches the
 * SQL to keep the amount read small, and the last one opens the look-ups from the customer form.
 */
#include "masterdata/ZknKlanB.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlant.h"
#include "masterdata/klant.h"

#include "MasterDataFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QLineEdit>
#include <functional>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class KlantZoekenTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        // A search left over from an earlier test would prefill the first dialog and narrow its
        // list.
        ClearRememberedCustomerSearch();
        // The rows mix upper and lower case, and hold a quote, a percent sign and an underscore,
        // which have a meaning of their own in SQL. Several customers have no phone, postcode or
        // barcode.
        const QList<QVariantList> customers = {
            {1, "Jansen", "Amsterdam", "0201234", "1011AB", "8710001"},
            {2, "janssen", "Utrecht", "0301234", "3511AA", "8710002"},
            {3, "Jan-Willemse", "amstelveen", "0209999", "1181XY", ""},
            {4, "Bakker", "Amsterdam", "0612345", "1012CD", "8720001"},
            {5, "Jaap", "Amsterdam", "", "", ""},
            {6, "O'Brien", "Assen", "", "", ""},
            {7, "100% Fiets", "Assen", "", "", ""},
            {8, "100 Fietsen", "Assen", "", "", ""},
            {9, "1_2 Wielers", "Assen", "", "", ""},
        };
        for (const QVariantList &c : customers)
            db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\", \"Telefoon\", \"Pc\", "
                                     "\"Barcode\") VALUES (?, ?, ?, ?, ?, ?)"),
                      c);
    }
    void TearDown() override
    {
        ClearRememberedCustomerSearch();
        MasterDataFixture::TearDown();
    }
    static QList<int> shown(LookupDialog &dialog) { return shownNumbers(*dialog.Grid); }
};

} // namespace

TEST_F(KlantZoekenTest, NameThenPlaceThenPlaceAlone)
{
    auto dialog = ModalForms::create<TZoekenKlantenForm>();
    activate(*dialog);
    EXPECT_EQ(dialog->windowTitle(), "Zoeken klant op naam");
    type(*dialog, "KlantenZoekveld1Edit", "jan");
    EXPECT_EQ(text(*dialog, "KlantenZoekveld1Edit"), "JAN");
    // Matching is on the start of the name, ignoring case, so Jaap drops out. The hyphen sorts
    // before letters, which puts Jan-Willemse first; then Jansen comes before janssen because e
    // precedes s.
    EXPECT_EQ(shown(*dialog), (QList<int>{3, 1, 2}));
    type(*dialog, "KlantenZoekveld2Edit", "ams");
    EXPECT_EQ(text(*dialog, "KlantenZoekveld2Edit"), "AMS");
    // Both fields must match: Bakker and Jaap live in Amsterdam too, but their names do not start
    // with JAN.
    EXPECT_EQ(shown(*dialog), (QList<int>{3, 1}));
    type(*dialog, "KlantenZoekveld1Edit", "");
    // A place alone lists by place, then name.
    EXPECT_EQ(shown(*dialog), (QList<int>{3, 4, 5, 1}));
    type(*dialog, "KlantenZoekveld2Edit", "");
    EXPECT_EQ(shown(*dialog).size(), 9);

    type(*dialog, "KlantenZoekveld1Edit", "JANS");
    click(*dialog, "SelecterenBitBtn");
    EXPECT_TRUE(dialog->Geselecteerd);
    // JANS leaves customers 1 and 2, and without a click in the grid the first row is the one
    // chosen.
    EXPECT_EQ(dialog->GekozenKlant, 1);
}

// A letter reads, per row, no more than the key, the columns shown and the fields the rows are in
// the order of, and as many rows as the grid shows and one more.
TEST_F(KlantZoekenTest, ALetterReadsTheShownColumnsOfOneScreen)
{
    struct Member {
        std::function<std::unique_ptr<CustomerLookupDialog>()> make;
        const char *edit;
        // The columns the statement may select; one outside this list fails the test. Each dialog
        // adds its own search field, and the barcode dialog has no street or house number.
        QStringList read;
    };
    const QStringList address = {"Nummer", "Naam", "VoorNaam", "Straat", "Hsnr", "Plaats"};
    const Member members[] = {
        {[] { return ModalForms::create<TZoekenKlantenForm>(); }, "KlantenZoekveld1Edit", address},
        {[] { return ModalForms::create<TZoekenKlantenTelefoonForm>(); }, "TelefoonZoekveldEdit",
         address + QStringList{"Telefoon"}},
        {[] { return ModalForms::create<TZoekenKlantenPostcodeForm>(); }, "PostcodeZoekveldEdit",
         address + QStringList{"Pc"}},
        {[] { return ModalForms::create<TZoekenKlantenBarcodeForm>(); }, "BarcodeZoekveldEdit",
         {"Nummer", "Naam", "VoorNaam", "Plaats", "Barcode"}},
    };
    for (const Member &m : members) {
        auto dialog = m.make();
        activate(*dialog);
        QStringList selects;
        // Installed after activate, so the query that fills the grid on opening is not counted.
        // The lambda holds a reference to selects and must be removed before that list goes out of
        // scope at the end of this pass.
        db().setStatementObserver([&selects](const QString &sql, const QVariantList &) {
            if (sql.startsWith("SELECT") && sql.contains("FROM \"KLANT\""))
                selects << sql;
        });
        typeMore(*dialog, m.edit, "1");
        db().setStatementObserver({});
        // ASSERT and not EXPECT, because selects[0] is read below. More than one statement for a
        // single character would also fail here.
        ASSERT_EQ(selects.size(), 1) << m.edit;
        const QString list = selects[0].section(" FROM ", 0, 0).mid(QString("SELECT ").size());
        for (QString column : list.split(", ")) {
            // Strips the quotes and the __fold_ prefix, so that "__fold_Naam" is checked as Naam.
            column.remove('"').remove("__fold_");
            EXPECT_TRUE(m.read.contains(column)) << m.edit << ": " << column.toStdString();
        }
        // Without a LIMIT the text is empty and toInt gives 0, which fails the lower bound. With
        // 10 visible rows, 11 and 12 are accepted.
        const int limit = selects[0].section(" LIMIT ", 1).toInt();
        EXPECT_GE(limit, dialog->Grid->visibleRowCount() + 1) << m.edit;
        EXPECT_LE(limit, dialog->Grid->visibleRowCount() + 2) << m.edit;
    }
}

TEST_F(KlantZoekenTest, TheEmptyTextShowsAllInNameOrderAndTypedCharactersAreLiteral)
{
    auto dialog = ModalForms::create<TZoekenKlantenForm>();
    activate(*dialog);
    // The order follows the characters: a space sorts before %, so 8 precedes 7, and digits
    // precede letters.
    EXPECT_EQ(shown(*dialog), (QList<int>{8, 7, 9, 4, 5, 3, 1, 2, 6}));
    // Used as a wildcard, "1%" would find 7, 8 and 9, and "_" would find everybody. No name starts
    // with those characters literally, so the lists must be empty.
    const QList<QPair<QString, QList<int>>> cases = {
        {"O'", {6}}, {"100%", {7}}, {"100", {8, 7}}, {"1_", {9}}, {"1%", {}}, {"_", {}}, {"JAN-", {3}},
    };
    for (const auto &[typed, expected] : cases) {
        type(*dialog, "KlantenZoekveld1Edit", typed);
        EXPECT_EQ(shown(*dialog), expected) << typed.toStdString();
    }
}

TEST_F(KlantZoekenTest, AfsluitenChoosesNobodyAndAnEmptyGridSaysSo)
{
    auto dialog = ModalForms::create<TZoekenKlantenTelefoonForm>();
    activate(*dialog);
    type(*dialog, "TelefoonZoekveldEdit", "020");
    // Ordered by phone number, 0201234 before 0209999. By name it would be the other way round.
    EXPECT_EQ(shown(*dialog), (QList<int>{1, 3}));
    click(*dialog, "AfsluitenBitBtn");
    EXPECT_FALSE(dialog->Geselecteerd);
    // Closing reports no customer even though the grid still holds rows.
    EXPECT_EQ(dialog->GekozenKlant, 0);

    auto postcode = ModalForms::create<TZoekenKlantenPostcodeForm>();
    activate(*postcode);
    type(*postcode, "PostcodeZoekveldEdit", "1012");
    EXPECT_EQ(shown(*postcode), (QList<int>{4}));
    // No postcode starts with 9, so the grid is empty when the select button is clicked.
    type(*postcode, "PostcodeZoekveldEdit", "9");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen klant geselecteerd");
    click(*postcode, "SelecterenBitBtn");
    EXPECT_FALSE(postcode->Geselecteerd);
}

TEST_F(KlantZoekenTest, EachDialogRemembersItsOwnLastSearch)
{
    {
        auto phone = ModalForms::create<TZoekenKlantenTelefoonForm>();
        activate(*phone);
        type(*phone, "TelefoonZoekveldEdit", "06");
        click(*phone, "AfsluitenBitBtn");
    }
    {
        auto barcode = ModalForms::create<TZoekenKlantenBarcodeForm>();
        activate(*barcode);
        // The phone dialog's "06" must not turn up here, nor narrow the list.
        EXPECT_EQ(text(*barcode, "BarcodeZoekveldEdit"), "");
        EXPECT_EQ(shown(*barcode).size(), 9);
        click(*barcode, "AfsluitenBitBtn");
    }
    EXPECT_EQ(LaatsteZoekSoort, 8);
    {
        auto name = ModalForms::create<TZoekenKlantenForm>();
        activate(*name);
        type(*name, "KlantenZoekveld1Edit", "JAN");
        type(*name, "KlantenZoekveld2Edit", "UTR");
        click(*name, "AfsluitenBitBtn");
    }
    auto name = ModalForms::create<TZoekenKlantenForm>();
    activate(*name);
    EXPECT_EQ(text(*name, "KlantenZoekveld1Edit"), "JAN");
    EXPECT_EQ(text(*name, "KlantenZoekveld2Edit"), "UTR");
    // The remembered texts also filter on opening: of the JAN names only janssen lives in Utrecht.
    EXPECT_EQ(shown(*name), (QList<int>{2}));
}

TEST_F(KlantZoekenTest, TheCustomerFormShowsWhatALookUpChose)
{
    ModalFormScript forms;
    // Must be registered before the button is clicked, since the click opens the dialog modally
    // and the script plays the user. It runs twice below; on the second run the empty field shows
    // that the "872" of the first did not carry over.
    forms.on<TZoekenKlantenBarcodeForm>([](TZoekenKlantenBarcodeForm &f) {
        activate(f);
        // A look-up opened from the customer form starts empty.
        EXPECT_EQ(text(f, "BarcodeZoekveldEdit"), "");
        type(f, "BarcodeZoekveldEdit", "872");
        click(f, "SelecterenBitBtn");
        return int(QDialog::Accepted);
    });
    forms.answer<TZoekenKlantenForm>(QDialog::Rejected);
    auto form = ModalForms::create<TOnderhoudKlantGegevensForm>();
    activate(*form);
    click(*form, "ZoekBarcodeBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "4");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Bakker");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    click(*form, "ZoekBarcodeBitBtn");
    // Nothing chosen keeps the customer shown.
    click(*form, "ZoekNaamBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "4");
    EXPECT_EQ(forms.timesShown<TZoekenKlantenForm>(), 1);
}
