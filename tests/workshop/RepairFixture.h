/*
 * Builds the workshop that the repair tests run in and gives them short ways to act on the repair
 * form and read the database back. The set-up declares the modules, lets the engine fixture open
 * the database, fills it and then makes the main window; the helpers rely on that order having
 * been kept. A test usually calls openForm and takeIn first and then compares header, documentRows
 * and counter with the starting numbers.
 */
#pragma once

#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/DbValue.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesModule.h"
#include "shell/Menu.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"
#include "stock/RawJobFolder.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ShellEngineFixture.h"
#include "workshop/Repar.h"
#include "workshop/WorkshopModule.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// A workshop on either engine: customer 1001, the mechanics Piet (7) and Klaas (8), the order
// counter at 814 and the invoice counter at 4710, an hourly rate of 42,50, parts and workshop
// subgroups, a bell on stock, and the receipt printer sending its jobs to a folder.
// A line as a line dialog saves it, VAT code 1.
inline SalesDocuments::Line repairLine(SalesDocuments::LineKind kind, int mainGroup, double price)
{
    SalesDocuments::Line l;
    l.kind = kind;
    l.booking.mainGroup = mainGroup;
    l.booking.price = Money::fromDouble(price);
    l.booking.vat = 1;
    l.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("Regel")}, {QStringLiteral("Prys"), price},
                {QStringLiteral("Btw"), 1}};
    return l;
}

template <class Engine> class RepairFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        WorkshopModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before the database is touched. GoogleTest then passes over the test
        // body but still calls TearDown.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // Main groups come first, then the groups and subgroups that refer to them.
        writeDeliveredMainGroups(db());
        exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (20, 'Accessoires', 2), "
             "(6, 'Reparaties', 3)");
        exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
             "(201, 20, 2, 'Bellen'), (16, 6, 3, 'Reparatie algemeen')");
        exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (7, 'Piet'), (8, 'Klaas')");
        exec("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\", "
             "\"Kengetal\", \"Telefoon\") VALUES (1001, 'Piet', 'Jansen', 'Dorpsstraat', '12', '9712AB', "
             "'Groningen', '050', '5551234')");
        // The counters hold the last number given out, so the first order becomes 815 and the
        // first invoice 4711.
        exec("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
             "VALUES (4710, 814, 1001, 42.5)");
        exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"VerkPrys\", \"VoorraadMuteren\", "
             "\"Voorraad\", \"Inkoopprijs1\", \"Groep\", \"SubGroep\", \"Btw\") "
             "VALUES ('BEL1', 'GAZ', 'Bel', 2.5, 1, 10, 1.2, 20, 201, 2)");
        this->writeIni("FINANCIEEL", "BTW0", "0");
        this->writeIni("FINANCIEEL", "BTW1", "21");
        this->writeIni("FINANCIEEL", "BTW2", "9");
        // Made once the rows and VAT settings are there for it to read.
        this->makeMainWindow();

        receiptPrinterToFolder(m_settings.path(), jobs());
    }
    void TearDown() override
    {
        // The mode is a global that openForm sets; cleared here, it does not carry over into the
        // next test.
        InvoerModus.clear();
        ShellEngineFixture<Engine>::TearDown();
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void exec(const char *sql, const QVariantList &params = {}) { db().exec(QString::fromLatin1(sql), params); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().selectValue(sql, params); }

    ModalForms::Holder<TReparatiesForm> openForm()
    {
        // The mode must be set before the form is created.
        InvoerModus = QStringLiteral("NormaalRep");
        auto form = ModalForms::create<TReparatiesForm>();
        FormDriver::activate(*form);
        return form;
    }
    // The customer and a bike on a new order.
    void takeIn(TReparatiesForm &form)
    {
        FormDriver::type(form, "ZoekEdit", "1001");
        FormDriver::type(form, "MerkEdit", "Gazelle");
        FormDriver::type(form, "TypeEdit", "Orange C7");
        FormDriver::type(form, "FramenummerEdit", "GZ2019A1187");
        FormDriver::type(form, "KentekenEdit", "D-123-BB");
    }

    QVariant header(int number, const char *field)
    {
        // A column name cannot be a bound parameter, so it is quoted into the statement, while the
        // number is bound.
        return value(QStringLiteral("SELECT %1 FROM \"FACTUUR\" WHERE \"Nummer\" = ?")
                         .arg(Database::quoteIdentifier(QString::fromLatin1(field))),
                     {number});
    }
    QDate headerDate(int number, const char *field)
    {
        // Converting by field type gives a QDate to compare, whatever form the engine returns the
        // date in.
        return DbValue::fromDb(FieldDef::date(QString::fromLatin1(field)), header(number, field)).toDate();
    }
    // The rows of the six tables under a document number.
    int documentRows(int number)
    {
        int rows = 0;
        for (const auto &[table, field] : {std::pair{"FACTUUR", "Nummer"}, std::pair{"FACTRGL", "VerkoopNr"},
                                           std::pair{"RGL2WIEL", "FactuurNr"}, std::pair{"RGLONDER", "FactuurNr"},
                                           std::pair{"RGLWERKP", "FactuurNr"}, std::pair{"BETAAL", "FactuurNr"}})
            rows += value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(table, field), {number})
                        .toInt();
        return rows;
    }
    // A missing counter reads as -1, which fails the comparison in the test instead of throwing.
    int counter(const QString &field) { return currentCounter(db(), field).value_or(-1); }
    // The stock of the bell, which starts at 10.
    int voorraad() { return value(QStringLiteral("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'BEL1'")).toInt(); }

    QString jobs() const { return m_jobs.path() + QStringLiteral("/jobs"); }

private:
    // GoogleTest makes a new fixture object for each test, so each test has its own folders, and
    // QTemporaryDir removes them afterwards.
    QTemporaryDir m_settings, m_jobs;
};
