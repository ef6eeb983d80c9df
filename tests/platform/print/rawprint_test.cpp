/*
 * Follows raw print jobs from PrintRaw to the place where their bytes arrive. The RawPrinters
 * section of the engine settings maps a printer name to a folder, device file, TCP port or serial
 * port, and a name without a mapping goes to CUPS. Each test writes its mapping first, prints,
 * then reads the bytes back from a file, socket or pseudo terminal. Failures come back in the
 * Result and are not shown to the user. The encoding tests cover the step before: turning text
 * into a receipt printer's code page without letting data act as commands.
 */
#include "platform/print/PrintTestSupport.h"

#include "platform/core/TextHelpers.h"
#include "platform/print/PrcPrn.h"
#include "platform/print/ReceiptEncoding.h"
#include "platform/print/rawprint.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A file that can't be opened reads as empty, which then fails the comparison with the expected
// bytes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are included, so a leftover dot file would show up in the count. Sorting by name
// makes files[0] the first job, which requires job names that sort in the order of printing.
QStringList jobFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Maps Bonprinter to a job folder in a temporary directory. The engine settings live in a
// directory of their own, so the settings file never appears among the files of dir.
struct RawPrintTest : ::testing::Test {
    QTemporaryDir dir;
    EngineSettingsFixture engine;
    NoticeRecorder notices;
    QString jobs() const { return dir.filePath(QStringLiteral("jobs")); }
    void SetUp() override
    {
        // The backend doesn't create the folder: printing to a missing one fails with ENOENT.
        QDir().mkpath(jobs());
        engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                   QStringLiteral("folder:") + jobs());
    }
};

} // namespace

TEST_F(RawPrintTest, FolderBackendWritesEveryByteOfEachJobAsOneFile)
{
    // The length is given because the third byte is zero; taken as a C string the job would end
    // after two bytes.
    const QByteArray first("\x1b@\x00\x1bp\x00\x32\xfa tail", 12);
    ASSERT_EQ(first.size(), 12);
    const QByteArray second("second job");

    EXPECT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), first, QStringLiteral("Kassabon instellingen")));
    EXPECT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), second, QStringLiteral("Kassabonregels")));

    const QStringList files = jobFiles(jobs());
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(readFile(QDir(jobs()).filePath(files[0])), first);
    EXPECT_EQ(readFile(QDir(jobs()).filePath(files[1])), second);
    // The document name is part of the file name, with the blank turned into an underscore.
    EXPECT_TRUE(files[0].contains(QLatin1String("Kassabon_instellingen")));
    for (const QString &file : files) { // a job holds customers' names: owner and group only
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(jobs()).filePath(file)).constData(), &st), 0);
        // The mask leaves out the file type bits. The mode must be exact whatever the umask: with
        // 022, a file merely created with 0660 would end up as 0640.
        EXPECT_EQ(st.st_mode & 07777, 0660u) << file.toStdString();
    }
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST_F(RawPrintTest, PrinterCommandCodesReachTheFolderAsTheirBytes)
{
    // Decimal codes become one byte each: 27, 112, 0, 50, 250 arrive as 1b 70 00 32 fa. The zero
    // must not end the job, and 250 must not turn into the two bytes of its UTF-8 form.
    ASSERT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), CodesNaarTekst(QStringLiteral("27,112,0,50,250")),
                         QStringLiteral("Lade openen")));
    const QStringList files = jobFiles(jobs());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(readFile(QDir(jobs()).filePath(files[0])), QByteArray("\x1b\x70\x00\x32\xfa", 5));
}

TEST_F(RawPrintTest, DocumentNameCannotLeaveTheJobFolder)
{
    EXPECT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), "x", QStringLiteral("../../etc/passwd")));
    const QStringList files = jobFiles(jobs());
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files[0].contains(QLatin1Char('/')));
    // A name that climbed one level with "../" would leave its file here, next to the jobs folder.
    EXPECT_EQ(jobFiles(dir.path()).size(), 0);
}

