/*
 * Checks how a receipt becomes bytes at the printer, in three layers. Single printer commands are
 * compared byte for byte, then rows built from columns are compared as text and as encoded bytes,
 * and last the print job is run with complete documents. The job tests replace the printer by a
 * folder, chosen through the engine settings, and read back what was written there. A backend that
 * starts failing at a chosen document takes the folder's place where the stop after an error
 * matters.
 */
#include "platform/print/PrintTestSupport.h"

#include "platform/print/EscPos.h"
#include "platform/print/ReceiptColumns.h"
#include "platform/print/ReceiptPrinterJob.h"
#include "platform/print/rawprint.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace
{

// Appends value by value, so a zero counts as content: {27, 33, 0} gives three bytes, where a
// plain C string would end before the last. The cast lets the lists use int values above 127
// without a narrowing error.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(EscPosTest, EveryCommandSendsItsBytes)
{
    // The barcode rows carry the length of their data as the fourth byte. Both samples are 13
    // characters long, so the 13 has to change along with the text if a sample is replaced.
    const struct {
        const char *name;
        QByteArray command;
        QByteArray expected;
    } cases[] = {
        {"lineFeed", EscPos::lineFeed(), bytes({10})},
        {"carriageReturn", EscPos::carriageReturn(), bytes({13})},
        {"lineEnd", EscPos::lineEnd(), bytes({10, 13})},
        {"blankLineEnd", EscPos::blankLineEnd(), bytes({10, 10, 13})},
        {"initialise", EscPos::initialise(), bytes({27, 64})},
        {"selectPrinter", EscPos::selectPrinter(), bytes({27, 61, 1})},
        {"selectDisplay", EscPos::selectDisplay(), bytes({27, 61, 2})},
        {"doubleHeight", EscPos::doubleHeight(), bytes({27, 33, 20})},
        {"normalMode", EscPos::normalMode(), bytes({27, 33, 0})},
        // The underline's argument is the character '2' or '0', not the value.
        {"underlineOn", EscPos::underlineOn(), bytes({27, 45, '2'})},
        {"underlineOff", EscPos::underlineOff(), bytes({27, 45, '0'})},
        {"doubleStrikeOn", EscPos::doubleStrikeOn(), bytes({27, 71, 1})},
        {"doubleStrikeOff", EscPos::doubleStrikeOff(), bytes({27, 71, 0})},
        {"openDrawer", EscPos::openDrawer(), bytes({27, 112, 0, 27, 64})},
        {"printStoredLogo", EscPos::printStoredLogo(), bytes({28, 112, 1, 0})},
        {"doubleSize", EscPos::doubleSize(), bytes({29, 33, 17})},
        {"normalSize", EscPos::normalSize(), bytes({29, 33, 0})},
        {"partialCut", EscPos::partialCut(), bytes({29, 86, 1})},
        {"feedAndCut", EscPos::feedAndCut(), bytes({10, 10, 10, 10, 10, 10, 10, 29, 86, 1})},
        {"barcodeTextBelow", EscPos::barcodeTextBelow(), bytes({29, 72, 2})},
        {"barcodeHeight50", EscPos::barcodeHeight50(), bytes({29, 104, 50})},
        {"code128", EscPos::code128("{AO0000000815"), bytes({29, 107, 73, 13}) + "{AO0000000815"},
        {"ean13", EscPos::ean13("8712345678906"), bytes({29, 107, 67, 13}) + "8712345678906"},
        {"displayClock", EscPos::displayClock(QTime(9, 5)), bytes({31, 84, 9, 5})},
        {"displayClock at 23:59", EscPos::displayClock(QTime(23, 59)), bytes({31, 84, 23, 59})},
    };
    // Compared as spaced hex, so a failure prints readable byte values instead of control
    // characters.
    for (const auto &c : cases)
        EXPECT_EQ(c.command.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(ReceiptColumnsTest, AValueWiderThanItsColumnPrintsWhole)
{
    // Starts from a new ReceiptColumns for every case, so no row can take blanks from the row
    // before it.
    const auto row = [](const std::function<void(ReceiptColumns &)> &fill) {
        ReceiptColumns columns(ReceiptCodePage::Cp858);
        fill(columns);
        return columns.printedText();
    };
    const QString description = QStringLiteral("Buitenband vervangen achterwiel incl. binnenband");
    // The arithmetic behind the cases: "123.456,78" has 10 characters for a column of 9, so the 28
    // blanks after "Bel" become 27. "-123.456,78" has 11 and the cut description has no blanks
    // left, so that keeps 29 of its 31 characters. "1.234.567,89" has 12, so the run of 16 blanks
    // before "Euro" shrinks to 13. Behind "x" there is nothing to take and the row becomes one
    // character longer. An amount never loses a digit or its sign.
    const struct {
        const char *what;
        QString printed;
        QString expected;
    } cases[] = {
        {"fits: padded and cut", row([&](ReceiptColumns &c) { c.left("Bel", 31).right("4,95", 9); }),
         "Bel" + QString(28, ' ') + "     4,95"},
        {"a long description is cut",
         row([&](ReceiptColumns &c) { c.left(description, 31).right("12.345,67", 9); }),
         description.left(31) + "12.345,67"},
        {"the description's blanks give the room",
         row([&](ReceiptColumns &c) { c.left("Bel", 31).right("123.456,78", 9); }),
         "Bel" + QString(27, ' ') + "123.456,78"},
        {"else its last characters",
         row([&](ReceiptColumns &c) { c.left(description, 31).right("-123.456,78", 9); }),
         description.left(29) + "-123.456,78"},
        {"a label gives its blanks, one of a run stays",
         row([&](ReceiptColumns &c) { c.label("TE BETALEN                Euro ").right("1.234.567,89", 9); }),
         "TE BETALEN" + QString(13, ' ') + "Euro 1.234.567,89"},
        {"a label without blanks to spare: the row grows",
         row([&](ReceiptColumns &c) { c.label("BTW ").right("21,00", 5).label(" % over: ").right("1.234.567,00", 9); }),
         "BTW 21,00 % over: 1.234.567,00"},
        {"a right column gives its leading blanks",
         row([&](ReceiptColumns &c) { c.label("=").right("0,00", 8).right("123.456,78", 9); }),
         "=   0,00123.456,78"},
        {"a minus sign is kept", row([&](ReceiptColumns &c) { c.label("x").right("-12.345,67", 9); }),
         "x-12.345,67"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.printed, c.expected) << c.what;
}

TEST(ReceiptColumnsTest, CommandsTakeNoRoomAndTextIsEncoded)
{
    // The amount of 8 characters is padded to 9 although commands stand on both sides of it, so
    // command bytes are not counted as width. The last text starts with 27 and 64, the same bytes
    // as EscPos::initialise(); it must come out as "?@", or article text could reset the printer.
    // The accented letter becomes the single byte 0x82 and the 7 characters are padded to 8.
    ReceiptColumns columns(ReceiptCodePage::Cp858);
    columns.label("TE BETALEN ")
        .command(EscPos::doubleStrikeOn())
        .right(QStringLiteral("1.234,50"), 9)
        .command(EscPos::doubleStrikeOff())
        .left(QStringLiteral("\x1b") + QStringLiteral("@ caf\u00e9"), 8);
    EXPECT_EQ(columns.bytes().toHex(' '),
              (QByteArray("TE BETALEN ") + bytes({27, 71, 1}) + " 1.234,50" + bytes({27, 71, 0}) + "?@ caf\x82 ")
                  .toHex(' '));
}

namespace
{

// Ties the receipt printer to a folder: the stored printer is "Bonprinter on USB001", while the
// setting that redirects it is keyed by "Bonprinter" alone.
struct ReceiptPrinterJobTest : ::testing::Test {
    QTemporaryDir dir;
    EngineSettingsFixture engine;
    PrinterFixture printers;
    QString jobs() const { return dir.filePath(QStringLiteral("jobs")); }
    // The folder has to exist before a job prints; a folder that is not there is reported as
    // ENOENT, which the last test uses.
    void SetUp() override
    {
        QDir().mkpath(jobs());
        engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"), QStringLiteral("folder:") + jobs());
        printers.store(ReparatiebonPrinter, QStringLiteral("Bonprinter on USB001"));
    }
    // Reads the documents back by file name, so it shows the order of sending only as long as the
    // names sort that way. The tests compare just the end of a name and leave open what stands
    // before it.
    QList<QPair<QString, QByteArray>> sent() const
    {
        QList<QPair<QString, QByteArray>> out;
        QDir folder(jobs());
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            out.append({name, file.readAll()});
        }
        return out;
    }
};

// Fails the n-th document it is given (counted from 1) and every one after it.
struct FailingBackend : RawPrintBackend {
    int failFrom;
    QStringList received;
    explicit FailingBackend(int n) : failFrom(n) {}
    int send(const QByteArray &, const QString &name) override
    {
        // Recorded before the check, so the refused document is in the list too. With failFrom 3
        // the sizes 1 and 2 return 0 and size 3 returns EACCES.
        received << name;
        return received.size() >= failFrom ? EACCES : 0;
    }
};

} // namespace

TEST_F(ReceiptPrinterJobTest, SendsTheDocumentsInOrderToTheReceiptPrinter)
{
    ReceiptPrinterJob job;
    // One ticket becomes four documents: select the printer, settings, lines, reset. The display
    // text added after it is the fifth.
    job.addTicket("lines").add(QStringLiteral("Display regels"), "hallo");
    ASSERT_TRUE(job.print());

    const auto files = sent();
    // An assertion that ends the test, because the loop below indexes names and contents by the
    // number of files.
    ASSERT_EQ(files.size(), 5);
    // Blanks in a document name come back as underscores in the file name, as in "Display regels".
    const QStringList names{"Display_canceled_Printer_selected", "Kassabon_instellingen", "Kassabonregels",
                            "Reset_kassabonprinter", "Display_regels"};
    const QList<QByteArray> contents{bytes({27, 61, 1}), bytes({27, 64}), "lines",
                                     EscPos::feedAndCut() + EscPos::initialise(), "hallo"};
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i].first.endsWith(names[i] + ".prn")) << files[i].first.toStdString();
        EXPECT_EQ(files[i].second, contents[i]) << i;
    }
}

TEST_F(ReceiptPrinterJobTest, StopsAtTheFirstFailureWithItsMessage)
{
    ReceiptPrinterJob job;
    job.addTicket("copy 1").addTicket("copy 2");
    // The third document holds the lines of the first copy, so neither its reset nor anything of
    // the second copy may be sent after it.
    FailingBackend backend(3);
    const Result result = job.sendTo(backend);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, rawPrintErrorText(EACCES));
    EXPECT_EQ(backend.received, QStringList({ReceiptPrinterJob::PrinterSelectedName, ReceiptPrinterJob::SettingsName,
                                             ReceiptPrinterJob::LinesName}));

    // A printer that cannot be reached sends nothing and says so once.
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
               QStringLiteral("folder:") + dir.filePath(QStringLiteral("missing")));
    // The job was made before the setting changed, so this also shows that the printer is looked
    // up when print() is called. The folder used until now must stay empty as well.
    const Result missing = job.print();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, rawPrintErrorText(ENOENT));
    EXPECT_TRUE(sent().isEmpty());

    // Nothing to send succeeds without asking for the printer.
    EXPECT_TRUE(ReceiptPrinterJob().print());
}
