/*
 * Checks the bytes a workshop ticket sends to the receipt printer, and how its settings are read
 * from the ini file. The fixture points the printer at a temporary folder, so print() builds a
 * ticket from a Document and Settings, prints it and returns the raw jobs found there. One copy
 * arrives as four jobs in a fixed order, with the ticket text third. One print test compares that
 * whole text; another changes the same sample note or settings per case and looks for fragments.
 */
#include "workshop/RepairTicket.h"

#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "stock/RawJobFolder.h"
#include "support/ShellFixture.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

using RepairTicket::Document;
using RepairTicket::Kind;
using RepairTicket::Settings;

namespace
{

// Some commands hold a zero, such as 27, 33, 0, where a QByteArray made from a plain string
// literal would end, so the bytes are appended one by one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

const QByteArray LF_CR("\n\r");
const QByteArray LF_LF_CR("\n\n\r");

// The btw argument is a code, not a percentage: 1 takes the rate btw1, 2 takes btw2 and 0 means no
// VAT. The price already includes VAT.
RepairTicket::Line line(int volgNr, const char *omschrijving, double prys, int btw)
{
    return {volgNr, QString::fromUtf8(omschrijving), Money::fromDouble(prys), btw};
}

// A repair note of two labour lines (one at the low rate) and two part lines (one without VAT):
// 121,00 at the high rate, 12,50 at the low rate, 134,00 in all.
Document repairNote()
{
    Document d;
    d.kind = Kind::Nota;
    d.orderNummer = 815;
    d.factuurNummer = 4711;
    d.reparatieNummer = QStringLiteral("R12");
    d.reparatieDatum = QDate(2026, 12, 17);
    d.monteur = QStringLiteral("Henk");
    d.klant = {1234567, QStringLiteral("Piet"), QStringLiteral("Jansen"), QStringLiteral("Dorpsstraat"),
               QStringLiteral("12"), QStringLiteral("9712AB"), QStringLiteral("Groningen"), QStringLiteral("050"),
               QStringLiteral("1234567")};
    d.frameNr = QStringLiteral("GZ123456");
    d.merk = QStringLiteral("Gazelle");
    d.type = QStringLiteral("Orange");
    // Out of key order on purpose: the ticket prints them by VolgNr.
    d.arbeid = {line(2, "Band plakken", 12.50, 2), line(1, "Kleine beurt", 45.00, 1)};
    d.materiaal = {line(3, "Buitenband 28 inch", 76.00, 1), line(4, "Ventieldopje", 0.50, 0)};
    d.extraTekst = QStringLiteral("Bedankt voor uw bezoek");
    return d;
}

Settings ticketSettings()
{
    Settings s;
    // Empty header lines are skipped in print: the second line is followed directly by the sixth,
    // with no blank lines between them.
    s.kop = {QStringLiteral("Fietsen Jansen"), QStringLiteral("Dorpsstraat 1"), QString(), QString(), QString(),
             QStringLiteral("Tel. 050-1234567")};
    s.voet = {QStringLiteral("Tot ziens"), QString(), QString(), QString(), QString(), QStringLiteral("www.jansen.nl")};
    s.aantalNotas = 1;
    s.btw1 = 21;
    s.btw2 = 9;
    return s;
}

const QDateTime PrintedAt(QDate(2026, 12, 16), QTime(14, 5));

class RepairTicketTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        receiptPrinterToFolder(settingsDir.path(), jobs());
    }
    QString jobs() const { return jobsDir.path() + QStringLiteral("/jobs"); }
    QList<QByteArray> print(const Document &document, const Settings &settings)
    {
        // An EXPECT, because GoogleTest's ASSERT macros do not compile in a function that returns
        // a value. Callers therefore check the number of jobs before they index.
        EXPECT_TRUE(RepairTicket::build(document, settings, PrintedAt).print());
        return takeRawJobs(jobs());
    }
    QTemporaryDir settingsDir, jobsDir;
};

} // namespace

