/*
 * Drives the import of a hand terminal's sales file into the till and checks the receipt lines,
 * prompts and terminal calls that result. A fake link serves a file from memory and logs each call
 * as text, so a test can compare the whole conversation with fixed lists. The fixture hands that
 * link to a till engine on a test database and runs the suite once per engine. The later tests
 * replace the fake with a link that reads a folder, first directly and then through the F9 key of
 * the till form. An import fetches the file, asks the cashier, deletes the file only after Yes,
 * and restarts the terminal.
 */
#include "till/Afreken.h"
#include "till/DataCollectorLink.h"
#include "till/KasMut.h"
#include "till/TillEngine.h"
#include "till/Wissel.h"

#include "TillFormFixture.h"
#include "platform/sys/EngineSettings.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// A terminal that holds one sales file until it is deleted, and writes down every call the till
// makes. The file comes in blocks of up to 256 bytes.
class RecordingLink : public DataCollectorLink
{
public:
    // No value means the terminal has no such file, so the upload is refused. An empty value is a
    // file of zero bytes, so the upload starts but yields no block. The import must treat both as
    // nothing received.
    std::optional<QByteArray> terminalFile;
    QStringList calls;

    void HM_OpenCommPort(int port, int baud, int bits, int parity, int stop) override
    {
        calls << QStringLiteral("open %1 %2 %3 %4 %5").arg(port).arg(baud).arg(bits).arg(parity).arg(stop);
    }
    void HM_warm_start(int port, char station) override { calls << call("warm", port, station); }
    // Returns 0 when the transfer can start and 7 when there is no file. Setting m_sent back to 0
    // makes each upload begin at the first byte; without it a file kept after No would seem empty
    // on the next import.
    int HM_upload11(int port, char station, const QByteArray &name) override
    {
        calls << call("upload", port, station, name);
        m_sent = 0;
        return terminalFile ? 0 : 7;
    }
    // Returns 1 for each block delivered and 0 at the end, when mid() past the last byte gives an
    // empty array. It dereferences terminalFile, so it may be called only after HM_upload11
    // returned 0. On 0 neither buffer nor delivered is touched.
    int HM_upload22(char (&buffer)[BlockSize], int &delivered) override
    {
        const QByteArray block = terminalFile->mid(m_sent, BlockSize);
        if (block.isEmpty())
            return 0;
        // No terminator is written after the data, so delivered is the only measure of how much of
        // the buffer counts.
        memcpy(buffer, block.constData(), block.size());
        delivered = int(block.size());
        m_sent += block.size();
        ++blocks;
        return 1;
    }
    void HM_delete(int port, char station, const QByteArray &name) override
    {
        calls << call("delete", port, station, name);
        // Dropping the value lets a test see the deletion through has_value(), and makes a later
        // upload fail with 7.
        terminalFile.reset();
    }
    void HM_run(int port, char station, const QByteArray &program) override
    {
        calls << call("run", port, station, program);
    }
    void HM_CloseCommPort(int port) override { calls << QStringLiteral("close %1").arg(port); }
    // Counts over the life of the link: neither a new upload nor import() resets it, so check it
    // before a second import.
    int blocks = 0;

private:
    // Gives "upload 1 A Verkoop.txt" with a name. Without one the pattern leaves a space at the
    // end, which trimmed() removes to give "warm 1 A".
    static QString call(const char *what, int port, char station, const QByteArray &name = {})
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(QLatin1String(what))
            .arg(port)
            .arg(QLatin1Char(station))
            .arg(QString::fromLatin1(name))
            .trimmed();
    }
    qsizetype m_sent = 0;
};

// The warm start and the transfer each have their own open and close. Tests join these lists with
// + and compare for equality, so an extra, missing or reordered call fails.
const QStringList Fetch{"open 1 6 8 0 1",         "warm 1 A", "close 1", "open 1 6 8 0 1",
                        "upload 1 A Verkoop.txt", "close 1"};
