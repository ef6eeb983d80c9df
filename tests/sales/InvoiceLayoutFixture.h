/*
 * Builds invoices in a test database and lays them out as report documents without printing them.
 * SetUp() writes the master data that the layouts look up; add() then stores one line at a time
 * and rewrites the document's header, and bike() and workedExample() are built on it. The lines
 * come from the database, but dates, numbers and the amount received reach a layout through the
 * InvoiceData of invoiceOf(), so a test needs both before it calls layOut().
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "sales/InvoiceReport.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesModule.h"
#include "stock/StockModule.h"
#include "support/ReportLines.h"
#include "support/ShellFixture.h"

#include <memory>

// A shop with VAT rates 0, 19 and 6, a company, a layout record, two groups, a brand and a
// customer with a telephone number; documents written the way the line dialogs write them.
class InvoiceLayoutFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        // The digit in the key is the VAT code that a line stores: code 1 stands for 19 percent,
        // code 2 for 6 percent.
        writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW0"), QStringLiteral("0"));
        writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW1"), QStringLiteral("19"));
        writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW2"), QStringLiteral("6"));
        db().exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", "
                                 "\"Plaats\", \"Telefoon\", \"BtwNr\") VALUES (1, 'Tweewielers Oost', 'Markt', '1', "
                                 "'9711AA', 'Groningen', '050-1112233', 'NL001')"));
        db().exec(QStringLiteral("INSERT INTO \"FACTLAY\" (\"Nummer\", \"Bed_REG\", \"Bed_KOL\", \"Adr_REG\", "
                                 "\"Adr_KOL\", \"Kantlijn_Links\", \"Factuurregels\", \"Voetregel\") "
                                 "VALUES ('0', 1, 40, 4, 4, 1, 2, 'Bedankt voor uw aankoop')"));
        // A part's group name becomes its printed label, so a part in group 5 prints as
        // "Verlichting".
        db().exec(QStringLiteral("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES "
                                 "(1, 'Fietsen', 1), (5, 'Verlichting', 2)"));
        db().exec(QStringLiteral("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (1, 'Gazelle')"));
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\", \"Straat\", \"Hsnr\", "
                                 "\"Pc\", \"Plaats\", \"Kengetal\", \"Telefoon\") VALUES (1001, 'Jansen', 'Piet', "
                                 "'Dorpsstraat', '12', '9712AB', 'Groningen', '050', '5551234')"));
    }

    // A line as a line dialog saves it, with its booking row and the header rewritten.
    void add(int number, SalesDocuments::LineKind kind, double price, int vat, FieldValues fields = {},
             double discount = 0, int group = 1)
    {
        using namespace SalesDocuments;
        Line line;
        line.kind = kind;
        // Counts from 1 within each document, because a map entry that does not exist yet starts
        // at 0.
        line.sequence = ++m_sequence[number];
        line.booking.customer = 1001;
        line.booking.mainGroup = 1;
        line.booking.group = group;
        line.booking.price = Money::fromDouble(price);
        line.booking.discount = Money::fromDouble(discount);
        line.booking.vat = vat;
        line.fields = fields;
        // Price and VAT code go into the line's own fields as well as into its booking, so both
        // records hold the same values.
        line.fields += FieldValues{{QStringLiteral("Prys"), price}, {QStringLiteral("Btw"), vat}};
        // This tests the caller's fields, not line.fields, which already holds Prys and Btw. A
        // caller who passes any field gets no default text and must supply Omschrijving itself.
        if (kind != LineKind::TwoWheeler && !fields.size())
            line.fields += FieldValues{{QStringLiteral("Omschrijving"), QStringLiteral("Regel %1").arg(line.sequence)}};
        Transaction tx(db());
        // The line must be stored before the header is rewritten, because the header's amount
        // follows from the stored lines. Both happen in one transaction.
        insertLine(db(), number, line);
        HeaderContext context;
        context.customer = 1001;
        rewriteHeader(db(), number, context);
        tx.commit();
    }
    void bike(int number, double price, int vat, const QString &soort, double discount = 0, FieldValues more = {})
    {
        // Merk 1 is the Gazelle that SetUp() adds, so with this type the line prints "Gazelle /
        // Orange". A trade-in needs a negative price from the caller; nothing here turns the sign.
        FieldValues fields{{QStringLiteral("ArtikelSoort"), soort}, {QStringLiteral("Merk"), 1},
                           {QStringLiteral("Type"), QStringLiteral("Orange")}, {QStringLiteral("FrameNr"),
                                                                                QStringLiteral("GZ123")}};
        fields += more;
        add(number, SalesDocuments::LineKind::TwoWheeler, price, vat, fields, discount);
    }

    // The worked example: a new bike with a discount, a trade-in, a part and labour, 100,00 paid.
    void workedExample(int number)
    {
        using SalesDocuments::LineKind;
        // The lines add up to 1000 - 200 + 20 + 30 = 850, and the discount of 50 leaves 800. The
        // 100 paid is not stored here; invoiceOf() supplies it.
        bike(number, 1000, 1, QStringLiteral("Nieuw"), 50);
        bike(number, -200, 0, QStringLiteral("Inruil"));
        add(number, LineKind::Part, 20, 1, {{QStringLiteral("Omschrijving"), QStringLiteral("Bel")}}, 0, 5);
        add(number, LineKind::Labour, 30, 2, {{QStringLiteral("Omschrijving"), QStringLiteral("Afstellen")}});
    }

    static InvoiceData invoiceOf(int number)
    {
        // Nothing is read from the database. Order and invoice share one number until a test sets
        // them apart, and the two dates differ so that a mix-up shows.
        InvoiceData data;
        data.documentNumber = number;
        data.customerNumber = 1001;
        data.orderNumber = number;
        data.invoiceNumber = number;
        data.invoiced = true;
        data.factuurDatum = QDate(2026, 12, 16);
        data.afleverDatum = QDate(2026, 12, 18);
        data.ontvangenBedrag = Money::fromDouble(100);
        data.betaalwijze = QStringLiteral("Pin");
        return data;
    }

    template <class Layout> std::shared_ptr<ReportDocument> layOut(const InvoiceData &data)
    {
        // The check is an EXPECT because GoogleTest's fatal assertions need a function that
        // returns void. After a failed layout the caller still gets what layOutDocument()
        // returned, which may be null.
        Layout report(db(), data);
        Result result;
        auto document = report.layOutDocument(result);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return document;
    }

private:
    // The last sequence given per document number. GoogleTest makes a new fixture object for each
    // test, so the counting starts afresh there.
    std::map<int, int> m_sequence;
};
