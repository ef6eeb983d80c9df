/*
 * Builds a complete demo shop for a test and offers a prompt handler that answers in the user's
 * place. SetUp declares the modules, starts the engine fixture, creates and fills the tables in
 * one transaction, and then adds the password, the open till, the settings and the redirected
 * folders before it makes the main window. The temporary folders are members, so they last as long
 * as the fixture.
 */
#pragma once

#include "app/Modules.h"
#include "cashoffice/CashOfficeModule.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/db/Database.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/Prompts.h"
#include "reports/PostingRuns.h"
#include "sales/SalesModule.h"
#include "shell/Passwords.h"
#include "shell/ShopSetup.h"
#include "stock/StockModule.h"
#include "support/ShellEngineFixture.h"
#include "till/TillModule.h"
#include "workshop/WorkshopModule.h"

#include <QDate>
#include <QSettings>
#include <QTemporaryDir>

// The whole program on the demo shop as the data-folder tool makes it, with till 1 opened today and
// cashier 3 (Karim, password "karim") to work it.
class DemoProgramFixture : public ShellEngineFixture<SqliteEngine>
{
protected:
    void SetUp() override
    {
        // Has to come before the loop over TableDefs::all, which creates just the tables that have
        // been declared by then.
        declareModules();
        ShellEngineFixture<SqliteEngine>::SetUp();
        // A skip or fatal failure in the base ends only the base's function, so this one has to
        // stop by itself before it uses the data module.
        if (IsSkipped() || HasFatalFailure())
            return;
        Database &db = *RovenaDataModule->RovenaDataBase;
        {
            Transaction tx(db);
            for (const TableDef &def : TableDefs::all())
                db.createTable(def);
            addShopCompany(db, QStringLiteral("Rijwielhandel De Demo"), true);
            fillShopSettingsTables(db, true);
            writeDeliveredMainGroups(db);
            // The order of the fills matters: the workshop rows need those of the master data, the
            // stock and the sales.
            fillMasterDataDemo(db);
            fillStockDemo(db);
            fillSalesDemo(db);
            fillWorkshopDemo(db);
            fillInsuranceDemo(db);
            fillTillDemo(db);
            fillCashOfficeDemo(db);
            fillPostingDemo(db);
            tx.commit();
        }
        writeStartingSettingsFile(dataFolder(), QStringLiteral("Rijwielhandel De Demo"), true);
        QString password = QStringLiteral("karim");
        db.exec(QStringLiteral("UPDATE \"PERSONL\" SET \"Paswoord\" = ? WHERE \"Nummer\" = 3"),
                {Passwords::hash(password)});
        db.exec(
            QStringLiteral("INSERT INTO \"KasSaldo\" (\"Datum\", \"KassaNr\", \"Status\", \"StartSaldo\", "
                           "\"EindSaldo\") VALUES (?, 1, 'Open', 150, 0)"),
            {QDate::currentDate()});
        EngineSettings::setDriveFolder('C', m_driveC.path());
        // setPath affects only QSettings objects made afterwards, so it comes before the printer
        // settings are used.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        printerSettings()->setValue(ReparatiebonPrinter, QStringLiteral("Bonprinter on USB001"));
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                                 QStringLiteral("folder:") + m_jobs.path());
        makeMainWindow(800);
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }

private:
    QTemporaryDir m_driveC, m_settings, m_jobs;
};

// Answers every question No and every input box with nothing, and keeps quiet about messages.
class QuietPrompts : public PromptHandler
{
public:
    // Keeps the handler that was active and the destructor puts it back, so these objects can be
    // nested. A copy would restore the earlier handler a second time, which is why copying is
    // deleted.
    QuietPrompts() : m_previous(Prompts::setHandler(this)) {}
    ~QuietPrompts() override { Prompts::setHandler(m_previous); }
    QuietPrompts(const QuietPrompts &) = delete;
    QuietPrompts &operator=(const QuietPrompts &) = delete;
    void message(Prompts::Kind, const QString &) override {}
    bool yesNo(const QString &) override { return false; }
    // A question with three answers is cancelled, not answered with No.
    Prompts::Answer yesNoCancel(const QString &) override { return Prompts::Answer::Cancel; }
    bool okCancel(const QString &) override { return false; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

private:
    PromptHandler *m_previous;
};