// Stands between Fetch and Restart after Yes. It must be absent after No, after a rejected file
// and when nothing was received.
const QStringList Delete{"open 1 6 8 0 1", "delete 1 A Verkoop.txt", "close 1"};
const QStringList Restart{"open 1 6 8 0 1", "warm 1 A",           "close 1",
                          "open 1 6 8 0 1", "run 1 A ROVENA.EXE", "close 1"};

// The import on the till engine, on either database: a bell (high VAT), a lamp (low VAT) and a
// terminal that holds the sales file the test writes.
template <class Engine> class DataCollectorTest : public TillFixture<Engine>
{
protected:
    void SetUp() override
    {
        TillFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // checked again here before the database is used.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // This setting is static and outlives the fixture, whose temporary folder does not.
        // TearDown therefore clears it again.
        DataCollector::setWorkFolderForTesting(work.path());
        EngineSettings::setValue("RawPrinters", "Niets", "file:/dev/null");
        // The receipt of a checkout goes to the workstation's receipt printer.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
        printerSettings()->setValue(QStringLiteral("ReparatiebonPrinter"), QStringLiteral("Niets on USB001"));
        till = std::make_unique<TillEngine>(this->db());
        // VAT code 1 takes the first rate and code 2 the second, which the VAT amounts checked
        // below depend on.
        till->settings.rates = {21, 9};
        till->settings.handterminal = true;
        till->printerName = "Niets";
        till->context.KassaNummer = 1;
        till->context.BediendeNummer = 1;
        // The till and the test share one link, so the test can change the file and read the calls
        // while the till uses it.
        till->dataCollector = link;
        addArticle("A1", "Bel", 4.95, "8712345678901", 1);
        addArticle("A2", "Achterlicht", 8.95, "BC-LAMP", 2);
    }
    void TearDown() override
    {
        DataCollector::setWorkFolderForTesting(QString());
        TillFixture<Engine>::TearDown();
    }
    // The purchase price of 2.0 is not in any sales file, so a receipt line that shows it must
    // have taken it from the article.
    void addArticle(const char *code, const char *text, double price, const char *barcode, int btw)
    {
        RowWriter::insert(this->db(), "ARTIKEL",
                          {{"Code", code},
                           {"LevKey", "GAZ"},
                           {"Omschryving", text},
                           {"VerkPrys", price},
                           {"Barcode", barcode},
                           {"Btw", btw},
                           {"Inkoopprijs1", 2.0},
                           {"Groep", 4},
                           {"SubGroep", 11}});
    }
    // Imports the file, answering the summary; the prompts shown.
    QStringList import(const QByteArray &file, Answer answer = Answer::Yes)
    {
        link->terminalFile = file;
        // Clears the log so that calls holds just this import and can be compared with one Fetch,
        // Delete and Restart.
        link->calls.clear();
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        prompts.expect(Kind::YesNo, "Correct ingelezen ?", answer);
        till->dataCollectorImport();
        return prompts.texts();
    }
    // Tests read these columns by position: 2 is Aantal, 3 Prijs, 4 Totaal, 5 BtwCode, 6 BtwBedr.
    // Add new columns at the end. The ordering makes rows[0] the first line of the oldest receipt.
    QList<SqlRow> lines()
    {
        return this->db().select("SELECT \"Bonnummer\", \"ArtikelCode\", \"Aantal\", \"Prijs\", \"Totaal\", "
                                 "\"BtwCode\", \"BtwBedr\", \"Barcode\", \"HfdGroep\", \"Inkoopprijs\" "
                                 "FROM \"Kassargl\" ORDER BY \"Bonnummer\", \"Bonregel\"");
    }
    QTemporaryDir work;
    std::shared_ptr<RecordingLink> link = std::make_shared<RecordingLink>();
    std::unique_ptr<TillEngine> till;
};
TYPED_TEST_SUITE(DataCollectorTest, Engines, EngineNames);

} // namespace

