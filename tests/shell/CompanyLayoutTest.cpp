/*
 * Drives the company details form and the invoice layout form through their widgets, and checks
 * separately what the widgets show and what reaches BEDRIJF and FACTLAY. Each test puts in the
 * rows it needs before it creates and activates a form, because the fields are checked straight
 * after activation. It then types and clicks by widget name and reads the table back through the
 * fixture's two query helpers. An expected message is registered with a PromptRecorder before the
 * click that raises it.
 */
#include "shell/Factuur.h"
#include "shell/OndBedr.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QPushButton>

using namespace FormDriver;

namespace
{

class CompanyLayoutTest : public ShellFixture
{
protected:
    // The field name is put into the SQL as a quoted identifier, because a bound parameter can
    // only stand for a value. There is no WHERE, so the answer is only definite while BEDRIJF
    // holds a single row.
    QVariant company(const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT \"%1\" FROM \"BEDRIJF\"").arg(field));
    }
    // Only the record number and the shop block's line vary. The tests rely on some of the fixed
    // values, such as 8 for Adr_REG, 20 invoice lines and the footer text.
    void addLayout(const QString &nummer, int bedReg)
    {
        db().exec(
            QStringLiteral("INSERT INTO \"FACTLAY\" (\"Nummer\", \"Bed_REG\", \"Bed_KOL\", \"Adr_REG\", "
                           "\"Adr_KOL\", \"Kantlijn_Links\", \"Kantlijn_Rechts\", \"Factuurregels\", "
                           "\"Voetregel\") VALUES (?, ?, 40, 8, 5, 2, 3, 20, 'Betaling binnen 14 dagen')"),
            {nummer, bedReg});
    }
    QVariant layout(const QString &field, const QString &nummer = QStringLiteral("0"))
    {
        return db().selectValue(
            QStringLiteral("SELECT \"%1\" FROM \"FACTLAY\" WHERE \"Nummer\" = ?").arg(field), {nummer});
    }
};

} // namespace

TEST_F(CompanyLayoutTest, CompanyRecordIsChangedAndAccountsThatDoNotFitAreRefused)
{
    addCompany("Fietsen Jansen");
    auto form = ModalForms::create<TOnderhoudBedrijfsgegevensForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Bedrijfsgegevens");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Fietsen Jansen");
    EXPECT_FALSE(FormDriver::panelTakesInput(form->GegevensPanel));
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());

    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    type(*form, "NaamDBEdit", "Tweewielers Jansen");
    type(*form, "PostcodeDBEdit", "1234 AB"); // six characters, as the field holds
    EXPECT_EQ(text(*form, "PostcodeDBEdit"), "1234 A");
    type(*form, "BankDBEdit", "12a.34"); // whole numbers only
    EXPECT_EQ(text(*form, "BankDBEdit"), "1234");
    // Ten digits can be typed, but the number is above 2147483647, the largest signed 32-bit
    // value, so it is refused on saving and not while typing.
    type(*form, "GiroDBEdit", "9999999999");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "postbanknummer 9999999999 is te groot");
        click(*form, "OpslaanBitBtn");
    }
    // The refusal covers the whole record: the valid new name typed earlier is not stored either,
    // and the form stays open for correction.
    EXPECT_TRUE(form->editing());
    EXPECT_EQ(company("Naam").toString(), "Fietsen Jansen");

    // The largest value that still fits, so this checks the accepted side of the same limit.
    type(*form, "GiroDBEdit", "2147483647");
    type(*form, "BtwNrDBEdit", "NL001234567B01");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    EXPECT_EQ(company("Naam").toString(), "Tweewielers Jansen");
    EXPECT_EQ(company("Postcode").toString(), "1234 A");
    EXPECT_EQ(company("Bank").toLongLong(), 1234);
    EXPECT_EQ(company("Giro").toLongLong(), 2147483647);
    EXPECT_EQ(company("BtwNr").toString(), "NL001234567B01");

    // Cancel after changes shows the stored values again and writes nothing.
    click(*form, "WijzigenBitBtn");
    type(*form, "NaamDBEdit", "Iets anders");
    type(*form, "BankDBEdit", "");
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Tweewielers Jansen");
    EXPECT_EQ(text(*form, "BankDBEdit"), "1234");
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(company("Naam").toString(), "Tweewielers Jansen");
    // Saving changed the existing record; a second one would make this 2.
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"BEDRIJF\"").toInt(), 1);
}

