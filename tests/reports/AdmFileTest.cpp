/*
 * Checks the fixed-width text record that AdmFile makes from each posted invoice line, and the
 * file those records are joined into. Most tests book an invoice through the fixture, read it back
 * with InvoicePosting::select() and compare columns of the resulting text by position. The others
 * pass the lines to prepare() and look at the bytes of contents(), which must be the same records
 * in Windows-1252, each closed by CR LF. A record is 557 characters whatever its fields hold, so a
 * text that is too long is cut or blanked out to fit, while a number that is too long stops the
 * run. The last test lets PostingRun write the file and fail.
 */
#include "PostingFixture.h"

#include "platform/core/TextEncoding.h"
#include "reports/AdmFile.h"
#include "platform/sys/WholeFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <cerrno>

namespace
{

class AdmFileTest : public PostingFixture<SqliteEngine>
{
protected:
    // The file lines of the invoice lines taken, as text.
    QStringList lines(const AdmFile::Settings &settings = {})
    {
        // A line for which AdmFile::line() gives no value is left out, so an index in the result
        // matches VolgNr - 1 only while no such booking comes before it.
        QStringList result;
        for (const InvoicePosting::Line &l : InvoicePosting::select(db(), QDate(2026, 3, 31)))
            if (const std::optional<QString> line = AdmFile::line(l, settings))
                result << *line;
        return result;
    }
    // Positions first to last, counted from 1 as the layout gives them.
    static QString at(const QString &line, int first, int last) { return line.mid(first - 1, last - first + 1); }
};

// The positions are spelled out as literal numbers, so that a field that grows or moves by one
// character fails here, even if the total length still comes out at 557.
TEST_F(AdmFileTest, ABikeLineHasItsColumnsWhereTheBookkeepingReadsThem)
{
    invoice(9001);
    bike(9001, 1, 1499, QStringLiteral("Nieuw"));
    bike(9001, 2, -250.5, QStringLiteral("Inruil"));
    bike(9001, 3, 899, QStringLiteral("Nw"));
    pay(9001, 1000, "Pin");

    const QStringList file = lines();
    ASSERT_EQ(file.size(), 3);
    const QString &first = file[0];
    // The length is checked before the columns, because mid() past the end of a QString gives a
    // shorter or empty text and the column checks would then fail with little to go on.
    EXPECT_EQ(first.size(), 557);
    EXPECT_EQ(at(first, 1, 11), "9001       ");
    EXPECT_EQ(at(first, 12, 15), "1   ");
    EXPECT_EQ(at(first, 16, 23), "1001    ");
    EXPECT_EQ(at(first, 24, 27), "1   ");
    EXPECT_EQ(at(first, 28, 38), "GZ-ORANGE  ");
    EXPECT_EQ(at(first, 39, 42), "3   ");
    EXPECT_EQ(at(first, 43, 63).trimmed(), "Gazelle");
    EXPECT_EQ(at(first, 64, 89).trimmed(), "Orange C7");
    EXPECT_EQ(at(first, 179, 194).trimmed(), "28");
    // Amounts have a decimal point and two decimals and stand at the left of their column, filled
    // up with blanks: 1499 becomes seven characters and six blanks in a column of 13.
    EXPECT_EQ(at(first, 195, 207), "1499.00      ");
    EXPECT_EQ(at(first, 208, 220), "400.00       ");
    EXPECT_EQ(at(first, 221, 236).trimmed(), "FR12345");
    EXPECT_EQ(at(first, 315, 333).trimmed(), "K-17");
    EXPECT_EQ(at(first, 334, 339), "1     ");
    EXPECT_EQ(at(first, 340, 349), "0.00      ");
    EXPECT_EQ(at(first, 350, 361), "J     J  0  ");
    EXPECT_EQ(at(first, 362, 374), "01-03-2026   ");
    EXPECT_EQ(at(first, 375, 386), "8000        ");
    EXPECT_EQ(at(first, 389, 401), "0.00         ");
    EXPECT_EQ(at(first, 402, 412).trimmed(), "Piet");
    EXPECT_EQ(at(first, 413, 438).trimmed(), "Jansen");
    EXPECT_EQ(at(first, 465, 479), "12      9712AB ");
    EXPECT_EQ(at(first, 506, 518), "050  5551234 ");
    // Paid on the invoice's first line only.
    EXPECT_EQ(at(first, 519, 557), QStringLiteral("1000.00      Pin").leftJustified(39));
    // The second line of the same invoice has a written zero and no payment kind. Repeating the
    // 1000.00 here would count the payment once for each line.
    EXPECT_EQ(at(file[1], 519, 557), QStringLiteral("0.00").leftJustified(39));
    // The kind's first two letters as stored.
    EXPECT_EQ(at(first, 387, 388), "Ni");
    EXPECT_EQ(at(file[1], 387, 388), "In");
    EXPECT_EQ(at(file[2], 387, 388), "Nw");
    // A trade-in is negative, on its own account.
    EXPECT_EQ(at(file[1], 195, 207), "-250.50      ");
    // Both bikes are in the same group. The kind alone moves the trade-in from account 8000 to
    // 8020.
    EXPECT_EQ(at(file[1], 375, 386).trimmed(), "8020");
}

TEST_F(AdmFileTest, PartAndLabourLinesCarryTheirDescriptionCutAt152)
{
    invoice(9001);
    // 156 characters, with the letters placed across the limit: a cut at 152 keeps the 150 x's and
    // AB, so a cut one place off shows up as a different last letter.
    const QString longText = QString(150, QLatin1Char('x')) + QStringLiteral("ABCDEF");
    part(9001, 1, 1234.5, longText);
    labour(9001, 2, 45, QStringLiteral("Remmen afstellen"));
    typename PostingFixture<SqliteEngine>::Booking other;
    other.hoofdgroep = 0;
    booking(9001, 3, other); // main group 0: in the overview only
    other.hoofdgroep = 4;
    booking(9001, 4, other);

    const QStringList file = lines();
    // Four bookings give two records: main groups 0 and 4 are selected like the others but have no
    // line in the file.
    ASSERT_EQ(file.size(), 2);
    for (const QString &line : file)
        EXPECT_EQ(line.size(), 557);
    EXPECT_EQ(at(file[0], 24, 42), QStringLiteral("20").leftJustified(19));
    // On a bike's line, positions 43 to 194 are divided into columns such as make, model and wheel
    // size. On a part's or labour line the description runs through all 152 of them.
    EXPECT_EQ(at(file[0], 43, 194), longText.left(152));
    EXPECT_EQ(at(file[0], 195, 207), "1234.50      ");
    // The purchase price fills the first 13 positions. The rest, up to 333, must be blank because
    // a part has none of the bike's columns that lie there.
    EXPECT_EQ(at(file[0], 208, 333), QStringLiteral("50.00").leftJustified(126));
    EXPECT_EQ(at(file[0], 350, 361), "N  N  N  0  ");
    // Three columns in one comparison: the account in 375 to 386, the two letters of the kind in
    // 387 and 388, and the amount after them. A part has NW as its kind.
    EXPECT_EQ(at(file[0], 375, 401), "8100        NW0.00         ");
    EXPECT_EQ(at(file[1], 43, 194).trimmed(), "Remmen afstellen");
    EXPECT_EQ(at(file[1], 334, 339), "2     ");
    EXPECT_EQ(at(file[1], 375, 386).trimmed(), "8200");
}

TEST_F(AdmFileTest, TheCollectiveCustomerReplacesTheCustomersColumns)
{
    invoice(9001);
    part(9001, 1, 10);
    // value(0) gives an empty string when no line came back, so the checks below then fail instead
    // of reading past the end of the list.
    const QString line = lines({.path = {}, .klantNr = 17000, .klantNaam = QStringLiteral("Div.Fietsverkopen")}).value(0);
    EXPECT_EQ(at(line, 16, 23), "17000   ");
    EXPECT_EQ(at(line, 402, 412), QString(11, QLatin1Char(' ')));
    EXPECT_EQ(at(line, 413, 438).trimmed(), "Div.Fietsverkopen");
    // Everything after the name up to the paid amount at 519 is blank, so no address or telephone
    // number of the real customer goes along with the collective number.
    EXPECT_EQ(at(line, 439, 518), QString(80, QLatin1Char(' ')));
}

TEST_F(AdmFileTest, ANumberTheTableHoldsEmptyIsWrittenBlank)
{
    invoice(9001);
    bike(9001, 1, 1499, QStringLiteral("Nieuw"));
    bike(9001, 2, -250, QStringLiteral("Inruil"));
    part(9001, 3, 10);
    // As a trade-in's line is saved: no wheel size, no specimen; a booking row without group or VAT.
    exec("UPDATE \"RGL2WIEL\" SET \"Wielmaat\" = NULL, \"SpecificatieNr\" = NULL WHERE \"VolgNr\" = 2");
    exec("UPDATE \"FACTRGL\" SET \"Groep\" = NULL, \"BTW\" = NULL, \"Klant\" = NULL WHERE \"VolgNr\" = 3");
    const QStringList file = lines();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(at(file[0], 179, 194).trimmed(), "28");
    EXPECT_EQ(at(file[1], 179, 194), QString(16, QLatin1Char(' ')));
    EXPECT_EQ(at(file[1], 39, 42), QString(4, QLatin1Char(' ')));
    EXPECT_EQ(at(file[1], 195, 207), "-250.00      ");
    // Customer, group and the bike's own columns lie next to each other in 16 to 42, so one check
    // covers both the emptied numbers and the columns a part never fills.
    EXPECT_EQ(at(file[2], 16, 42), QString(27, QLatin1Char(' ')));
    EXPECT_EQ(at(file[2], 334, 339), QString(6, QLatin1Char(' ')));
    // An empty number still takes the full width of its column. Were it left out, all later
    // columns would shift to the left.
    EXPECT_EQ(file[2].size(), 557);
}

TEST_F(AdmFileTest, ANumberThatDoesNotFitStopsInsteadOfBeingCut)
{
    invoice(9001);
    part(9001, 1, 10);
    // Nine digits do not fit the customer column, which is 16 to 23 and so eight wide. A cut
    // number would be a valid number of another customer.
    EXPECT_THROW(lines({.path = {}, .klantNr = 123456789, .klantNaam = {}}), PostingFailure);
    // Written out as 12345678.50 the discount has eleven characters, and its column, 340 to 349,
    // holds ten.
    exec("UPDATE \"FACTRGL\" SET \"Korting\" = 12345678.5");
    try {
        lines();
        FAIL() << "a discount of ten characters must not be cut";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().contains("Korting 12345678.50 van factuur 9001")) << e.message().toStdString();
    }
}

