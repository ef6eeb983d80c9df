#pragma once

#include "till/AanmBed.h"
#include "till/KasMut.h"
#include "till/TillTables.h"

#include "TillFixture.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "stock/RawJobFolder.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <type_traits>

inline const QDate Today = QDate::currentDate();

// A shop for the till: VAT rates and two staff with till passwords (openToday() opens the day); the
// receipt printer's jobs land in jobs().
template <class Engine> class TillFormFixtureOn : public TillFixture<Engine>
{
protected:
    using TillFixture<Engine>::db;
    using TillFixture<Engine>::writeIni;
    using TillFixture<Engine>::addStaff;
    using TillFixture<Engine>::addSession;
    using TillFixture<Engine>::count;

    void SetUp() override
    {
        TillFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        writeIni("FINANCIEEL", "BTW1", "21");
        writeIni("FINANCIEEL", "BTW2", "9");
        EngineSettings::setDriveFolder('C', driveC.path());
        receiptPrinterToFolder(settingsDir.path(), jobs());
        addStaff(1, "Anna", "anna1");
        addStaff(2, "Bert", "bert2");
    }
    QString jobs() const { return jobsDir.path() + QStringLiteral("/jobs"); }
    void setTill(const QString &number)
    {
        IniFile(driveC.path() + "/Rovena/Kassa.ini").writeString("KASSA", "KASSANUMMER", number);
    }
    void openToday(int kassaNr = 1) { addSession(Today, kassaNr, "Open", 100, 0); }
    void addReceipt(int bon, int kassaNr, int bediende, const QString &status = "Open", const QDate &datum = Today)
    {
        RowWriter::insert(db(), TillTables::Headers,
                          {{"Bonnummer", bon},
                           {"Datum", datum},
                           {"KassaNr", kassaNr},
                           {"Bediende", bediende},
                           {"Status", status}});
        RowWriter::insert(
            db(), TillTables::Lines,
            {{"Bonnummer", bon}, {"Bonregel", 1}, {"Totaal", 2.5 * bon}, {"BtwCode", 1}, {"BtwBedr", 0.0}});
    }
    // Logs cashier nummer on with the password when the log-on dialog is shown.
    void logOnAs(ModalFormScript &forms, int nummer, const QString &password)
    {
        forms.on<TAanmeldenBediendeForm>([=](TAanmeldenBediendeForm &logon) {
            logon.BediendeComboBox->setCurrentIndex(logon.BediendeComboBox->findData(nummer));
            FormDriver::type(logon, "WachtwoordEdit", password);
            FormDriver::pressKey(logon, "WachtwoordEdit", Qt::Key_Return);
            return QDialog::Rejected;
        });
    }
    // A bell of 4,95 at VAT high whose stock the till keeps: 5 in stock.
    void addBell()
    {
        RowWriter::insert(db(), "ARTIKEL",
                          {{"Code", "A1"},
                           {"LevKey", "GAZ"},
                           {"Omschryving", "Bel"},
                           {"VerkPrys", 4.95},
                           {"Barcode", "8712345678901"},
                           {"Btw", 1},
                           {"Inkoopprijs1", 2.0},
                           {"Groep", 4},
                           {"SubGroep", 11},
                           {"VoorraadMuteren", 1},
                           {"Voorraad", 5}});
    }
    // Opens the till (the keyboard face unless Till names the touch face), logs Anna on and runs body on
    // it; args go to the till's constructor (the touch face takes a screen width).
    template <class Till = TInvoerenKassaMutatiesForm, class... Args>
    void ringUp(ModalFormScript &forms, const std::type_identity_t<std::function<void(Till &)>> &body, Args... args)
    {
        logOnAs(forms, 1, "anna1");
        const int before = forms.timesShown<Till>();
        forms.on<Till>([&](Till &till) {
            body(till);
            return QDialog::Accepted;
        });
        auto till = ModalForms::create<Till>(args...);
        ASSERT_FALSE(till->NietOpenen);
        ModalForms::show(till.get());
        ASSERT_EQ(forms.timesShown<Till>(), before + 1);
    }
    QTemporaryDir driveC, settingsDir, jobsDir;
};

using TillFormFixture = TillFormFixtureOn<SqliteEngine>;
