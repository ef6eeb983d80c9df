#include "TillFormFixture.h"
#include "platform/ui/ProgramEnd.h"
#include "support/OwnPostgresServer.h"
#include "support/PromptRecorder.h"

#include "platform/ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// The shop on a server of the test's own, which the test stops and starts again.
struct OwnServer {
    static constexpr bool postgres = true;
    static std::unique_ptr<OwnPostgresServer> running;
    static std::optional<ConnectionSettings> server()
    {
        running = OwnPostgresServer::make();
        if (!running)
            return std::nullopt;
        ConnectionSettings settings = running->settings();
        settings.schema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
        return settings;
    }
};
std::unique_ptr<OwnPostgresServer> OwnServer::running;

const QString Lost = QStringLiteral("De verbinding met de databaseserver is verbroken.");
const QString NoCashier =
    QStringLiteral("Er is geen bediende aangemeld: Esc meldt opnieuw aan, Einde sluit de kassa af.");

class TillWithoutServerTest : public TillFormFixtureOn<OwnServer>
{
protected:
    void SetUp() override
    {
        TillFormFixtureOn<OwnServer>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openToday();
        addBell();
    }
    void TearDown() override
    {
        // The shop's schema goes with a server that answers.
        if (OwnServer::running)
            OwnServer::running->start();
        TillFormFixtureOn<OwnServer>::TearDown();
        OwnServer::running.reset();
    }
    static OwnPostgresServer &server() { return *OwnServer::running; }
    static void scan(TInvoerenKassaMutatiesForm &till)
    {
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
    }
    ModalFormScript forms;
};

} // namespace

// While the server is down every key of the till says so once; a log-on that cannot be checked
// leaves the till without a cashier, where only Esc and Einde work. The server back, Esc gives the
// cashier the open receipt again; down again, Einde leaves the till and keeps the receipt.
TEST_F(TillWithoutServerTest, TheTillIsLeftWhileTheServerIsDownAndItsReceiptComesBack)
{
    if (IsSkipped())
        return;
    int bon = 0;
    ringUp(forms, [&](TInvoerenKassaMutatiesForm &till) {
        scan(till);
        bon = text(till, "BonnummerLabel").toInt();
        ASSERT_NE(bon, 0);
        for (const char *mode : {"immediate", "fast"}) {
            SCOPED_TRACE(mode);
            server().stop(QString::fromLatin1(mode));
            {
                PromptRecorder prompts;
                prompts.expect(Kind::Error, "De verbinding met de databaseserver is verbroken");
                scan(till);
                EXPECT_EQ(prompts.shown().size(), 1u);
            }
            // The log-on dialog cannot list the staff: no cashier, one message per Esc.
            for (int esc = 0; esc < 2; ++esc) {
                PromptRecorder prompts;
                prompts.expect(Kind::Error, NoCashier);
                QTest::keyClick(&till, Qt::Key_Escape);
                EXPECT_EQ(prompts.shown().size(), 1u);
            }
            EXPECT_EQ(text(till, "BediendeLabel"), "");
            for (const char *key : {"F12BitBtn", "F2BitBtn", "Button11", "InvoerEdit"})
                EXPECT_FALSE(till.findChild<QWidget *>(QString::fromLatin1(key))->isEnabled()) << key;
            EXPECT_TRUE(till.AfsluitenBitBtn->isEnabled());
            {
                PromptRecorder prompts; // a key without a cashier does nothing, and says nothing
                QTest::keyClick(&till, Qt::Key_F12);
                QTest::keyClick(&till, Qt::Key_5);
            }
            ASSERT_TRUE(server().start());
            QTest::keyClick(&till, Qt::Key_Escape);
            EXPECT_EQ(text(till, "BediendeLabel"), "Anna");
            EXPECT_EQ(text(till, "BonnummerLabel").toInt(), bon);
            EXPECT_EQ(till.KassaRglDBGrid->model()->rowCount(), 1);
            EXPECT_TRUE(till.F12BitBtn->isEnabled());
            EXPECT_TRUE(till.InvoerEdit->isEnabled());
        }

        // The server goes while the log-on dialog is open: the password cannot be checked.
        forms.on<TAanmeldenBediendeForm>([&](TAanmeldenBediendeForm &logon) {
            server().stop();
            type(logon, "WachtwoordEdit", "anna1");
            pressKey(logon, "WachtwoordEdit", Qt::Key_Return);
            return QDialog::Rejected;
        });
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, NoCashier);
            QTest::keyClick(&till, Qt::Key_Escape);
            EXPECT_EQ(prompts.shown().size(), 1u);
            EXPECT_TRUE(
                prompts.shown().front().text.startsWith("De verbinding met de databaseserver is verbroken"));
        }
        EXPECT_FALSE(ProgramEnd::wasRequested());
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, Lost +
                                            "\nDe kassa wordt afgesloten; een bon die nog open staat blijft "
                                            "bewaard en komt terug bij de volgende aanmelding.");
            click(till, "AfsluitenBitBtn");
        }
        EXPECT_FALSE(till.isVisible());
        ASSERT_TRUE(server().start());
    });
    EXPECT_EQ(count(TillTables::Headers, "\"Bonnummer\" = ? AND \"Status\" = 'Open'", {bon}), 1);
    EXPECT_EQ(count(TillTables::Lines, "\"Bonnummer\" = ?", {bon}), 1);
}