TEST_F(AdmFileTest, ALongRunIsTheFileOfItsLinesInTheirOrder)
{
    // Enough lines for the file to be filled in parts. Main group 4 has no line in the file, and of
    // two lines that do not fit the first in the file stops the run.
    QVector<InvoicePosting::Line> taken;
    for (int i = 0; i < 30'000; ++i) {
        InvoicePosting::Line l;
        // Three lines to an invoice: i = 0, 1 and 2 give 10000/1, 10000/2 and 10000/3, and i = 3
        // starts invoice 10001.
        l.verkoopNr = 10'000 + i / 3;
        l.volgNr = i % 3 + 1;
        l.klant = 1001;
        l.hoofdgroep = i % 7 == 0 ? 4 : 2;
        l.groep = 2;
        l.btw = 1;
        l.prijs = Money::fromCents(i);
        l.datum = QDate(2026, 1, 1).addDays(i / 500);
        l.account = QStringLiteral("8000");
        // The ë is one byte in Windows-1252 but two in UTF-8, so the size check below also fails
        // on a wrong encoding.
        l.omschrijving = QStringLiteral("regel %1 ë").arg(i);
        taken << l;
    }
    AdmFile file({.path = dataFolder() + QStringLiteral("/REGEL.ASC"), .klantNr = {}, .klantNaam = {}});
    file.prepare(taken);
    QByteArray expected;
    for (const InvoicePosting::Line &l : taken)
        if (const std::optional<QString> line = AdmFile::line(l, {}))
            expected += TextEncoding::toWindows1252(*line) + "\r\n";
    // Multiples of 7 below 30,000, with 0 among them, number 4285 + 1, which leaves 25,714 records
    // of 559 bytes.
    EXPECT_EQ(expected.size(), (30'000 - 30'000 / 7 - 1) * (557 + 2));
    EXPECT_TRUE(file.contents() == expected);

    // Neither index is a multiple of 7, so both lines do reach the file. They lie far apart, so
    // that a later part of the file can run into its failure before an earlier one does.
    for (const int wide : {29'002, 20'002})
        taken[wide].korting = Money::fromDouble(12345678.5);
    try {
        file.prepare(taken);
        FAIL() << "a discount of ten characters must not be cut";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().contains("van factuur 16667 regel 2")) << e.message().toStdString();
    }
}

