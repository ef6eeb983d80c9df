/*
 * Puts a cash-up test in a known till world: rows in the shop's tables, a receipt printer whose
 * jobs become files, and a fixed clock. SetUp builds on the back office fixture, then points drive
 * C, the printer and the report clock at this test's own folders and time. Tests add sessions,
 * receipts and cash movements before they open a form, then read what was printed with sent() and
 * what became of a receipt with status(). Printer and till number can be changed halfway through a
 * test.
 */
#pragma once

#include "cashoffice/CashReportText.h"
#include "till/TillTables.h"

#include "CashOfficeFixture.h"
#include "platform/core/WeekNummer.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "shell/Passwords.h"
#include "stock/RawJobFolder.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

inline const QDate Today(2026, 12, 16);
inline const QDateTime Now(Today, QTime(17, 45, 12));

// The back office's shop with the till's rows written directly: staff with till passwords, a
// receipt printer whose jobs land in jobs(), this workstation as till 1 and the clock at Now.
template <class Engine> class CashUpFixture : public CashOfficeFixture<Engine>
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base only leaves the base's own SetUp, so it has to be
        // checked here before the rows are inserted.
        CashOfficeFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        EngineSettings::setDriveFolder('C', driveC.path());
        receiptPrinterToFolder(settingsDir.path(), jobs());
        CashReportText::setClock([] { return Now; });
        // Number 1 is also the Bediende that addReceipt and addCash write. The table gets the
        // hash; tests type the plain password into the form.
        for (const auto &[nummer, naam, password] : {std::tuple{1, "Anna", "anna1"}, {2, "Bert", "bert2"}}) {
            QString typed = QString::fromLatin1(password);
            this->insert("PERSONL",
                         {{"Nummer", nummer}, {"Naam", naam}, {"Paswoord", Passwords::hash(typed)}});
        }
    }
    void TearDown() override
    {
        // The clock lives outside the fixture object and would stay fixed for later tests.
        // GoogleTest runs TearDown even when SetUp returned early.
        CashReportText::setClock({});
        CashOfficeFixture<Engine>::TearDown();
    }

public:
    QString jobs() const { return jobsDir.path() + QStringLiteral("/jobs"); }
    void printTo(const QString &folder)
    {
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                                 QStringLiteral("folder:") + folder);
    }
    // A sibling of jobs() that the fixture does not create, so printing fails.
    void printToNowhere() { printTo(jobsDir.path() + QStringLiteral("/missing")); }
    // Reading also empties the folder: a second call returns only what was sent since the first.
    QList<QByteArray> sent() { return takeRawJobs(jobs()); }

    // Takes text, so that a test can also store something that is no number.
    void setTill(const QString &number)
    {
        IniFile(driveC.path() + "/Rovena/Kassa.ini").writeString("KASSA", "KASSANUMMER", number);
    }
    void addSession(const QDate &datum, int kassaNr, double start,
                    const QString &status = QStringLiteral("Open"))
    {
        this->insert(TillTables::Sessions.toUtf8().constData(),
                     {{"Datum", datum}, {"KassaNr", kassaNr}, {"Status", status}, {"StartSaldo", start}});
    }
    struct Payment {
        const char *kind;
        double amount;
    };
    // A receipt header as the checkout leaves it.
    void addReceipt(int bon, const QDate &datum, int kassaNr, const QString &status, QList<Payment> payments,
                    double wisselgeld = 0, double totBedrag = 0)
    {
        FieldValues values{{"Bonnummer", bon},         {"Datum", datum},        {"WeekNr", WeekNummer(datum)},
                           {"KassaNr", kassaNr},       {"Bediende", 1},         {"Status", status},
                           {"Wisselgeld", wisselgeld}, {"TotBedrag", totBedrag}};
        // Column names count from 1: {{"Kontant", 10}, {"Pin", 5}} fills Betaalwijze1 and
        // BedrBetw1, then Betaalwijze2 and BedrBetw2. An empty list adds no payment columns.
        for (int slot = 0; slot < payments.size(); ++slot) {
            values.append({QStringLiteral("Betaalwijze%1").arg(slot + 1), payments[slot].kind});
            values.append({QStringLiteral("BedrBetw%1").arg(slot + 1), payments[slot].amount});
        }
        this->insert(TillTables::Headers.toUtf8().constData(), values);
    }
    void addCash(const QDate &datum, int volgnr, int kassaNr, const QString &inUit, double bedrag,
                 const QString &omschrijving = QStringLiteral("Kasgeld"))
    {
        this->insert(TillTables::CashMovements.toUtf8().constData(), {{"Datum", datum},
                                                                      {"Volgnr", volgnr},
                                                                      {"WeekNr", WeekNummer(datum)},
                                                                      {"KassaNr", kassaNr},
                                                                      {"Bediende", 1},
                                                                      {"InUit", inUit},
                                                                      {"Bedrag", bedrag},
                                                                      {"Omschrijving", omschrijving}});
    }
    QString status(int bon)
    {
        return this->db()
            .selectValue(QStringLiteral("SELECT \"Status\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?"), {bon})
            .toString();
    }

    QTemporaryDir driveC, settingsDir, jobsDir;
};