TEST_F(RawPrintTest, FailuresGiveTheErrorWithItsCodeAndShowNothing)
{
    // Replaces the mapping made in SetUp.
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
               QStringLiteral("folder:") + dir.filePath("missing"));
    const Result missingFolder = PrintRaw(QStringLiteral("Bonprinter"), "data", QStringLiteral("Kassabonregels"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_EQ(missingFolder.message,
              QStringLiteral("\rFout bij het initialiseren van de printer (Fout %1).").arg(ENOENT));

    // A missing device is an error; it isn't created as a new file that would swallow the job.
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Lade"),
               QStringLiteral("file:") + dir.filePath("no-such-device"));
    const Result missingDevice = PrintRaw(QStringLiteral("Lade"), "data", QStringLiteral("Lade"));
    EXPECT_FALSE(missingDevice);
    EXPECT_EQ(missingDevice.message, rawPrintErrorText(ENOENT));

    // Without a matching queue (or without a scheduler at all) CUPS refuses the job.
    for (const QString &name : {QStringLiteral("Standaard printer"), QStringLiteral("no-such-queue-xyz")}) {
        // These names have no entry under RawPrinters, which is why they reach CUPS.
        const Result cups = PrintRaw(name, "data", QStringLiteral("Kassabonregels"));
        EXPECT_FALSE(cups) << name.toStdString();
        EXPECT_TRUE(cups.message.startsWith(QStringLiteral("\rFout bij het initialiseren van de printer (Fout ")));
        // A failure must carry a real error number; 0 would read as success.
        EXPECT_FALSE(cups.message.contains(QLatin1String("(Fout 0)")));
    }
    // No printer chosen at all (a workstation new to the shop): where to choose one, not an error number.
    const Result none = PrintRaw(QString(), "data", QStringLiteral("Kassabonregels"));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message, noReceiptPrinterMessage());
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST_F(RawPrintTest, DeviceFileReceivesTheBytes)
{
    // An ordinary file plays the device. It has to exist before printing, as the file backend
    // doesn't create it.
    const QString device = dir.filePath(QStringLiteral("lp0"));
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"), QStringLiteral("file:") + device);
    const QByteArray data("\x1d\x56\x01\x00z", 5);
    EXPECT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), data, QStringLiteral("Snij papier")));
    EXPECT_EQ(readFile(device), data);
}

TEST_F(RawPrintTest, TcpPortReceivesTheBytes)
{
    QTcpServer server;
    // Without a port number the system picks a free one, which serverPort() then reports.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
               QStringLiteral("tcp:127.0.0.1:%1").arg(server.serverPort()));
    const QByteArray data("\x1b@\x00hello\xff", 9);
    // The job can finish before the server accepts it: the system completes the connection for a
    // listening socket and buffers these few bytes.
    ASSERT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), data, QStringLiteral("Kassabonregels")));

    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket *peer = server.nextPendingConnection();
    QByteArray received;
    // TCP keeps no message boundaries, so the bytes may come in pieces; reading stops at the full
    // size or after two seconds without data.
    while (received.size() < data.size() && peer->waitForReadyRead(2000))
        received += peer->readAll();
    received += peer->readAll();
    EXPECT_EQ(received, data);

    // Read before close(), after which serverPort() returns 0. With nobody listening there any
    // more, the connection is refused.
    const quint16 closedPort = server.serverPort();
    server.close();
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
               QStringLiteral("tcp:127.0.0.1:%1").arg(closedPort));
    EXPECT_EQ(PrintRaw(QStringLiteral("Bonprinter"), data, QStringLiteral("Kassabonregels")).message,
              rawPrintErrorText(ECONNREFUSED));
}