TYPED_TEST(DataCollectorTest, TheFileComesInBlocksAndIsDeletedOnTheTerminalOnlyAfterYes)
{
    // Over 256 bytes: the file arrives in several blocks and is put together whole.
    const QByteArray file = "8712345678901;2.50;3;" + QByteArray(300, 'r') + "\r\nBC-LAMP;8.00;1;\r\n";
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Correct ingelezen ?", Answer::No);
    this->link->terminalFile = file;
    this->till->dataCollectorImport();
    // The file is 323 + 17 = 340 bytes, so it comes as one block of 256 and one of 84. The break
    // falls inside the run of r's, in the first line.
    EXPECT_EQ(this->link->blocks, 2);
    EXPECT_EQ(this->link->calls, Fetch + Restart);
    EXPECT_TRUE(this->lines().isEmpty());
    EXPECT_TRUE(this->link->terminalFile.has_value());
    // The summary shows each line, the file's price beside the article's own.
    const QString summary = prompts.shown().at(0).text;
    EXPECT_TRUE(summary.contains("8712345678901   Bel   3 x 2,50 = 7,50   (artikelprijs 4,95)"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("2 regels ingelezen, 0 overgeslagen\nTotaal ingelezen: 15,50"))
        << summary.toStdString();
    prompts.clear();

    // No added nothing, so the file read again comes in once.
    this->import(file);
    EXPECT_EQ(this->link->calls, Fetch + Delete + Restart);
    EXPECT_FALSE(this->link->terminalFile.has_value());
    const QList<SqlRow> rows = this->lines();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), "A1");
    EXPECT_EQ(rows[0][2].toInt(), 3);
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 2.50);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 7.50);
    EXPECT_EQ(rows[0][5].toInt(), 1);
    // The VAT is contained in the price: 7.50 x 21 / 121 = 1.30.
    EXPECT_DOUBLE_EQ(rows[0][6].toDouble(), 1.30);
    EXPECT_EQ(rows[0][7].toString(), "8712345678901");
    EXPECT_EQ(rows[0][8].toInt(), 2);
    EXPECT_DOUBLE_EQ(rows[0][9].toDouble(), 2.0);
    // The low-rate article keeps its own VAT code.
    EXPECT_EQ(rows[1][5].toInt(), 2);
    // 8.00 x 9 / 109 = 0.66, again taken out of the price and not added to it.
    EXPECT_DOUBLE_EQ(rows[1][6].toDouble(), 0.66);
    EXPECT_DOUBLE_EQ(this->till->totals.total.toDouble(), 15.50);
    // The local copy must be gone after the import, so old sales cannot be mistaken for a new
    // transfer.
    EXPECT_FALSE(QFile::exists(DataCollector::localCopy()));
}

