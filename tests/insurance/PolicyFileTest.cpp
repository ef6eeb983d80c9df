/*
 * Fixes the layout of the policy record that goes to the insurer: 264 characters in fields of a
 * set width, stored as one Windows-1252 byte each and closed by a line end. policy() gives a valid
 * sample; most tests change one value in a copy and look at the record, the line or the refusal
 * that follows. The last test appends lines to a real file and checks its order, its permissions
 * and that a failed write leaves it unchanged.
 */
#include "insurance/PolicyFile.h"

#include "platform/core/TextEncoding.h"
#include "platform/sys/WholeFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace
{

// The expected record in the first test is written out from these values, so a change here has to
// be made there too.
PolicyValues policy()
{
    PolicyValues p;
    p.customer = {{"Naam", "Jansen"},  {"Straat", "Dorpsstraat"}, {"Hsnr", "12"},         {"Pc", "9712AB"},
                  {"Plaats", "Haren"}, {"Kengetal", "050"},       {"Telefoon", "5551234"}};
    p.bike = {{"ArtikelSoort", "Nieuw"},
              {"SlotMerk", "AXA"},
              {"SlotType", "SL7"},
              {"SleutelNr", "K77"},
              {"TagId", ""}};
    p.polisnummer = "9100";
    p.banknummer = "123456789";
    p.ingangsdatum = QDate(2024, 1, 31);
    p.relatienummer = "20417";
    p.dekkingsCode = "10";
    p.tariefCode = "DF01";
    p.verzekerdBedrag = 899;
    p.premie = 32;
    p.merk = "Gazelle";
    p.type = "Orange";
    p.framenummer = "GZ123";
    return p;
}

// The field at a position counted from 1.
QString field(const QString &record, int position, int width)
{
    return record.mid(position - 1, width);
}

} // namespace

// Shows the whole record at once. Numbers are filled with zeros on the left, so 9100 becomes
// 000009100 and 899 becomes 00899, and texts with blanks on the right. The area code and telephone
// number are joined to 0505551234, AXA with SL7 gives lock code 1013, and an empty tag gives a 0
// followed by 30 blanks.
TEST(PolicyFileTest, TheRecordHasItsThirtyFieldsInPlace)
{
    const QString r = PolicyFile::record(policy());
    ASSERT_EQ(r.size(), 264);
    EXPECT_EQ(r, QStringLiteral("000009100 ") + "Jansen                   " + "Dorpsstraat         " +
                     "12    " + "9712" + "AB" + "Haren                    " + "123456789" + "2" + "31012024" +
                     "DF01 " + "1" + "00010" + "31012024" + "1" + "20417" + "00899" + "00032" + "4" +
                     "Gazelle             " + "Orange              " + "GZ123               " + "1013" +
                     "K77       " + "00" + "0505551234" + " " + "0" + QString(30, QLatin1Char(' ')));
}

TEST(PolicyFileTest, EachFieldIsFilledAndCutAsItsKindSays)
{
    struct Case {
        const char *what;
        std::function<void(PolicyValues &)> change;
        // The position counts from 1, as field() expects.
        int position, width;
        QString expected;
    };
    // Amounts are rounded to cents and then lose their decimals: 1499.50 gives 01499, but 1499.999
    // first becomes 1500.00 and gives 01500. Texts and the telephone number lose their end, so 050
    // with 12345678 becomes 0501234567, while the relation number keeps its last five characters.
    const QList<Case> cases{
        {"short policy number", [](PolicyValues &p) { p.polisnummer = "12345"; }, 1, 9, "000012345"},
        {"name of 30", [](PolicyValues &p) { p.customer["Naam"] = QString("A").repeated(25) + "BCDEF"; }, 11,
         25, QString("A").repeated(25)},
        {"name of 3", [](PolicyValues &p) { p.customer["Naam"] = "Bos"; }, 11, 25, "Bos" + QString(22, ' ')},
        {"postcode with a blank", [](PolicyValues &p) { p.customer["Pc"] = "1234 AB"; }, 62, 6, "1234 A"},
        {"amount's decimals dropped", [](PolicyValues &p) { p.verzekerdBedrag = 1499.50; }, 136, 5, "01499"},
        {"amount rounded to cents first", [](PolicyValues &p) { p.verzekerdBedrag = 1499.999; }, 136, 5,
         "01500"},
        {"premium", [](PolicyValues &p) { p.premie = 99.999; }, 141, 5, "00100"},
        {"AXA SL9", [](PolicyValues &p) { p.bike["SlotType"] = "SL9"; }, 207, 4, "1012"},
        {"AXA 582", [](PolicyValues &p) { p.bike["SlotType"] = "582"; }, 207, 4, "1011"},
        {"Axa is another lock",
         [](PolicyValues &p) {
             // The brand is compared with its case: SL9 gives 1012 under "AXA", but under "Axa"
             // the lock gets 9999.
             p.bike["SlotMerk"] = "Axa";
             p.bike["SlotType"] = "SL9";
         },
         207, 4, "9999"},
        {"telephone cut after ten", [](PolicyValues &p) { p.customer["Telefoon"] = "12345678"; }, 223, 10,
         "0501234567"},
        {"used", [](PolicyValues &p) { p.bike["ArtikelSoort"] = "Gb"; }, 130, 1, "2"},
        {"trade-in counts as new", [](PolicyValues &p) { p.bike["ArtikelSoort"] = "Inruil"; }, 130, 1, "1"},
        {"a tag", [](PolicyValues &p) { p.bike["TagId"] = "TAG-0042"; }, 234, 31,
         "1TAG-0042" + QString(22, ' ')},
        {"relation number keeps its end", [](PolicyValues &p) { p.relatienummer = "D-20417"; }, 131, 5,
         "20417"},
        {"a line break in a text", [](PolicyValues &p) { p.customer["Straat"] = "Dorps\nstraat"; }, 36, 12,
         "Dorps straat"},
    };
    for (const Case &c : cases) {
        PolicyValues p = policy();
        c.change(p);
        const QString r = PolicyFile::record(p);
        // The length must hold for each change, because one field that grows or shrinks would
        // shift those after it.
        EXPECT_EQ(r.size(), 264) << c.what;
        EXPECT_EQ(field(r, c.position, c.width), c.expected) << c.what;
    }
}

