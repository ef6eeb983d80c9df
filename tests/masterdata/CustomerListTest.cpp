/*
 * Drives the customer list form from its input fields to the printed text: a test fills the
 * bounds, picks an order, clicks the button and compares the report with the customers it expects.
 * Every test starts from the same six customers, stored before the form is created. The fixture is
 * a template, so the typed suite repeats each test for every engine in its list. Results are read
 * from the form's report(), which reportTextDump turns into tab-separated lines.
 */
#include "masterdata/OvKlant.h"
#include "masterdata/onwklan.h"

#include "CustomerDocuments.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;
using namespace CustomerDocuments;

namespace
{

// The bounds and orders are the engine's comparisons: one body on both engines.
template <class Engine> class CustomerListTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        declare();
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would still run on a half-built fixture.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        RovenaDataModule->CreateMissingTables();
        // The rows are picked for their edges: 50 and 250 share a postcode, 501 has the four
        // digits alone, and the spaces before "J." must not show up in the print.
        const auto add = [](int nummer, const char *voorNaam, const char *naam, const char *pc) {
            addCustomer(*RovenaDataModule->RovenaDataBase, nummer, QString::fromUtf8(naam),
                        {{QStringLiteral("VoorNaam"), QString::fromUtf8(voorNaam)}, {QStringLiteral("Pc"), QString::fromUtf8(pc)}});
        };
        add(50, "Piet", "Aalders", "1234AB");
        add(100, "", "Bakker", "1000AA");
        add(250, "  J.", "Jansen", "1234AB");
        add(500, "Anna", "de Vries", "5000XY");
        add(501, "Kees", "Zwart", "1234");
        add(1200, "", "Visser", "1235AA");
        form = ModalForms::create<TKlantenOverzichtForm>();
        activate(*form);
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what the form was built on.
        form.reset();
        ShellEngineFixture<Engine>::TearDown();
    }

    // Number and name of every customer the report printed, in print order.
    static QStringList printed(Report &report)
    {
        QStringList lines;
        // Field 1 of a dump line is the element's name and field 4 onwards its value. A number
        // opens a new entry and the name is appended to the last one, so the number has to come
        // before the name in the dump.
        for (const QString &line : reportTextDump(*report.prepare()).split('\n')) {
            const QString element = line.section('\t', 1, 1), value = line.section('\t', 4);
            if (element == "NummerQRDBText")
                lines << value;
            else if (element == "NaamQRExpr")
                lines.last() += " " + value;
        }
        return lines;
    }

    ModalForms::Holder<TKlantenOverzichtForm> form;
};
TYPED_TEST_SUITE(CustomerListTest, Engines, EngineNames);

} // namespace

TYPED_TEST(CustomerListTest, BoundsAndOrderChooseTheCustomersPrinted)
{
    // The base class depends on the type parameter, so its members are found only through this->.
    auto &form = *this->form;
    struct Case {
        const char *from, *to, *pcFrom, *pcTo, *order;
        QStringList expected;
    };
    // Both bounds are inclusive and an empty one sets no limit: 100 to 500 prints 100 and 500 as
    // well. In the last case "1234ab" matches 1234AB whatever its case, but leaves out 501, whose
    // bare 1234 sorts below it.
    const QList<Case> cases = {
        {"", "500", "", "", "NummerRadioButton", {"50 Piet Aalders", "100 Bakker", "250 J. Jansen", "500 Anna de Vries"}},
        {"100", "500", "", "", "NummerRadioButton", {"100 Bakker", "250 J. Jansen", "500 Anna de Vries"}},
        {" 1.000", "", "", "", "NummerRadioButton", {"1200 Visser"}}, // a point groups thousands
        // Within one postcode by number.
        {"", "", "", "", "PostcodeRadioButton",
         {"100 Bakker", "501 Kees Zwart", "50 Piet Aalders", "250 J. Jansen", "1200 Visser", "500 Anna de Vries"}},
        // "t/m" 1234 takes in every postcode that begins with it.
        {"", "", "", "1234", "NummerRadioButton", {"50 Piet Aalders", "100 Bakker", "250 J. Jansen", "501 Kees Zwart"}},
        {"", "", "1234ab", "1235AA", "NaamRadioButton", {"50 Piet Aalders", "250 J. Jansen", "1200 Visser"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to + " / " + c.pcFrom + " / " + c.pcTo + " / " + c.order);
        // All four bounds are typed each time, empty ones too, because the cases share one form
        // and an earlier bound would narrow the next list.
        type(form, "KlantVanEdit", c.from);
        type(form, "KlantTotEdit", c.to);
        type(form, "PostcodeVanEdit", c.pcFrom);
        type(form, "PostcodeTotEdit", c.pcTo);
        setChecked(form, c.order, true);
        click(form, "DoorgaanBitBtn");
        ASSERT_NE(form.report(), nullptr);
        EXPECT_EQ(this->printed(*form.report()), c.expected);
        // The next case clicks the same button, so it has to be enabled again after a report.
        EXPECT_TRUE(form.DoorgaanBitBtn->isEnabled());
    }
}

TYPED_TEST(CustomerListTest, TheReportIsALandscapeListOnTheMiscellaneousPrinter)
{
    this->makeMainWindow()->Winkelnaam = QStringLiteral("Tweewielers De Spaak");
    auto &form = *this->form;
    EXPECT_EQ(form.windowTitle(), "Overzicht klanten");
    ASSERT_NE(form.UitvoerComboBox, nullptr);
    EXPECT_EQ(form.UitvoerComboBox->currentText(), "Beeldscherm");
    EXPECT_EQ(form.UitvoerComboBox->count(), 2);
    EXPECT_TRUE(form.toScreen());
    click(form, "DoorgaanBitBtn");
    ASSERT_NE(form.report(), nullptr);
    EXPECT_EQ(form.report()->printFunction, "DiversenPrinter");
    EXPECT_EQ(form.report()->orientation, QPageLayout::Landscape);
    const QString dump = reportTextDump(*form.report()->prepare());
    // The tab and newline around each heading make it match a whole last field, so "Naam" is not
    // found inside a longer text.
    for (const char *head : {"Tweewielers De Spaak", "Klanten overzicht", "Datum", "Bladnr.", "Nummer", "Naam", "Adres", "Hsnr", "Pc",
                             "Plaats", "Telefoon", "Fax", "Rekeningnummer"})
        EXPECT_TRUE(dump.contains(QStringLiteral("\t%1\n").arg(head))) << head;
    EXPECT_TRUE(dump.contains(QDate::currentDate().toString(QStringLiteral("\tdd-MM-yyyy\n"))));
    choose(form, "UitvoerComboBox", "Printer");
    EXPECT_FALSE(form.toScreen());
}

TYPED_TEST(CustomerListTest, ANumberBoundThatIsNoWholeNumberPrintsNothing)
{
    auto &form = *this->form;
    // " 1.000" is accepted as a bound in the test above, but "12.50" is not: a point has to
    // separate thousands.
    for (const char *bound : {"1.2.3", "12.50", "."}) {
        SCOPED_TRACE(bound);
        PromptRecorder prompts;
        type(form, "KlantTotEdit", bound);
        prompts.expect(Prompts::Kind::Information, "geen geldig klantnummer");
        click(form, "DoorgaanBitBtn");
        EXPECT_EQ(form.report(), nullptr);
        EXPECT_EQ(focusedName(), "KlantTotEdit");
    }
}