TYPED_TEST(DataCollectorTest, EachFileLineBecomesAReceiptLineOrRejectsTheWholeFile)
{
    // A case either has a message and expects no receipt line, or has nullptr and expects exactly
    // one. The message is only part of the prompt, since the sentence "Er is niets ingelezen." is
    // checked separately.
    struct Case {
        const char *file;
        int aantal; // 0: nothing added
        double prijs, totaal;
        const char *message; // the rejection, naming its line
    };
    // The third semicolon is optional and whatever follows it is ignored. Barcodes match without
    // regard to case or surrounding spaces, and a negative quantity is a return: -2 x 1.25 =
    // -2.50. Lines that are blank or have no barcode are skipped, yet a bad price or quantity
    // refuses the whole file, even when an earlier line was good. The byte order mark is a
    // separate literal because a \x escape takes in all hex digits that follow, including those of
    // the barcode.
    const Case cases[] = {
        {"8712345678901;2.50;3;rest", 3, 2.50, 7.50, nullptr},
        {"8712345678901;2.50;3;a;b;rest", 3, 2.50, 7.50, nullptr},
        {"8712345678901;2.50;3", 3, 2.50, 7.50, nullptr},
        {" bc-lamp ;1.25;-2;", -2, 1.25, -2.50, nullptr},
        {";9.99;1;\n\n8712345678901;1;1;", 1, 1.0, 1.0, nullptr},
        {"8712345678901;2,50;3;", 0, 0, 0, "Regel 1 "},
        {"8712345678901;nan;3;", 0, 0, 0, "Regel 1 "},
        {"8712345678901;inf;3;", 0, 0, 0, "Regel 1 "},
        {"8712345678901;1,000;3;", 0, 0, 0, "Regel 1 "},
        {"8712345678901;2.50;3;\nBC-LAMP;abc;1;", 0, 0, 0, "Regel 2 "},
        {"8712345678901;2.50;0;", 0, 0, 0, "Regel 1 "},
        {"8712345678901;2.50;1.5;", 0, 0, 0, "Regel 1 "},
        {"8712345678901", 0, 0, 0, "Regel 1 "},
        // A byte order mark in front is no part of the first barcode.
        {"\xEF\xBB\xBF" "8712345678901;2.50;3;", 3, 2.50, 7.50, nullptr},
        // A price as the terminal writes it: a point for the cents, no exponent.
        {"8712345678901;1e3;1;", 0, 0, 0, "Regel 1 van het bestand van de handterminal (8712345678901;1e3;1;): "
                                          "de prijs is geen bedrag met een punt"},
        {"8712345678901;.5;2;", 2, 0.5, 1.0, nullptr},
        // Amounts beyond what the till holds are refused before the cashier is asked, naming the line.
        {"BC-LAMP;1.00;1;\n8712345678901;100000000000000000000;1;", 0, 0, 0,
         "Regel 2 van het bestand van de handterminal (8712345678901;100000000000000000000;1;): het bedrag "
         "100000000000000000000,00 is te groot"},
        {"8712345678901;9999999999999.99;2147483647;", 0, 0, 0,
         "Regel 1 van het bestand van de handterminal (8712345678901;9999999999999.99;2147483647;): het bedrag "
         "9.999.999.999.999,99 x 2147483647 is te groot"},
        {"8712345678901;9999999999999.99;1;\n99999999;5.00;1;\nBC-LAMP;0.01;1;", 0, 0, 0,
         "Regel 3 van het bestand van de handterminal (BC-LAMP;0.01;1;): het totaal van de bon wordt te groot: "
         "het bedrag 9.999.999.999.999,99 + 0,01 is te groot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The cases share one database, so the lines of the case before must go or the row count
        // below would include them.
        this->db().exec("DELETE FROM \"Kassargl\"");
        this->link->terminalFile = QByteArray(c.file);
        this->link->calls.clear();
        PromptRecorder prompts;
        if (c.message)
            prompts.expect(Kind::Error, c.message);
        else
            prompts.expect(Kind::YesNo, "Correct ingelezen ?", Answer::Yes);
        this->till->dataCollectorImport();
        const QList<SqlRow> rows = this->lines();
        // In the last case 9999999999999.99 is still accepted by itself, and adding 0.01 goes over
        // the limit. The unknown article between them adds nothing to the total, as the message
        // shows, but still counts as a line, hence "Regel 3".
        if (c.message) {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_TRUE(prompts.shown().at(0).text.contains("Er is niets ingelezen."));
            // Kept on the terminal, which runs its program again.
            EXPECT_EQ(this->link->calls, Fetch + Restart);
            continue;
        }
        // Stops the test here if the count is wrong, because rows[0] would not exist for an empty
        // result.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][2].toInt(), c.aantal);
        EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), c.prijs);
        EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), c.totaal);
    }
}