TEST_F(RepairTicketTest, ARepairNotePrintsEveryLineInItsPlace)
{
    const QList<QByteArray> sent = print(repairNote(), ticketSettings());
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], bytes({27, 61, 1}));
    EXPECT_EQ(sent[1], bytes({27, 64}));
    EXPECT_EQ(sent[3], QByteArray(7, '\n') + bytes({29, 86, 1, 27, 64}));

    // The ticket is 40 characters wide. The rule sits under the last eight columns; an amount
    // takes the last nine, which leaves 31 for the description.
    const QByteArray underscores = QByteArray(32, ' ') + QByteArray(8, '_');
    QByteArray expected;
    expected += "Fietsen Jansen" + LF_CR + "Dorpsstraat 1" + LF_CR + "Tel. 050-1234567" + LF_LF_CR + LF_CR;
    expected += "Bonnummer : " + bytes({27, 33, 20}) + "4711" + bytes({27, 33, 0}) + LF_LF_CR;
    expected += "        R E P A R A T I E   N O T A" + LF_CR + LF_CR;
    expected += "Rep. nr. : R12" + LF_CR;
    expected += "Monteur  : Henk" + LF_CR;
    expected += "Klaar    : 17-12-2026" + LF_LF_CR;
    expected += "Nummer   : 1234567" + LF_CR;
    expected += "Naam     : Piet Jansen" + LF_CR;
    expected += "Adres    : Dorpsstraat 12" + LF_CR;
    expected += "Plaats   : 9712 AB Groningen" + LF_CR;
    expected += "Telefoon : 050 1234567" + LF_LF_CR;
    expected += "Framenr  : GZ123456" + LF_CR;
    expected += "Merk/Type: Gazelle Orange" + LF_CR;
    expected += LF_CR + bytes({27, 45, '2'}) + "Werkzaamheden" + bytes({27, 45, '0'}) + LF_CR;
    // With arbeidsloon off, labour lines are padded to the full width without an amount: 12
    // characters plus 28 spaces. Their total is printed all the same.
    expected += "Kleine beurt" + QByteArray(28, ' ') + LF_CR;
    expected += "Band plakken" + QByteArray(28, ' ') + LF_CR;
    expected += underscores + LF_CR;
    expected += "Totaal arbeidsloon                 57,50" + LF_CR;
    expected += LF_CR + bytes({27, 45, '2'}) + "Materiaal" + bytes({27, 45, '0'}) + LF_CR;
    expected += "Buitenband 28 inch                 76,00" + LF_CR;
    expected += "Ventieldopje                        0,50" + LF_CR;
    expected += underscores + LF_CR;
    expected += "Totaal materiaal                   76,50" + LF_CR;
    expected += underscores + LF_CR;
    expected += "TE BETALEN                Euro " + bytes({27, 71, 1}) + "   134,00" + bytes({27, 71, 0}) + LF_CR;
    expected += QByteArray(32, ' ') + QByteArray(8, '=') + LF_LF_CR;
    // VAT is taken out of the prices: 45,00 + 76,00 = 121,00, and 121,00 / 1,21 = 100,00, leaving
    // 21,00. At the low rate 12,50 / 1,09 is 11,47 rounded, leaving 1,03. With the 0,50 without
    // VAT this adds up to 134,00 again.
    expected += "BTW 21,00 % over:    100,00  =   21,00" + LF_CR;
    expected += "BTW  9,00 % over:     11,47  =    1,03" + LF_LF_CR;
    expected += "Bedankt voor uw bezoek" + LF_LF_CR;
    // The 13 is the length of the text that follows: {A, the letter F and the invoice number
    // padded with zeros to ten digits. If that text changes length, this byte must change too.
    expected += bytes({29, 72, 2, 29, 104, 50, 29, 107, 73, 13}) + "{AF0000004711" + LF_CR;
    expected += QByteArray(12, ' ') + "16-12-2026 14:05" + LF_CR;
    expected += "Tot ziens" + LF_CR + "www.jansen.nl" + LF_CR;
    EXPECT_EQ(sent[2], expected);
}