TEST_F(AdmFileTest, TheFileIsWindows1252WithCrLf)
{
    exec("UPDATE \"KLANT\" SET \"Naam\" = 'Hélène' WHERE \"Nummer\" = 1001");
    invoice(9001);
    part(9001, 1, 10, QStringLiteral("1xBel € 5"));
    AdmFile file({.path = dataFolder() + QStringLiteral("/REGEL.ASC"), .klantNr = {}, .klantNaam = {}});
    file.prepare(InvoicePosting::select(db(), QDate(2026, 3, 31)));
    const QByteArray bytes = file.contents();
    EXPECT_EQ(bytes.size(), 557 + 2);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The euro sign is the byte 0x80 in Windows-1252 and has no place in Latin-1, so this tells
    // the two encodings apart.
    EXPECT_TRUE(bytes.contains("1xBel \x80 5"));
    EXPECT_TRUE(bytes.contains("H\xe9l\xe8ne"));
}

// A description or a customer's field holding a line break or a tab (a catalogue import keeps
// them as they come) must not break the record: each control character becomes a space, in the
// file's bytes as in the text.
TEST_F(AdmFileTest, ControlCharactersInATextBecomeSpaces)
{
    exec("UPDATE \"KLANT\" SET \"Straat\" = ? WHERE \"Nummer\" = 1001", {QStringLiteral("Dorps\nstraat")});
    invoice(9001);
    part(9001, 1, 10, QStringLiteral("Band\r\n28 inch\tzwart"));
    AdmFile file({.path = dataFolder() + QStringLiteral("/REGEL.ASC"), .klantNr = {}, .klantNaam = {}});
    file.prepare(InvoicePosting::select(db(), QDate(2026, 3, 31)));
    const QByteArray bytes = file.contents();
    ASSERT_EQ(bytes.size(), 557 + 2);
    EXPECT_EQ(bytes.indexOf('\r'), 557);
    EXPECT_EQ(bytes.indexOf('\n'), 558);
    EXPECT_FALSE(bytes.contains('\t'));
    // Byte offsets count from 0, so 42 is position 43 of the layout. CR and LF become one blank
    // each, hence the two blanks after Band, and the text keeps its length.
    EXPECT_EQ(bytes.mid(42, 20), "Band  28 inch zwart ");
    EXPECT_EQ(bytes.mid(438, 13), "Dorps straat ");
    const QStringList text = lines();
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0], QString::fromLatin1(bytes.left(557)));
}

