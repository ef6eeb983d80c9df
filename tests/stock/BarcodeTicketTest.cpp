/*
 * Prints the barcode ticket of a two-wheeler from its stock form and compares the raw jobs with
 * the expected bytes. The receipt printer is redirected to a folder, and every test goes through
 * printTicketOf, which looks up the article, starts a change and presses the print button.
 */
#include "stock/OndTwee.h"

#include "RawJobFolder.h"
#include "StockFixture.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace FormDriver;

namespace
{

class BarcodeTicketTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        receiptPrinterToFolder(settingsDir.path(), jobs());
    }
    QString jobs() const { return jobsDir.path() + QStringLiteral("/jobs"); }
    QList<QByteArray> sentJobs() { return takeRawJobs(jobs()); }
    void printTicketOf(const QString &artikelNr)
    {
        auto form = ModalForms::create<TOnderhoudVoorraadTweewielersForm>();
        activate(*form);
        type(*form, "ZoekEditLev", "GAZ");
        type(*form, "ZoekEditArt", artikelNr);
        click(*form, "WijzigenBitBtn");
        click(*form, "BarcodeAdrukkenBitBtn");
    }
    static QByteArray lines(const QByteArray &digits)
    {
        // Four pairs make eight bytes, and nine bytes of commands follow, so the length byte sits
        // at index 17. It counts the "{A" too.
        const QByteArray feeds("\n\r\n\r\n\r\n\r");
        return feeds + QByteArray("\x1dH\x02\x1dh\x32\x1dk\x49", 9) + char(2 + digits.size()) + "{A" + digits + feeds;
    }
    QTemporaryDir settingsDir, jobsDir;
};

} // namespace

TEST_F(BarcodeTicketTest, TheFourJobsCarryTheStoredDigits)
{
    addArticle("A1", "GAZ", 0, "Orange", "Nieuw", 1, "123");
    addArticle("A2", "GAZ", 0, "Orange", "Nieuw", 1, "0123456789012");
    const QByteArray select("\x1b=\x01", 3), init("\x1b@", 2);
    const QByteArray cut = QByteArray(7, '\n') + QByteArray("\x1dV\x01\x1b@", 5);

    PromptRecorder prompts; // nothing to say
    printTicketOf("A1");
    // A short barcode is filled up with zeros to ten digits: "123" becomes "0000000123".
    EXPECT_EQ(sentJobs(), QList<QByteArray>({select, init, lines("0000000123"), cut}));
    EXPECT_EQ(lines("0000000123").at(17), 12); // n counts "{A" and ten digits

    printTicketOf("A2"); // thirteen digits: no overflow, the leading zero kept
    EXPECT_EQ(sentJobs(), QList<QByteArray>({select, init, lines("0123456789012"), cut}));
}

// One letter refuses the whole ticket before the first job, so not even the printer selection is
// sent.
TEST_F(BarcodeTicketTest, ABarcodeWithALetterSendsNothing)
{
    addArticle("A1", "GAZ", 0, "Orange", "Nieuw", 1, "12A45");
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "andere tekens dan cijfers");
    printTicketOf("A1");
    EXPECT_TRUE(sentJobs().isEmpty());
}