TEST(PolicyFileTest, EveryCharacterIsOneWindows1252Byte)
{
    PolicyValues p = policy();
    // The bicycle takes two UTF-16 units in a QString but must become a single "?", or the fields
    // behind it would shift. The é exists in Windows-1252 as E9; the Ω does not and becomes "?"
    // too.
    p.customer["Plaats"] = QStringLiteral("Zwolle é \U0001F6B2 Ω");
    const QByteArray line = PolicyFile::line(p);
    // The 264 characters and the two of the line end.
    ASSERT_EQ(line.size(), 266);
    EXPECT_TRUE(line.endsWith("\r\n"));
    // mid counts from 0, so 67 is position 68, where the town starts.
    EXPECT_EQ(line.mid(67, 12), QByteArray("Zwolle \xE9 ? ?"));
}

// A text may lose its end, but a shortened number would be another number, so the policy is
// refused and the message names the field.
TEST(PolicyFileTest, NumbersThatWouldBeCutAreRefusedByName)
{
    struct Case {
        std::function<void(PolicyValues &)> change;
        const char *named; // empty: accepted
    };
    // Nine digits is the most for a policy or bank number. 99999.99 still fits, as its decimals
    // are dropped, but 99999.995 rounds to 100000.00, which needs six digits in a field of five.
    const QList<Case> cases{
        {[](PolicyValues &) {}, ""},
        {[](PolicyValues &p) { p.polisnummer = "1234567890"; }, "polisnummer"},
        {[](PolicyValues &p) { p.polisnummer = "12A"; }, "polisnummer"},
        {[](PolicyValues &p) { p.banknummer = "1234567890"; }, "bankrekeningnummer"},
        {[](PolicyValues &p) { p.banknummer = "1234567"; }, ""},
        {[](PolicyValues &p) { p.verzekerdBedrag = 99999.99; }, ""},
        {[](PolicyValues &p) { p.verzekerdBedrag = 99999.995; }, "verzekerd bedrag"},
        {[](PolicyValues &p) { p.premie = -1; }, "premie"},
    };
    for (const Case &c : cases) {
        PolicyValues p = policy();
        c.change(p);
        const QString refusal = PolicyFile::refusal(p);
        if (*c.named == 0)
            EXPECT_EQ(refusal, "") << p.polisnummer.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.named))) << refusal.toStdString();
    }
}

TEST(PolicyFileTest, PoliciesAreAppendedInOrderToAPrivateFileAndAFailedWriteKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("POLIS.TXT");
    PolicyValues first = policy(), second = policy();
    second.polisnummer = "9101";
    // The file does not exist yet, so the first append has to create it.
    ASSERT_TRUE(PolicyFile::append(path, PolicyFile::line(first)).ok);
    ASSERT_TRUE(PolicyFile::append(path, PolicyFile::line(second)).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray both = file.readAll();
    file.close();
    EXPECT_EQ(both, PolicyFile::line(first) + PolicyFile::line(second));
    struct stat info {
    };
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    // Owner and group may read and write, others have no access.
    EXPECT_EQ(info.st_mode & 0777, 0660u);

    // The disk takes no more than the old file: the new copy cannot be written, the old file stays.
    const Result failed = [&] {
        // The limit leaves room for the old 532 bytes and 10 more, but a new line needs 266. It is
        // in force only inside the lambda, so the checks below run without it.
        const FileSizeLimit limit(rlim_t(both.size() + 10));
        return PolicyFile::append(path, PolicyFile::line(first));
    }();
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.contains("POLIS.TXT")) << failed.message.toStdString();
    // EFBIG is the error for a file that outgrows its limit; the message must give that reason and
    // say that the old file was kept.
    EXPECT_TRUE(failed.message.contains(WholeFile::systemReason(EFBIG) + "; het bestand is gebleven zoals het was"))
        << failed.message.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), both);
    // No half-written copy may be left next to the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"POLIS.TXT"});
}