// No company is added here, so the form opens on an empty table. Asking to change must then end
// the program, without creating a record first.
TEST_F(CompanyLayoutTest, ChangingWithoutCompanyRecordEndsTheProgram)
{
    auto form = ModalForms::create<TOnderhoudBedrijfsgegevensForm>();
    activate(*form);
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Information, "Er is geen bedrijfstabel");
    click(*form, "WijzigenBitBtn");
    EXPECT_TRUE(ProgramEnd::wasRequested());
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"BEDRIJF\"").toInt(), 0);
}

TEST_F(CompanyLayoutTest, LayoutPositionsAreStoredAsTyped)
{
    addLayout("0", 3);
    auto form = ModalForms::create<TFactuurlayoutForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Factuur layout");
    EXPECT_FALSE(FormDriver::panelTakesInput(form->GegevensPanel));
    EXPECT_EQ(text(*form, "BedRegEdit"), "3");
    EXPECT_EQ(text(*form, "FactRegEdit"), "20");
    EXPECT_EQ(text(*form, "VoettekstEdit"), "Betaling binnen 14 dagen");

    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(focusedName(), "BedRegEdit");
    type(*form, "BedRegEdit", "-1"); // only the shop block's line may be negative
    // The column field drops the minus and keeps the digits, so -45 becomes 45.
    type(*form, "BedKolEdit", "-45");
    EXPECT_EQ(text(*form, "BedKolEdit"), "45");
    type(*form, "KantRechtsEdit", "55");
    type(*form, "FactRegEdit", "");
    type(*form, "VoettekstEdit", "Bedankt voor uw aankoop");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(layout("Bed_REG").toInt(), -1);
    EXPECT_EQ(layout("Bed_KOL").toInt(), 45);
    EXPECT_EQ(layout("Kantlijn_Rechts").toInt(), 55);
    EXPECT_TRUE(layout("Factuurregels").isNull()); // empty: the layouts read 0
    EXPECT_EQ(layout("Voetregel").toString(), "Bedankt voor uw aankoop");

    // A lone minus is no number: refused, the form stays in edit mode, nothing is written.
    click(*form, "WijzigenBitBtn");
    // A valid value typed next to the faulty one: Adr_REG still being 8 afterwards shows that a
    // refused save stores none of the fields.
    type(*form, "AdrRegEdit", "12");
    type(*form, "BedRegEdit", "-");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "'-' is geen geldig geheel getal");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_TRUE(form->editing());
    EXPECT_EQ(layout("Adr_REG").toInt(), 8);
    EXPECT_EQ(layout("Bed_REG").toInt(), -1);

    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "BedRegEdit"), "-1");
    EXPECT_EQ(text(*form, "AdrRegEdit"), "8");
    EXPECT_FALSE(FormDriver::panelTakesInput(form->GegevensPanel));
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
}

// With an empty table the form refuses to enter edit mode. With only record 7 present it falls
// back to that record, and saving must write to 7 as well, not to the usual record 0.
TEST_F(CompanyLayoutTest, LayoutWithoutRecordZeroOrWithoutAnyRecord)
{
    {
        auto form = ModalForms::create<TFactuurlayoutForm>();
        activate(*form);
        EXPECT_EQ(text(*form, "BedRegEdit"), "");
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Er zijn geen gegevens ingevoerd");
        click(*form, "WijzigenBitBtn");
        EXPECT_FALSE(form->editing());
        EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    }
    addLayout("7", 9);
    auto form = ModalForms::create<TFactuurlayoutForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "BedRegEdit"), "9");
    click(*form, "WijzigenBitBtn");
    type(*form, "BedRegEdit", "10");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(layout("Bed_REG", "7").toInt(), 10);
}