namespace
{

// A pseudo terminal stands in for the serial port: what is written to its device arrives here.
struct PseudoTerminal {
    // O_NOCTTY keeps the terminal from becoming the test program's controlling terminal.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    PseudoTerminal()
    {
        // The device side can't be opened until both calls have succeeded.
        if (master >= 0 && (::grantpt(master) != 0 || ::unlockpt(master) != 0)) {
            ::close(master);
            // Marks the terminal as unusable: the destructor then doesn't close it a second time,
            // and the test's ASSERT_GE stops on it.
            master = -1;
        }
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
    // ptsname returns a static buffer, so the name is copied at once.
    QString device() const { return QString::fromLocal8Bit(::ptsname(master)); }
    // Collects bytes until the expected number is there, two seconds pass without any, or reading
    // fails. A short result therefore means that bytes were lost.
    QByteArray read(qsizetype expected) const
    {
        QByteArray received;
        pollfd p{master, POLLIN, 0};
        while (received.size() < expected && ::poll(&p, 1, 2000) > 0) {
            char buffer[256];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, n);
        }
        return received;
    }
};

} // namespace

TEST_F(RawPrintTest, SerialPortReceivesTheBytesUntouched)
{
    PseudoTerminal port;
    ASSERT_GE(port.master, 0);
    // Bytes a terminal would act on (CR, LF, ^C, ^S, zero) must pass untouched.
    const QByteArray data("N\r\r\n\x03\x13\x00\"x\"\r\r\n", 13);
    // A bare device path is a complete mapping; speed and frame are optional.
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("com5"), QStringLiteral("serial:") + port.device());
    ASSERT_TRUE(PrintRaw(QStringLiteral("com5"), data, QStringLiteral("label.dat")));
    EXPECT_EQ(port.read(data.size()), data);
    // The port's settings go back when it closes, so only the bytes can be checked here.
    engine.set(QStringLiteral("RawPrinters"), QStringLiteral("com5"),
               QStringLiteral("serial:") + port.device() + QStringLiteral(",19200,8n2"));
    const Result r = PrintRaw(QStringLiteral("com5"), "P1", QStringLiteral("label.dat"));
    ASSERT_TRUE(r) << r.message.toStdString();
    // This mapping sets speed and frame, with the parity letter in lower case.
    EXPECT_EQ(port.read(2), "P1");
}