TEST_F(AdmFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString path = dataFolder() + QStringLiteral("/REGEL.ASC");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eerder ingelezen\r\n");
    }
    invoice(9001);
    part(9001, 1, 121);
    part(9001, 2, 25);
    AdmFile file({.path = path, .klantNr = {}, .klantNaam = {}});
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), QDate(2026, 3, 31));
    file.prepare(lines);
    // Two records make 1118 bytes. The content has to be larger than the limit of 600 below, or
    // the write would succeed.
    ASSERT_GT(file.contents().size(), 1000);
    try {
        // The limit lives only inside the try block, so it is gone before the old file is read
        // back.
        const FileSizeLimit limit(600);
        PostingRun{}.commit(db(), lines, QDate(2026, 3, 31), file);
        ADD_FAILURE() << "a short write went through";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().startsWith("Het ADM-bestand")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(WholeFile::systemReason(EFBIG))) << e.message().toStdString();
    }
    // The lines are still selected, so they have not been marked as posted and a next run can take
    // them.
    EXPECT_EQ(InvoicePosting::select(db(), QDate(2026, 3, 31)).size(), 2);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "eerder ingelezen\r\n");
    // The pattern also matches names that begin with REGEL.ASC, so a half-written copy left beside
    // the old file would be found.
    EXPECT_EQ(QDir(dataFolder()).entryList({"REGEL.ASC*"}, QDir::Files), QStringList{"REGEL.ASC"});
}

} // namespace
