/*
 * Seeds a small shop database and gives tests helpers to add customers, document headers and
 * payments. SetUp() declares the modules before the base class sets up, then writes a numbering
 * row and two customers through db(). The helpers are separate inserts that do not update each
 * other's rows: pay() leaves the document's header as it was, and count() lets a test check what
 * was stored.
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "sales/SalesModule.h"
#include "stock/StockModule.h"

#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QDate>

// A shop with two customers and the documents the invoice look-ups, pickers and payments work on,
// each written as one header (and a payment row when paid is given).
class InvoiceFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        db().exec(
            QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                           "VALUES (9000, 100, 1235, 42.5)"));
        addCustomer(1234, "Jansen", "Piet");
        addCustomer(1001, "Bakker", "");
    }
    void TearDown() override
    {
        // Emptied so that a value a test leaves in it does not reach the next test.
        InvoerModus.clear();
        ShellFixture::TearDown();
    }

    void addCustomer(int nummer, const char *naam, const char *voornaam)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\", \"Straat\", \"Hsnr\", "
                      "\"Pc\", \"Plaats\", \"Telefoon\") VALUES (?, ?, ?, 'Dorpsstraat', '12', '9712AB', "
                      "'Groningen', '050-5551234')"),
                  {nummer, naam, voornaam});
    }
    // nummer has no default and must be given; the other defaults describe a document of customer
    // 1234, whom SetUp() adds.
    struct Document {
        int nummer;
        int klant = 1234;
        double bedrag = 100;
        int status = 1;
        QString soort = QStringLiteral("P");
        QDate datum = QDate(2026, 3, 1);
        QString frameNr = {};
        QString kenteken = {};
    };
    void addDocument(const Document &d)
    {
        // bedrag is stored as given, not worked out from lines, as no line rows are written here.
        db().exec(QStringLiteral(
                      "INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Status\", \"Bedrag\", "
                      "\"Soort\", \"FrameNr\", \"Kenteken\", \"Korting_Arbeid\", \"Korting_Materiaal\", "
                      "\"Korting_Tweewielers\", \"GecrediteerdeFactuur\") "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                  {d.nummer, d.klant, d.datum, d.status, d.bedrag, d.soort, d.frameNr, d.kenteken});
    }
    void pay(int nummer, double bedrag, const QString &wijze = QStringLiteral("Pin"))
    {
        db().exec(
            QStringLiteral("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Datum\", \"Bedrag\", \"Betaalwijze\") "
                           "VALUES (?, ?, ?, ?)"),
            {nummer, QDate(2026, 3, 2), bedrag, wijze});
    }
    int count(const QString &fromWhere, const QVariantList &params = {})
    {
        // fromWhere goes into the SQL as it stands, for example "BETAAL" WHERE "FactuurNr" = ?,
        // with params filling the question marks.
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere, params).toInt();
    }
};