TEST_F(RawPrintTest, AMissingSerialDeviceOrABadMappingFailsTheJob)
{
    // A plain file is no serial port: the job must not vanish into it as if printed.
    QFile plain(dir.filePath(QStringLiteral("label.dat")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A missing device gives ENOENT. The others give EINVAL: a file that is no terminal, a speed
    // that is no number or is 0, an unknown parity X, a fourth field, and an empty device name.
    for (const auto &[mapping, code] :
         {std::pair{QStringLiteral("serial:") + dir.filePath(QStringLiteral("ttyUSB9")), ENOENT},
          std::pair{QStringLiteral("serial:") + plain.fileName(), EINVAL},
          std::pair{QStringLiteral("serial:/dev/null,fast"), EINVAL},
          std::pair{QStringLiteral("serial:/dev/null,0"), EINVAL},
          std::pair{QStringLiteral("serial:/dev/null,9600,8X1"), EINVAL},
          std::pair{QStringLiteral("serial:/dev/null,9600,8N1,RTS"), EINVAL},
          std::pair{QStringLiteral("serial:"), EINVAL}}) {
        engine.set(QStringLiteral("RawPrinters"), QStringLiteral("com5"), mapping);
        EXPECT_EQ(PrintRaw(QStringLiteral("com5"), "P1", QStringLiteral("label.dat")).message, rawPrintErrorText(code))
            << mapping.toStdString();
    }
}

TEST(ReceiptEncoding, AccentsAndEuroBecomeTheTablesBytes)
{
    struct Case {
        ReceiptCodePage page;
        QString text;
        QByteArray bytes;
    };
    // Byte d5 is the euro in code page 858 but the dotless i in 850, so pages without a euro get
    // "EUR". In "Łódź" the Ł has no counterpart and becomes "?", ó is a2, and ź falls back to a
    // plain z.
    const Case cases[] = {
        {ReceiptCodePage::Cp858, QStringLiteral("é ë € ü"), QByteArray("\x82 \x89 \xd5 \x81")},
        {ReceiptCodePage::Cp850, QStringLiteral("€5"), QByteArray("EUR5")},
        {ReceiptCodePage::Cp850, QStringLiteral("ı"), QByteArray("\xd5")},
        {ReceiptCodePage::Cp437, QStringLiteral("€ é ñ"), QByteArray("EUR \x82 \xa4")},
        {ReceiptCodePage::Cp437, QStringLiteral("Ø"), QByteArray("?")},
        {ReceiptCodePage::Cp858, QStringLiteral("Łódź"),
         QByteArray("?\xa2"
                    "dz")},
        {ReceiptCodePage::Cp858, QStringLiteral("plain ASCII 123"), QByteArray("plain ASCII 123")},
        // A character beyond the first plane is one unknown character, not two.
        {ReceiptCodePage::Cp858, QStringLiteral("fiets \U0001F6B2 é"), QByteArray("fiets ? \x82")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(encodeReceiptText(c.text, c.page), c.bytes) << c.text.toStdString();
}

TEST(ReceiptEncoding, ControlCharactersInDataNeverBecomeCommands)
{
    // The control characters are added as QChar, since a zero inside a literal is easily lost.
    // Escape, zero, 29 and 127 each become "?", while tab and newline become a blank.
    const QString name = QStringLiteral("Jan") + QChar(27) + QStringLiteral("p") + QChar(0) + QChar(29) +
                         QStringLiteral("V\tde\nVries") + QChar(127);
    const QByteArray bytes = encodeReceiptText(name, ReceiptCodePage::Cp858);
    EXPECT_EQ(bytes, QByteArray("Jan?p??V de Vries?"));
    // char may be signed, and bytes from 0x80 up would then compare as negative.
    for (char b : bytes)
        EXPECT_GE(static_cast<unsigned char>(b), 32);
}

TEST_F(RawPrintTest, CustomerNameWithEscapeReachesThePrinterAsPrintableText)
{
    const QByteArray reset("\x1b@", 2);
    const QString customer = QStringLiteral("Piet") + QChar(27) + QStringLiteral("@Jansen");
    // Commands are joined on as raw bytes after the data is encoded; passed through the encoder,
    // the final newline would become a blank.
    const QByteArray job = reset + encodeReceiptText(customer, ReceiptCodePage::Cp858) + "\n";
    ASSERT_TRUE(PrintRaw(QStringLiteral("Bonprinter"), job, QStringLiteral("Kassabonregels")));
    const QStringList files = jobFiles(jobs());
    ASSERT_EQ(files.size(), 1);
    const QByteArray sent = readFile(QDir(jobs()).filePath(files[0]));
    EXPECT_EQ(sent, QByteArray("\x1b@Piet?@Jansen\n"));
    EXPECT_EQ(sent.count('\x1b'), 1); // only the program's own reset command
}

TEST(ReceiptEncoding, CodePageIsConfigurable)
{
    EngineSettingsFixture engine;
    // Without a setting the code page is Cp858.
    EXPECT_EQ(configuredReceiptCodePage(), ReceiptCodePage::Cp858);
    engine.set(QStringLiteral("ReceiptPrinter"), QStringLiteral("CodePage"), QStringLiteral("cp437"));
    EXPECT_EQ(configuredReceiptCodePage(), ReceiptCodePage::Cp437);
    // Called without a page, the encoder uses the configured one: Cp437 has no euro, so "EUR"
    // comes out instead of d5.
    EXPECT_EQ(encodeReceiptText(QStringLiteral("€")), QByteArray("EUR"));
    // The command is ESC, t and the printer's table number, 0 for Cp437 and 19 (hex 13) for Cp858.
    // The length is given because of that zero.
    EXPECT_EQ(selectCodePageCommand(ReceiptCodePage::Cp437), QByteArray("\x1bt\x00", 3));
    EXPECT_EQ(selectCodePageCommand(ReceiptCodePage::Cp858), QByteArray("\x1bt\x13", 3));
    // The bare number is accepted as well as the form with "cp".
    EXPECT_EQ(receiptCodePageFromName(QStringLiteral("850")), ReceiptCodePage::Cp850);
}
