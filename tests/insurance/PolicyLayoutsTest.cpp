/*
 * Checks what the five policy layouts put on paper, without a printer. policy() supplies one fixed
 * set of values, each layout turns it into a prepared document, and the tests read the items of
 * its page back. They compare the blocks and their order, the line for the costs, the fonts of the
 * headings and the left margin.
 */
#include "insurance/PolisLayouts.h"

#include "platform/core/DutchFormat.h"
#include "platform/print/PrcPrn.h"
#include "platform/report/ReportOutput.h"
#include "support/ReportLines.h"
#include "support/ShellFixture.h"

namespace
{

class PolicyLayoutsTest : public ShellFixture
{
protected:
    static PolicyValues policy(const QString &kosten = QStringLiteral("0,00"))
    {
        PolicyValues p;
        p.customer = {{"VoorNaam", "Piet"}, {"Naam", "Jansen"}, {"Straat", "Dorpsstraat"},
                      {"Hsnr", "12"},       {"Pc", "9712AB"},   {"Plaats", "Haren"}};
        p.company = {{"Naam", "Tweewielers Mulder"},
                     {"Straat", "Markt"},
                     {"Hsnr", "4"},
                     {"Postcode", "9711AA"},
                     {"Plaats", "Groningen"}};
        p.bike = {{"Soort", "Stadsfiets"}, {"ArtikelSoort", "Nieuw"}, {"SlotMerk", "AXA"},
                  {"SlotType", "SL7"},     {"SleutelNr", "K77"},      {"SlotNr", "S12"},
                  {"TagId", "TAG-9"}};
        p.banknummer = "123456789";
        p.ingangsdatum = QDate(2024, 1, 31);
        p.verzekeraar = "Tweewieler Assuradeuren";
        p.relatienummer = "20417";
        p.certOmschr = "Certificaatkosten";
        p.dekking = "Diefstal";
        p.dekkingsCode = "10";
        p.verzekerdBedrag = 899;
        p.premie = 32;
        // The costs are held both as an amount and as the text that was entered. A text that is no
        // amount, such as an empty one, counts as 0.
        p.kosten = DutchFormat::parseAmount(kosten).value_or(0);
        p.kostenText = kosten;
        p.merk = "Gazelle";
        p.type = "Orange";
        p.framenummer = "GZ123";
        return p;
    }
    // The captions and headings in the order they print, each with its value when it has one.
    static QStringList page(PolicyLayout &&layout)
    {
        const std::shared_ptr<ReportDocument> document = layout.prepare();
        // Only the first page is read below, so text that ran on to a second page would otherwise
        // go unnoticed.
        EXPECT_EQ(document->pages.size(), 1u);
        EXPECT_EQ(document->printFunction, PolisPrinter);
        QStringList lines;
        QString previous;
        for (const ReportItem &item : document->pages.front().items) {
            // Cuts the six letters of "Waarde" off the name. The minimum keeps shorter names
            // within bounds, since chopped() may not remove more characters than there are.
            const QString row = item.name.chopped(std::min<qsizetype>(item.name.size(), 6));
            if (item.name.endsWith("Waarde") && previous == row + "Label")
                lines.last() += " = " + item.text;
            else
                lines << item.text;
            // Set after values as well, so a second value in a row does not join the same caption.
            previous = item.name;
        }
        return lines;
    }
};

// The date of issue is not among the values in policy(); the layouts print the current day.
const QString Today = DutchFormat::date(QDate::currentDate());

} // namespace