TEST_F(RepairTicketTest, TheTicketFollowsItsSettingsAndValues)
{
    const QByteArray opdrachtbonBarcode = bytes({29, 107, 73, 13}) + "{AO0000000815";
    // A fragment that begins and ends with LF_CR pins down a whole line, so its padding and
    // cut-off are checked as well.
    const struct Case {
        const char *what;
        std::function<void(Document &, Settings &)> change;
        // Raw jobs in total, four for each copy: 8 means two copies, 0 means that nothing was
        // sent.
        int documents;
        QList<QByteArray> shows; // on the ticket ("Kassabonregels") of each copy
        QList<QByteArray> lacks = {};
    } cases[] = {
        {"labour lines show their amounts with ARBEIDSLOON JA", [](Document &, Settings &s) { s.arbeidsloon = true; },
         4, {LF_CR + "Kleine beurt                       45,00" + LF_CR, "Totaal arbeidsloon                 57,50"}},
        {"LOGOOPBON JA starts with the stored logo", [](Document &, Settings &s) { s.logoOpBon = true; }, 4,
         {bytes({28, 112, 1, 0}) + "Fietsen Jansen"}},
        {"no labour lines: no labour block",
         [](Document &d, Settings &) { d.arbeid.clear(); }, 4,
         {"TE BETALEN                Euro " + bytes({27, 71, 1}) + "    76,50", "BTW 21,00 % over:     62,81  =   13,19"},
         {"Werkzaamheden", "Totaal arbeidsloon"}},
        {"no part lines: no material block", [](Document &d, Settings &) { d.materiaal.clear(); }, 4,
         {"Werkzaamheden"}, {"Materiaal"}},
        {"an order ticket prints the order number", [](Document &d, Settings &s) {
             // Two copies are set, yet four jobs are expected: aantalNotas applies to a repair
             // note, while an order ticket prints once.
             d.kind = Kind::Opdrachtbon;
             s.aantalNotas = 2;
         },
         4, {"          O P D R A C H T B O N" + LF_CR, bytes({27, 33, 20}) + "815" + bytes({27, 33, 0}), opdrachtbonBarcode},
         {"4711"}},
        {"the plate shows when there is one", [](Document &d, Settings &) { d.kenteken = QStringLiteral("12-ABC-3"); },
         4, {"Framenr  : GZ123456" + LF_CR + "Kenteken : 12-ABC-3" + LF_CR + "Merk/Type"}},
        {"an amount fills its nine columns, a wider one prints whole", [](Document &d, Settings &) {
             // The description gives way to the amount. 12.345,67 takes nine columns, so the first
             // text is cut to 31 characters; 123.456,78 takes ten, which leaves 30 for Cargobike
             // and its padding. The minus sign takes a column too. The total is 12.345,67 +
             // 123.456,78 - 1.234,50 = 134.567,95.
             d.materiaal = {line(1, "Elektrische fiets met middenmotor en accu", 12345.67, 1),
                            line(2, "Cargobike", 123456.78, 1), line(3, "Retour accu", -1234.5, 1)};
         },
         4,
         {LF_CR + "Elektrische fiets met middenmot12.345,67" + LF_CR,
          LF_CR + "Cargobike                     123.456,78" + LF_CR,
          LF_CR + "Retour accu" + QByteArray(20, ' ') + "-1.234,50" + LF_CR,
          "Totaal materiaal              134.567,95" + LF_CR}},
        {"printer commands in a text print as '?'", [](Document &d, Settings &) {
             // The escapes are bytes 27 and 29, which must come out as question marks. A C++ hex
             // escape takes in as many hex digits as follow, so the character after it must not be
             // one.
             d.arbeid = {line(1, "Remmen\x1b@ \x1dV1 stellen", 20, 1)};
             d.klant.naam = QStringLiteral("Jansen\x1bp");
         },
         4, {"Remmen?@ ?V1 stellen", "Naam     : Piet Jansen?p"}, {bytes({27, 64}) + " ", bytes({29, 86})}},
        {"AANTALNOTAS 2 prints a repair note twice", [](Document &, Settings &s) { s.aantalNotas = 2; }, 8, {}},
        {"AANTALNOTAS 0 prints it once", [](Document &, Settings &s) { s.aantalNotas = 0; }, 4, {}},
        {"AANTALNOTAS that is no number prints it once", [](Document &, Settings &s) { s.aantalNotas.reset(); }, 4,
         {}},
        {"Geen bon prints nothing", [](Document &d, Settings &) { d.kind = Kind::GeenBon; }, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Document document = repairNote();
        Settings settings = ticketSettings();
        c.change(document, settings);
        const QList<QByteArray> sent = print(document, settings);
        ASSERT_EQ(sent.size(), c.documents);
        // Index 2 is the ticket of the first copy, and each further copy lies four jobs on. With
        // no jobs the loop does not run.
        for (int ticket = 2; ticket < sent.size(); ticket += 4) {
            EXPECT_EQ(sent[ticket - 2], bytes({27, 61, 1}));
            for (const QByteArray &shown : c.shows)
                EXPECT_TRUE(sent[ticket].contains(shown)) << shown.toStdString() << "\n--- in ---\n"
                                                          << sent[ticket].toStdString();
            for (const QByteArray &lacking : c.lacks)
                EXPECT_FALSE(sent[ticket].contains(lacking)) << lacking.toStdString();
        }
    }
}

TEST_F(RepairTicketTest, SettingsComeFromTheWorkshopAndVatSections)
{
    writeIni("WERKPLAATS", "KOP1", "Fietsen Jansen");
    writeIni("WERKPLAATS", "VOET6", "Tot ziens");
    writeIni("WERKPLAATS", "AANTALNOTAS", "3");
    writeIni("WERKPLAATS", "ARBEIDSLOON", "JA");
    writeIni("FINANCIEEL", "BTW1", "21");
    writeIni("FINANCIEEL", "BTW2", "9,5");
    Settings settings;
    ASSERT_TRUE(RepairTicket::readSettings(settings));
    // Of the header keys just KOP1 was written; the list still has six entries, so positions keep
    // matching the key numbers.
    EXPECT_EQ(settings.kop, QStringList({"Fietsen Jansen", "", "", "", "", ""}));
    EXPECT_EQ(settings.voet.value(5), "Tot ziens");
    EXPECT_EQ(settings.aantalNotas, 3);
    EXPECT_TRUE(settings.arbeidsloon);
    EXPECT_FALSE(settings.logoOpBon);
    EXPECT_DOUBLE_EQ(settings.btw2, 9.5);
    EXPECT_EQ(RepairTicket::copies(Kind::Nota, settings), 3);
    EXPECT_EQ(RepairTicket::copies(Kind::Prijsopgave, settings), 1);

    // A rate that is no number stops the ticket before anything is taken or printed.
    writeIni("FINANCIEEL", "BTW2", "laag");
    // The object still holds the values of the first read. A failed read must not leave it half
    // changed, which the count of 3 shows.
    const Result refused = RepairTicket::readSettings(settings);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "De instelling BTW2 in rovena.ini is geen getal.");
    EXPECT_EQ(settings.aantalNotas, 3); // left as it was
}