TYPED_TEST(DataCollectorTest, UnknownBarcodesAreListedAndLeftOut)
{
    const QStringList shown = this->import("99999999;1.00;1;\n8712345678901;4.95;1;\n");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("99999999   onbekend artikel, overgeslagen"));
    EXPECT_EQ(this->lines().size(), 1);
    // A file of unknown articles only adds nothing, and is still asked about.
    const QStringList only = this->import("99999999;1.00;1;\n");
    EXPECT_EQ(only.size(), 1);
    EXPECT_EQ(this->lines().size(), 1);
    // Yes deletes the file on the terminal even though none of its lines could be added.
    EXPECT_EQ(this->link->calls, Fetch + Delete + Restart);

    // A long file lists its first lines and counts the rest, so the question stays on the screen.
    QByteArray many;
    // Every third line from the first is unknown: 10 of the 30. The other 20 cost 1.00 each, which
    // gives the total of 20,00.
    for (int i = 0; i < 30; ++i)
        many += i % 3 ? "8712345678901;1.00;1;\n" : "99999999;1.00;1;\n";
    const QString summary = this->import(many).value(0);
    // Eight lines are listed, leaving 30 - 8 = 22 for the "en nog" line. The other five line
    // breaks belong to the text around the list.
    EXPECT_EQ(summary.count('\n'), 8 + 5) << summary.toStdString();
    EXPECT_TRUE(summary.contains(
        "... en nog 22 regels\n\n20 regels ingelezen, 10 overgeslagen\nTotaal ingelezen: 20,00"))
        << summary.toStdString();
    // One line from the first import plus 20 from this one; the import of only an unknown article
    // added none.
    EXPECT_EQ(this->lines().size(), 21);
}

TYPED_TEST(DataCollectorTest, AnImportAddsToTheOpenReceiptOrStartsTheNext)
{
    this->import("8712345678901;4.95;1;");
    const int first = this->till->bonnummer;
    ASSERT_GT(first, 0);
    this->import("BC-LAMP;8.95;1;");
    EXPECT_EQ(this->till->bonnummer, first);
    EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ?", {first}), 2);
    // The open receipt's total with the file's lines must still be an amount.
    {
        // The receipt stands at 4.95 + 8.95 = 13.90. The new amount would fit on an empty receipt,
        // so this refusal shows that the open receipt's total is counted too.
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Regel 1 van het bestand van de handterminal (BC-LAMP;9999999999999.99;1;): "
                                    "het totaal van de bon wordt te groot: het bedrag 13,90 + "
                                    "9.999.999.999.999,99 is te groot");
        this->link->terminalFile = QByteArray("BC-LAMP;9999999999999.99;1;");
        this->till->dataCollectorImport();
    }
    EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ?", {first}), 2);
    // Right after a checkout the next import makes a receipt of its own.
    {
        // The answers must be in place before checkout() is called, since the dialogs open and
        // close inside that call.
        ModalFormScript forms;
        forms.answer<TWisselgeldForm>(QDialog::Accepted);
        forms.on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
            click(dialog, "OkBitBtn");
            return QDialog::Accepted;
        });
        this->till->checkout();
    }
    // Zero means that no receipt is open. The next import then takes the following number and adds
    // a second row to Kassahfd.
    ASSERT_EQ(this->till->bonnummer, 0);
    this->import("BC-LAMP;8.95;1;");
    EXPECT_EQ(this->till->bonnummer, first + 1);
    EXPECT_EQ(this->count("Kassahfd"), 2);
}

TYPED_TEST(DataCollectorTest, NothingReceivedIsSaidAndTheTerminalStillRestarts)
{
    // The first value makes HM_upload11 fail, the second lets it succeed with no data after it.
    // Both must lead to the same message and no deletion.
    for (const std::optional<QByteArray> &file :
         {std::optional<QByteArray>(), std::optional<QByteArray>("")}) {
        this->link->terminalFile = file;
        this->link->calls.clear();
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er is niets van de handterminal ontvangen.");
        this->till->dataCollectorImport();
        EXPECT_EQ(this->link->calls, Fetch + Restart);
    }
    // An import that receives nothing must not open a receipt, or an empty one would use up a
    // number.
    EXPECT_EQ(this->count("Kassahfd"), 0);
    // Not in use: F9 does nothing at all.
    this->till->settings.handterminal = false;
    this->link->calls.clear();
    this->till->dataCollectorImport();
    EXPECT_TRUE(this->link->calls.isEmpty());
}