TEST_F(PolicyLayoutsTest, EachLayoutPrintsItsBlocksInOrder)
{
    // The blocks below are the building stones of the pages expected further down. The names
    // before the equals signs are the printed captions.
    const QStringList insured{"Verzekerde", "Naam = Piet Jansen", "Adres = Dorpsstraat 12",
                              "Woonplaats = 9712AB Haren", "Rekeningnummer = 123456789"};
    const QStringList insurance{"Gegevens verzekering",      "Datum afgifte = " + Today,
                                "Ingangsdatum = 31-01-2024", "Dekking (10) = Diefstal",
                                "Verzekerde som = 899,00",   "Premie = 32,00"};
    // This shorter block goes with bikeWithAmounts, which shows the insured amount and the premium
    // under the bike instead. It also leaves the coverage code out of the caption.
    const QStringList plainInsurance{"Gegevens verzekering", "Datum afgifte = " + Today,
                                     "Ingangsdatum = 31-01-2024", "Dekking = Diefstal"};
    const QStringList bike{"Gegevens fiets", "Merk = Gazelle", "Type = Orange", "Framenummer = GZ123",
                           "Nieuw of Gebruikt = Nieuw"};
    const QStringList bikeWithAmounts{"Gegevens fiets",
                                      "Soort = Stadsfiets",
                                      "Merk = Gazelle",
                                      "Type = Orange",
                                      "Framenummer = GZ123",
                                      "Nieuw/2e hands = Nieuw",
                                      "Verzekerd bedrag = 899,00",
                                      "Premie = 32,00"};
    const QStringList lock{"Gegevens slot", "Merk slot = AXA", "Type slot = SL7", "Sleutelnummer = K77",
                           "Slotnummer = S12"};
    const QStringList combinedLock{"Gegevens slot", "Merk/Type slot = AXA/SL7", "Sleutelnummer = K77",
                                   "Slotnummer = S12"};
    const QStringList tag{"TAG ID's = TAG-9"};
    const QStringList clauses{"Clausule(s) : Geen"};
    // The second sentence is passed in because the two layouts that print it differ there by a
    // comma and a space at the end.
    const auto authorisation = [](const QString &second) {
        return QStringList{
            "EENMALIGE MACHTIGING",
            "Ondergetekende verzoekt Tweewieler Assuradeuren hem/haar te verzekeren.",
            second,
            "de door hem/haar verschuldigde premie inclusief poliskosten te laten afschrijven van "
            "zijn/haar rekening.",
            "Datum : . . . . . . . . . . . . . . .  ",
            "Handtekening : . . . . . . . . . . . . . . . . . . "};
    };
    // The relation number has no caption item of its own name, so it stands on a separate line
    // after "Afgegeven door ".
    const QStringList shopBottom{"Afgegeven door ", "20417", "Naam : = Tweewielers Mulder",
                                 "Adres : = Markt 4", "Woonplaats : = 9711AA Groningen"};
    const QStringList shopTop{"20417", "Tweewielers Mulder", "Markt 4", "9711AA Groningen"};

    // Whole lists are compared, so a missing, extra or misplaced line fails the test. With costs
    // of 0,00 no costs line belongs on these pages.
    EXPECT_EQ(
        page(TPolisAanvraagQuickReport(policy())),
        QStringList{"AANVRAAG FIETS VERZEKERING"} + insured + insurance + bike + lock + tag +
            authorisation("Hij/Zij verklaart dat de vermelde gegevens juist en volledig zijn, en verleent "
                          "eenmalig machtiging ") +
            shopBottom);
    EXPECT_EQ(
        page(TPolisBlancoQuickReport(policy())),
        insured + plainInsurance + bikeWithAmounts + combinedLock +
            authorisation("Hij/Zij verklaart dat de vermelde gegevens juist en volledig zijn en verleent "
                          "eenmalig machtiging") +
            shopBottom);
    EXPECT_EQ(page(TPolisKOVAQuickReport(policy())),
              shopTop + insured + insurance + bike + lock + tag + clauses);
    // This layout has neither the shop's details nor the authorisation; it ends with the lock.
    EXPECT_EQ(page(TPolisEigenQuickReport(policy())),
              insured + plainInsurance + bikeWithAmounts + combinedLock);
    EXPECT_EQ(page(TPolisDatacomQuickReport(policy())),
              shopTop + QStringList({"Tweewieler Assuradeuren", "(EV)"}) + insured + insurance + bike + lock +
                  tag + clauses);
}

TEST_F(PolicyLayoutsTest, TheCostsLineOnlyForCostsAndTheHeadingsFonts)
{
    // The line's caption is the insurer's own description of the costs. An amount of zero or an
    // empty text drops the whole line, and 12,5 is printed with two decimals as 12,50.
    const auto costs = [](const QString &kosten) {
        const std::shared_ptr<ReportDocument> document = TPolisDatacomQuickReport(policy(kosten)).prepare();
        return ReportLines(*document).lines("KostenLabel", {"KostenWaarde"});
    };
    EXPECT_EQ(costs("0,00"), QStringList{});
    EXPECT_EQ(costs(""), QStringList{});
    EXPECT_EQ(costs("12,5"), QStringList{"Certificaatkosten 12,50"});

    const std::shared_ptr<ReportDocument> aanvraag = TPolisAanvraagQuickReport(policy()).prepare();
    const std::shared_ptr<ReportDocument> blanco = TPolisBlancoQuickReport(policy()).prepare();
    const auto item = [](const ReportDocument &document, const QString &name) {
        for (const ReportItem &i : document.pages.front().items)
            if (i.name == name)
                return i;
        // A name that is not on the page is reported as a failure, and an empty item is returned
        // so that the other checks can still run.
        ADD_FAILURE() << name.toStdString();
        return ReportItem{};
    };
    const ReportItem heading = item(*aanvraag, "VerzekerdeKop");
    EXPECT_EQ(heading.font.family(), "Liberation Sans");
    EXPECT_EQ(heading.font.pointSize(), 12);
    EXPECT_TRUE(heading.font.bold());
    EXPECT_TRUE(heading.font.underline());
    // The same heading is underlined on one layout and not on the other, so its font belongs to
    // the layout and not to the item's name.
    EXPECT_FALSE(item(*blanco, "VerzekerdeKop").font.underline());
    EXPECT_EQ(item(*aanvraag, "KlantNaamWaarde").font.pointSize(), 10);
}

TEST_F(PolicyLayoutsTest, TheLeftMarginIsKantlijnInCentimetres)
{
    // Prepares a new document at each call, so a margin written in between takes effect, and
    // returns the left edge of the leftmost item. The start value of 1000 lies far to the right of
    // the edges expected here.
    const auto left = [] {
        const std::shared_ptr<ReportDocument> document = TPolisEigenQuickReport(policy()).prepare();
        double least = 1000;
        for (const ReportItem &i : document->pages.front().items)
            least = std::min(least, i.rect.left());
        return least;
    };
    // Before the test writes a margin, the edge is at 10 millimetres, or 1 centimetre.
    EXPECT_DOUBLE_EQ(left(), 10.0);
    writeIni("POLIS", "KANTLIJN", "2");
    EXPECT_DOUBLE_EQ(left(), 20.0);
    // The setting is read with a decimal comma, so 1,5 centimetres gives 15 millimetres.
    writeIni("POLIS", "KANTLIJN", "1,5");
    EXPECT_DOUBLE_EQ(left(), 15.0);
}