// AANTALNOTAS is one digit on the parameters form; a larger count written by hand would print that
// many tickets of every note, so the ticket stops before anything is taken or printed.
TEST_F(RepairTicketTest, TheTicketCountMustBeFromZeroToNine)
{
    writeIni("FINANCIEEL", "BTW1", "21");
    writeIni("FINANCIEEL", "BTW2", "9");
    struct Case {
        const char *aantalNotas;
        bool reads;
    };
    // A dash and an empty value are accepted, but a whole number outside the range is refused. The
    // twenty nines do not fit in a 64-bit integer, and must still be refused rather than taken for
    // no number.
    for (const Case &c :
         {Case{"0", true}, Case{"9", true}, Case{"-", true}, Case{"", true}, Case{"10", false},
          Case{" 3000000 ", false}, Case{"99999999999999999999", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.aantalNotas);
        writeIni("WERKPLAATS", "AANTALNOTAS", c.aantalNotas);
        Settings settings;
        const Result read = RepairTicket::readSettings(settings);
        EXPECT_EQ(read.ok, c.reads);
        if (!c.reads) {
            EXPECT_EQ(read.message,
                      QStringLiteral("Het aantal bonnen AANTALNOTAS in [WERKPLAATS] van de instellingen "
                                     "is \"%1\"; het moet een geheel getal van 0 tot en met 9 zijn; "
                                     "de bon wordt niet afgedrukt.")
                          .arg(QString::fromLatin1(c.aantalNotas).trimmed()));
        }
    }
}
