/*
 * Checks the printed cash-up report byte for byte. One route goes through both forms and reads the
 * jobs that reached the printer folder; the other calls CashUp::reportText directly with a
 * hand-made report. Both compare with text built by body(), so a change in the layout is made
 * there once. The settings are written before the forms open.
 */
#include "cashoffice/CashUp.h"
#include "cashoffice/KasOpmaakForm.h"
#include "cashoffice/KasOpmaakVervolgForm.h"

#include "CashUpFixture.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

using namespace FormDriver;

namespace
{

// Lines end in line feed then carriage return, in that order, and are Latin-1, one byte per
// character.
QByteArray line(const QString &text)
{
    return text.toLatin1() + "\n\r";
}

QByteArray rule(char c)
{
    return line(QString(42, QLatin1Char(c)));
}

// The report's lines from its title to its end, as one report of the 16th prints them.
QByteArray body(const QString &geteld, const QString &computer, const QString &verschil,
                const QByteArray &remark, const QString &eind,
                const QString &label = QStringLiteral("Verschil                    "))
{
    // Labels fill 28 columns and amounts the next 10, right-aligned, so they end at column 38 of
    // the 42. The difference line ends in two line feeds, which leaves a blank line below it.
    return rule('=') + line("  Kasopmaakrapport van datum: 16-12-2026") + rule('=') +
           line("Bediende    : Anna") + line("Kassanummer : 1") + rule('-') +
           line("Geteld kasgeld              " + geteld) + line("Volgens computer            " + computer) +
           line("                            ----------    ") + (label + verschil).toLatin1() + "\n\n\r" +
           remark + line("Eindsaldo                   " + eind) + rule('=') +
           line("         Einde Kasopmaakrapport ") + rule('=') + line("            16-12-2026 17:45") +
           rule('=') + line("");
}

class CashUpReportTest : public CashUpFixture<SqliteEngine>
{
protected:
    // Counted and computed are equal, so the difference prints as 0,00 until a test changes one of
    // them.
    CashUp::Report report()
    {
        CashUp::Report r;
        r.datum = Today;
        r.bediende = QStringLiteral("Anna");
        r.kassaNr = QStringLiteral("1");
        r.geteld = Money::fromDouble(150);
        r.computer = Money::fromDouble(150);
        r.verschilLabel = QStringLiteral("Verschil");
        r.eindSaldo = Money::fromDouble(150);
        return r;
    }
    // Inside this class the name hides FormDriver's text(), which reads a form field.
    QByteArray text(const CashUp::Report &r) { return CashUp::reportText(r, CashReportText::read(), Now); }
    // Cashes up today's session of till 1 (start 100, nothing sold) with a count of 150,70.
    void cashUp(const QString &opmerking)
    {
        PromptRecorder prompts;
        // 150,70 counted against 100,00 computed is 50,70 over, so the deviation question comes
        // up.
        prompts.expect(Prompts::Kind::YesNo, "Afwijking", Prompts::Answer::Yes);
        ModalFormScript forms;
        auto form = ModalForms::create<TKasOpmaakForm>();
        activate(*form);
        // Drops the drawer job of the opening, so that later calls see the report only.
        sent();
        choose(*form, "BediendeComboBox", "Anna");
        type(*form, "Aantal50Edit", "3");
        type(*form, "Aantal10cEdit", "7");
        type(*form, "WachtwoordEdit", "anna1");
        // Registered before the click, because the second form opens and closes within it.
        forms.on<TKasOpmaakVervolgForm>([&](TKasOpmaakVervolgForm &step2) {
            type(step2, "OpmerkingEdit", opmerking);
            click(step2, "DoorgaanBitBtn");
            return QDialog::Rejected;
        });
        click(*form, "DoorgaanBitBtn");
    }
};

} // namespace

TEST_F(CashUpReportTest, TheReportGoesOutAsFourDocumentsWithLogoHeaderAndRemark)
{
    writeIni("KASSA", "KASOPMAAKBON", "JA");
    writeIni("KASSA", "LOGOOPBON", "JA");
    writeIni("KASSA", "KOP1", "Tweewielers De Spaak");
    writeIni("KASSA", "KOP3", "Utrecht");
    addSession(Today, 1, 100);
    cashUp("Munt in de la");
    // The explicit length keeps the zero byte. KOP2 is not set and leaves no gap between the two
    // header lines. The end balance was not typed and equals the computed 100,00, not the count.
    const QByteArray expected =
        QByteArray("\x1c\x70\x01\x00", 4) + line("Tweewielers De Spaak") + line("Utrecht") + line("") +
        body("    150,70", "    100,00", "     50,70",
             line("Opmerking:                  ") + "Munt in de la                           \n\n\r",
             "    100,00", "Over                        ");
    // Kept in a variable, since a second sent() would come back empty.
    const QList<QByteArray> documents = sent();
    ASSERT_EQ(documents.size(), 4);
    EXPECT_EQ(documents[0], QByteArray("\x1b\x3d\x01"));
    EXPECT_EQ(documents[1], QByteArray("\x1b\x40"));
    EXPECT_EQ(documents[2], expected);
    EXPECT_EQ(documents[3], QByteArray("\n\n\n\n\n\n\n\x1d\x56\x01\x1b\x40"));
}

TEST_F(CashUpReportTest, WithoutLogoOrRemarkTheirLinesGoAndWideAmountsPrintWhole)
{
    EXPECT_EQ(text(report()), line("") + body("    150,00", "    150,00", "      0,00", "", "    150,00"));

    CashUp::Report wide = report();
    wide.geteld = Money::fromDouble(1234567.89);
    wide.computer = Money::fromDouble(-150000);
    wide.verschilLabel = QStringLiteral("Over");
    wide.opmerking = QStringLiteral("Een opmerking die veel langer is dan veertig tekens");
    // Wide amounts still end at column 38 and grow to the left into the label's padding. The
    // difference is 1.234.567,89 - (-150.000,00) = 1.384.567,89. A remark is cut at 40 characters,
    // here in the middle of "veel".
    const QByteArray printed = text(wide);
    EXPECT_TRUE(printed.contains(line("Geteld kasgeld            1.234.567,89")));
    EXPECT_TRUE(printed.contains(line("Volgens computer           -150.000,00")));
    EXPECT_TRUE(printed.contains("Over                      1.384.567,89\n\n\r"));
    EXPECT_TRUE(printed.contains("\rEen opmerking die veel langer is dan vee\n\n\r"));
}

// Lower case "ja" switches off the printing only; the session is closed all the same.
TEST_F(CashUpReportTest, OnlyAnExactJaPrints)
{
    writeIni("KASSA", "KASOPMAAKBON", "ja");
    addSession(Today, 1, 100);
    cashUp(QString());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(db().selectValue("SELECT \"Status\" FROM \"KasSaldo\"").toString(), "Gesloten");
}
