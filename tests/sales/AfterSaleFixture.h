/*
 * Sets up a shop for tests of what is printed after a sale. SalesShellTest declares the modules,
 * and AfterSaleTest seeds the database, opens the order form on customer 1001 and creates the
 * scratch table. A test then calls row() to get the scratch row of one of the two order lines and
 * addLayout() for a card layout, prints, and reads the page back through lines(). Order 100,
 * customer 1001 and brand 3 tie the seeded rows together, so a change to one of these numbers has
 * to be made wherever it recurs.
 */
#pragma once

#include "PrintedAfterSale.h"

#include "masterdata/MasterDataModule.h"
#include "platform/db/Table.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ModalForms.h"
#include "sales/SaleScratch.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesModule.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ReportLines.h"
#include "support/ShellFixture.h"

#include <QDate>
#include <memory>
#include <vector>

// A shop with the sales subsystem and what it builds on declared.
class SalesShellTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The declarations come before the base set-up, and the inserts in AfterSaleTest count on
        // the tables of these modules being there once it has run.
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
    }
};

// A shop with a customer, a sale on the order form and its scratch row: a bike (order line 1) and
// a trade-in (line 2) of brand "Gazelle", and every document printed kept instead of sent.
class AfterSaleTest : public SalesShellTest
{
protected:
    void SetUp() override
    {
        SalesShellTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                                 "VALUES (9000, 100, 1002, 42.5)"));
        db().exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", "
                                 "\"Plaats\", \"Telefoon\", \"Fax\") VALUES (1, 'Tweewielers Mulder', 'Markt', "
                                 "'4', '9711AA', 'Groningen', '050-3131313', '050-3131314')"));
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", "
                                 "\"Pc\", \"Plaats\", \"Telefoon\") VALUES (1001, 'Piet', 'Jansen', 'Dorpsstraat', "
                                 "'12', '9712AB', 'Haren', '5551234')"));
        // Number 3 is what both bike lines below store in their Merk field.
        db().exec(QStringLiteral("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle')"));
        using namespace SalesDocuments;
        // The two lines differ only in sequence, kind, price and group; brand, type, colour and
        // frame number are the same, so a test can't tell the lines apart by those.
        const auto twoWheeler = [this](int sequence, const QString &soort, double price, int group) {
            Line line;
            line.kind = LineKind::TwoWheeler;
            line.sequence = sequence;
            line.fields = {{QStringLiteral("ArtikelSoort"), soort}, {QStringLiteral("Prys"), price},
                           {QStringLiteral("Merk"), 3},          {QStringLiteral("Type"), QStringLiteral("Orange")},
                           {QStringLiteral("Uitvoering"), QStringLiteral("C7")},
                           {QStringLiteral("Kleur"), QStringLiteral("Zwart")},
                           {QStringLiteral("FrameNr"), QStringLiteral("GZ123")}};
            line.booking.customer = 1001;
            line.booking.mainGroup = 1;
            line.booking.group = group;
            // The price is set twice, as a plain number in the line's field and as Money in its
            // booking; both come from the same argument and so agree.
            line.booking.price = Money::fromDouble(price);
            insertLine(db(), 100, line);
        };
        twoWheeler(1, QStringLiteral("Nieuw"), 899, 1);
        // The trade-in is a line with a negative price, so the two lines together come to 899 -
        // 450 = 449.
        twoWheeler(2, QStringLiteral("Inruil"), -450, 1);

        // Set before the form is created, and emptied again in TearDown.
        InvoerModus = QStringLiteral("Normaal");
        sale = ModalForms::create<TInvoerenVerkoopPartForm>();
        FormDriver::activate(*sale);
        // This has to be the number of the KLANT row inserted above.
        FormDriver::type(*sale, "ZoekEdit", "1001");
        // A fixed date keeps the outcome independent of the day the tests run.
        sale->AfleverDatum = QDate(2024, 1, 31);
        scratch = std::make_unique<SaleScratchTable>(db());
    }
    void TearDown() override
    {
        // Released in the reverse order of set-up: the scratch table was built on the database, so
        // it goes before the base fixture is torn down.
        scratch.reset();
        sale.reset();
        InvoerModus.clear();
        ShellFixture::TearDown();
    }

    // The scratch row of an order line, with fields changed as the test needs them.
    Table &row(int sequence, const FieldValues &changes = {})
    {
        // TempTabel is used only after the table has been created and filled. The reference
        // returned points to a table that scratch holds, so it must not be used after TearDown.
        scratch->AanmakenTempTabel();
        scratch->fill(100, sequence, 9100);
        Table &tempTabel = *scratch->TempTabel;
        // Without changes the row stays just as fill() left it; otherwise all changes go into one
        // edit and one post.
        if (!changes.isEmpty()) {
            tempTabel.edit();
            for (const auto &[field, value] : changes)
                tempTabel.field(field).setValue(value);
            tempTabel.post();
        }
        return tempTabel;
    }

    // A layout row as the windows store it.
    void addLayout(int nummer, const QString &naam, const FieldValues &fields = {})
    {
        // The defaults give a layout with every turn switched on; the caller names only the
        // columns that should differ.
        FieldValues values{{"Nummer", nummer}, {"Naam", naam}, {"Kop", "Kop " + naam}, {"Voet", "Voet " + naam},
                           {"NAW", "J"}};
        // Each price tells its own number: Prys1 is 10, Prys2 is 20, up to Prys5 at 50.
        for (int n = 1; n <= 5; ++n)
            values += FieldValues{{QStringLiteral("Beurt%1").arg(n), "J"}, {QStringLiteral("Prys%1").arg(n), n * 10.0}};
        // Terms start at 2, giving 12, 18, 24 and 30 for Maanden2 to Maanden5; Maanden1 is not
        // set.
        for (int n = 2; n <= 5; ++n)
            values += FieldValues{{QStringLiteral("Maanden%1").arg(n), n * 6}};
        // A change replaces the value of a column already in the list. A name that is not in it,
        // such as Maanden1, adds nothing to the row.
        for (const auto &[field, value] : fields)
            for (auto &pair : values)
                if (pair.first == field)
                    pair.second = value;
        // Names, marks and parameters grow in the same loop, so each value is bound to the column
        // at the same position.
        QStringList names, marks;
        QVariantList params;
        for (const auto &[field, value] : values) {
            names << Database::quoteIdentifier(field);
            marks << QStringLiteral("?");
            params << value;
        }
        db().exec(QStringLiteral("INSERT INTO \"SERVICE\" (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")),
                  params);
    }

    // at() throws when there is no document with this index, so a test that printed too little
    // fails here instead of reading past the end.
    ReportLines lines(size_t index = 0) const { return ReportLines(printed.at(index)); }
    // The elements print nothing at all on the page.
    static void expectAbsent(const ReportLines &page, std::initializer_list<const char *> elements)
    {
        // EXPECT rather than ASSERT, so one call reports every element that did print, each by its
        // name.
        for (const char *element : elements)
            EXPECT_EQ(page.text(QString::fromLatin1(element)), "(none)") << element;
    }

    ModalForms::Holder<TInvoerenVerkoopPartForm> sale;
    std::unique_ptr<SaleScratchTable> scratch;
    PrintedAfterSale printer;
    // Refers into printer and therefore stands after it: members are initialised in the order they
    // are declared.
    std::vector<ReportDocument> &printed = printer.documents;
};