// The file is stored as VERKOOP.TXT and asked for as Verkoop.txt, so the link has to find it
// whatever the case, also on a case-sensitive file system. Its 702 bytes need at least three
// blocks of 256.
TEST(DropFolderLinkTest, TheCradlesFolderServesTheFileAndDeletesIt)
{
    QTemporaryDir cradle, work;
    const QByteArray sales = QByteArray(700, 'x') + "\r\n";
    QFile written(cradle.filePath("VERKOOP.TXT"));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(sales);
    // Closing writes out what QFile still buffers; otherwise the link could read a short file.
    written.close();
    DropFolderLink link(cradle.path());
    const QString local = work.filePath("copy.txt");
    EXPECT_EQ(DataCollector::UploadTerminalFile(link, 1, 'A', "Verkoop.txt", local), 0);
    QFile copy(local);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), sales);
    link.HM_delete(1, 'A', "Verkoop.txt");
    EXPECT_FALSE(written.exists());
    // Nothing there, or no folder set: no transfer and no local file.
    QFile::remove(local);
    EXPECT_NE(DataCollector::UploadTerminalFile(link, 1, 'A', "Verkoop.txt", local), 0);
    EXPECT_NE(DataCollector::UploadTerminalFile(*std::make_unique<DropFolderLink>(QString()), 1, 'A',
                                                "Verkoop.txt", local),
              0);
    EXPECT_FALSE(QFile::exists(local));
}

class DataCollectorButtonTest : public TillFormFixture
{
};

// The round with NEE must come first: it has to leave the file in the folder, as the round with JA
// needs it there. The total of 9,00 is 2 x 4.50, the price in the file and not the article's 4.95.
TEST_F(DataCollectorButtonTest, F9WorksOnlyWithTheTerminalInUse)
{
    openToday();
    QTemporaryDir cradle, work;
    DataCollector::setWorkFolderForTesting(work.path());
    EngineSettings::setValue("DataCollector", "Folder", cradle.path());
    RowWriter::insert(db(), "ARTIKEL",
                      {{"Code", "A1"},
                       {"LevKey", "GAZ"},
                       {"Omschryving", "Bel"},
                       {"VerkPrys", 4.95},
                       {"Barcode", "8712345678901"},
                       {"Btw", 1}});
    QFile sales(cradle.filePath("Verkoop.txt"));
    ASSERT_TRUE(sales.open(QIODevice::WriteOnly));
    sales.write("8712345678901;4.50;2;\r\n");
    sales.close();
    for (const char *handterminal : {"NEE", "JA"}) {
        SCOPED_TRACE(handterminal);
        // Written before ringUp() opens the form, so that the form starts with this round's
        // setting.
        writeIni("KASSA", "HANDTERMINAL", handterminal);
        ModalFormScript forms;
        ringUp(forms, [&](TInvoerenKassaMutatiesForm &till) {
            const bool used = QLatin1String(handterminal) == QLatin1String("JA");
            EXPECT_EQ(till.F9BitBtn->isEnabled(), used);
            PromptRecorder prompts;
            if (used)
                prompts.expect(Kind::YesNo, "Correct ingelezen ?", Answer::Yes);
            pressKey(till, "InvoerEdit", Qt::Key_F9);
            EXPECT_EQ(count("Kassargl"), used ? 1 : 0);
            EXPECT_EQ(text(till, "TotaalEdit"), used ? "9,00" : "0,00");
        });
    }
    EXPECT_FALSE(sales.exists());
    // The folder is a local of this test and disappears with it, so the static setting must not
    // keep its path.
    DataCollector::setWorkFolderForTesting(QString());
}
