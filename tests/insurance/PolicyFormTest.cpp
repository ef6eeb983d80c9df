/*
 * Drives the policy form as a user would, with typing, choices and clicks, and then checks what it
 * left behind: the order line's scratch row, the settings, the printed documents and the policy
 * file. The premium calculation is first tested by itself. PolicyTest opens the form directly
 * through policyForm(), while PolicySaleTest reaches it by finishing a sale and reads the stored
 * line back from the database. Throughout, a policy number is kept only after the policy went out.
 * Modal forms are answered by handlers, which must be registered before the click that shows the
 * form.
 */
#include "FakeInsurer.h"
#include "PolicyFixture.h"

#include "insurance/PolicyPremium.h"
#include "insurance/WebservicesAanvraag2Form.h"
#include "insurance/WebservicesAanvraag3Form.h"
#include "insurance/WebservicesAanvraag4Form.h"
#include "insurance/WebservicesAanvraagForm.h"
#include "platform/report/Preview.h"
#include "platform/ui/DateEdit.h"
#include "sales/AfterSale.h"
#include "sales/AfterSalePrint.h"
#include "sales/LineDialogStandIn.h"
#include "sales/OrderFak.h"
#include "sales/PrintedInvoices.h"
#include "shell/Menu.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <stdexcept>
#include <utility>

using namespace FormDriver;

TEST(PolicyPremiumTest, TheFirstBandThatHoldsTheAmountInTheBuyersRegion)
{
    using namespace PolicyPremium;
    // Each band is an upper limit followed by the premiums for regions 1, 2 and 3. The limits must
    // rise, because the first band that holds the amount decides.
    const QList<Band> bands{{500, 41, 31, 21}, {1000, 42, 32, 22}, {1500, 43, 33, 23}};
    struct Case {
        double amount;
        int region;
        double premium;
    };
    // A limit belongs to its own band: 1000 still costs 42, while 1000,01 moves on to the 1500
    // band and costs 43. An amount above the last limit, such as 2000, keeps the last band's
    // premium. The region only picks the column, so 1200 in region 3 gives 23.
    for (const Case &c :
         {Case{1000, 1, 42}, Case{1000.01, 1, 43}, Case{2000, 1, 43}, Case{100, 2, 31}, Case{1200, 3, 23}})
        EXPECT_EQ(BerekenPremie(c.amount, c.region, bands), c.premium) << c.amount;
    // Without bands there is nothing to look up and the premium is 0, as for an insurer that has
    // no tables.
    EXPECT_EQ(BerekenPremie(100, 1, {}), 0);

    // The ranges of region 1 are tried before those of region 2. 1234 lies in both lists and gives
    // 1; 9712 lies only in the second list and gives 2.
    const QList<PostcodeRange> one{{1200, 1299}}, two{{1000, 1299}, {9700, 9799}};
    EXPECT_EQ(region(*postcodeNumber("1234 AB"), one, two), 1); // in both: region 1
    EXPECT_EQ(region(*postcodeNumber("9712AB"), one, two), 2);
    // An empty postcode counts as number 0, which lies in no range and so falls to region 3. A
    // text that does not start with digits has no number at all, and the caller must handle that
    // case apart.
    EXPECT_EQ(postcodeNumber(""), 0);
    EXPECT_EQ(region(0, one, two), 3);
    EXPECT_EQ(postcodeNumber("AB12"), std::nullopt);
}

TEST_F(PolicyTest, TheFormShowsBuyerAndBikeAndPricesEachChoice)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = policyForm();
    EXPECT_EQ(form->windowTitle(), "Aanmaken verzekering");
    // The premium follows from the fixture's tables: postcode 9712 is in region 2, "Diefstal" uses
    // table 1, and 899,00 falls in the band up to 1000, which gives 32,00. The policy number
    // offered is the 9100 that policyForm() passes in.
    for (const auto &[name, expected] :
         {std::pair{"NaamEdit", "Jansen"}, std::pair{"PostcodeEdit", "9712AB"},
          std::pair{"PlaatsEdit", "Haren"}, std::pair{"MerkEdit", "Gazelle"}, std::pair{"TypeEdit", "Orange"},
          std::pair{"FramenummerEdit", "GZ123"}, std::pair{"PolisnummerEdit", "9100"},
          std::pair{"VerzekerdbedragEdit", "899,00"}, std::pair{"IngangsdatumMaskEdit", "31-01-2024"},
          std::pair{"VerzekeraarComboBox", "Tweewieler Assuradeuren"},
          std::pair{"DekkingComboBox", "Diefstal"}, std::pair{"DocumentComboBox", "Aanvraag"},
          std::pair{"AantalEdit", "1"}, std::pair{"PremieEdit", "32,00"}, std::pair{"CertKostenEdit", "7,50"},
          std::pair{"DekkingsCodeEdit", "10"}})
        EXPECT_EQ(text(*form, name), expected) << name;
    EXPECT_EQ(focusedName(), "BanknummerEdit");
    EXPECT_FALSE(form->KOVAPremieBerBitBtn->isVisible());
    EXPECT_EQ(form->DocumentComboBox->count(), 5);

    // The other coverage uses table 2, whose single band up to 1000 costs 80 in region 2. The
    // coverage code changes along with the premium.
    choose(*form, "DekkingComboBox", "Diefstal en schade");
    EXPECT_EQ(text(*form, "PremieEdit"), "80,00");
    EXPECT_EQ(text(*form, "DekkingsCodeEdit"), "20");
    choose(*form, "DekkingComboBox", "Diefstal");
    // One cent over the limit moves the amount to the 1500 band, which costs 33 in region 2.
    type(*form, "VerzekerdbedragEdit", "1000,01");
    EXPECT_EQ(text(*form, "PremieEdit"), "33,00");
    // Leaving an amount that is no number says so once; the premium is 0,00, not the last one.
    type(*form, "VerzekerdbedragEdit", "-");
    EXPECT_EQ(text(*form, "PremieEdit"), "0,00");
    // The field is left twice with the same '-' in it. The exact comparison with a list of one
    // message fails if the second time speaks as well.
    focus(*form, "PolisnummerEdit");
    focus(*form, "VerzekerdbedragEdit");
    focus(*form, "PolisnummerEdit");
    EXPECT_EQ(prompts.texts(), QStringList{"'-' is geen geldig bedrag: de premie kan niet worden berekend."});

    // The insurer whose premium the web service calculates: no coverages, its own button.
    prompts.clear();
    // The amount still reads '-' from the step before, so the check for no messages further down
    // also covers changing the insurer while the amount is bad.
    choose(*form, "VerzekeraarComboBox", "Kova Verzekeringen");
    EXPECT_EQ(form->DekkingComboBox->count(), 0);
    EXPECT_TRUE(form->KOVAPremieBerBitBtn->isVisible());
    EXPECT_EQ(text(*form, "PremieEdit"), "0,00");
    EXPECT_EQ(text(*form, "DekkingsCodeEdit"), "10"); // no coverage found: the last code stays
    // Both buttons open the online wizard: the premium calculation, the application.
    ModalFormScript forms;
    // The handler notes the mode each wizard opens in and rejects it, so nothing is taken over
    // into the policy form. The list keeps the order of the clicks: true for the premium
    // calculation, false for the application.
    QList<bool> modes;
    forms.on<TWebservicesAanvraagForm>([&modes](TWebservicesAanvraagForm &wizard) {
        modes << wizard.Overnemen;
        return int(QDialog::Rejected);
    });
    click(*form, "KOVAPremieBerBitBtn");
    click(*form, "WebServicesBitBtn");
    EXPECT_EQ(modes, (QList<bool>{true, false}));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The copies' spin button stops at 0.
    type(*form, "AantalEdit", "1");
    // From 1 the first click gives 0 and the second changes nothing. One click up must then give
    // 1; a count that had gone on to -1 would show 0 here.
    click(*form, "AantalOmlaagButton");
    click(*form, "AantalOmlaagButton");
    EXPECT_EQ(text(*form, "AantalEdit"), "0");
    click(*form, "AantalOmhoogButton");
    EXPECT_EQ(form->Aantal, 1);
}

TEST_F(PolicyTest, ALongNameShowsWholeFromItsStart)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    const QString name = QStringLiteral("Mevr. J.M. van Oudenscheidt de Haan");
    // The name is set on the sale before the policy form is made, since the form takes the buyer
    // from the sale when it opens.
    sale->NaamEdit->setText(name);
    auto form = policyForm();
    // Waiting layout and resize events are handled first, so that the widths read below are the
    // final ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->NaamEdit->text(), name);
    EXPECT_EQ(form->NaamEdit->cursorPosition(), 0);
    // The field must be as wide as the whole name in its own font plus 8 pixels, yet the window
    // with its frame may not grow beyond 800 pixels.
    EXPECT_GE(form->NaamEdit->width(), form->NaamEdit->fontMetrics().horizontalAdvance(name) + 8);
    EXPECT_LE(form->frameGeometry().width(), 800);
}

// A postcode such as AB12 yields no number, unlike an empty one, which is priced in region 3. The
// form then shows 0,00 and gives the reason in exactly one message, already while it opens.
TEST_F(PolicyTest, APostcodeThatIsNoNumberPricesAtNothingAndSaysSo)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    sale->PcEdit->setText("AB12");
    auto form = policyForm();
    EXPECT_EQ(text(*form, "PremieEdit"), "0,00");
    EXPECT_EQ(
        prompts.texts(),
        QStringList{
            "De postcode AB12 begint niet met vier cijfers: de premie kan niet worden berekend en is 0,00."});
}

// In the 11-proef the digits are weighted 9 down to 1 and the sum must divide by 11. 123456789
// gives 165, which is 15 times 11, and passes; 123456788 gives 164 and fails. The seven digits of
// 1234567 are accepted too. 2147483648 is one more than a signed 32-bit integer can hold, so it
// shows that long numbers are not cut off or refused for their size.
TEST_F(PolicyTest, TheBankNumberIsTestedAsTheCustomerFormTestsIt)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = policyForm();
    const QString elevenTest = "Rekeningnummer voldoet niet aan de 11-proef!!!";
    // Left with the number in it.
    for (const auto &[account, message] :
         {std::pair{"123456789", ""}, std::pair{"1234567", ""}, std::pair{"123456788", "11-proef"},
          std::pair{"2147483648", ""}, std::pair{"12A", "niet goed"}}) {
        // Messages of the previous account are dropped, so that the count below belongs to this
        // account alone.
        prompts.clear();
        form->BanknummerEdit->setText(account);
        focus(*form, "BanknummerEdit");
        focus(*form, "PolisnummerEdit");
        if (*message == 0) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << account;
        } else {
            ASSERT_EQ(prompts.texts().size(), 1) << account;
            EXPECT_TRUE(prompts.texts().first().contains(QString::fromLatin1(message))) << account;
            // A refused number takes the focus back, so the user stays in the field until it is
            // corrected.
            EXPECT_EQ(focusedName(), "BanknummerEdit");
        }
    }
    // Typed: told when the number turns bad, and once for it.
    prompts.clear();
    // Here the message comes while typing, and leaving the field with the same number must not
    // repeat it. The list therefore holds the message exactly once.
    type(*form, "BanknummerEdit", "123456788");
    focus(*form, "PolisnummerEdit");
    EXPECT_EQ(prompts.texts(), QStringList{elevenTest});
}

TEST_F(PolicyTest, DoorgaanWritesThePolicyAndPrintsEachCopy)
{
    // Both settings are written before the form opens. The first fills in the number of copies,
    // the second is the left margin of the printed policy in centimetres.
    writeIni("DEFAULTS", "Polis_Aantal", "2");
    writeIni("POLIS", "KANTLIJN", "2");
    auto form = policyForm({{"SlotMerk", "AXA"}, {"SlotType", "SL9"}});
    EXPECT_EQ(text(*form, "AantalEdit"), "2");
    choose(*form, "DocumentComboBox", "Polis Blanco");
    type(*form, "BanknummerEdit", "123456789");
    type(*form, "PolisnummerEdit", "9100");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->DoorgaanBitBtn->isEnabled());
    // The account typed here goes back to the sale form, and the policy number to the scratch row.
    // Insurer and document are stored in the settings as the next form's defaults.
    EXPECT_EQ(text(*sale, "RekeningnummerEdit"), "123456789");
    EXPECT_EQ(scratchPolicy(), "9100");
    EXPECT_EQ(readIni("DEFAULTS", "Polis_Verzekeraar"), "Tweewieler Assuradeuren");
    EXPECT_EQ(readIni("DEFAULTS", "Polis_Document"), "Polis Blanco");
    // Each copy is sent to the printer as a document of its own, so two copies give two entries.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].printFunction, "PolisPrinter");
    const ReportLines page = lines();
    EXPECT_EQ(page.lines("MerkTypeSlotLabel", {"MerkTypeSlotWaarde"}), QStringList{"Merk/Type slot AXA/SL9"});
    EXPECT_EQ(page.lines("PremieLabel", {"PremieWaarde"}), QStringList{"Premie 32,00"});
    EXPECT_EQ(page.text("KlantNaamWaarde"), "Piet Jansen");
    // The dump shows the heading's left edge as 20.0, which is the margin of 2 centimetres in
    // millimetres.
    EXPECT_TRUE(page.dump().contains("\tVerzekerdeKop\t20.0\t")) << page.dump().toStdString();
    // Only the electronic document adds to the policy file; a paper policy leaves it empty.
    EXPECT_TRUE(policyFile().isEmpty());
}

// Two policies are made one after the other, each through a new form. The stored default selects
// the electronic document, and each policy is printed as well as added to the file. The second
// record must follow the first rather than replace it.
TEST_F(PolicyTest, ElectronischAddsEachPolicyToThePolicyFileAfterItsFirstCopy)
{
    writeIni("DEFAULTS", "Polis_Document", "Electronisch");
    for (const char *policy : {"9100", "9101"}) {
        auto form = policyForm({{"TagId", "TAG-1"}});
        EXPECT_EQ(text(*form, "DocumentComboBox"), "Electronisch");
        type(*form, "BanknummerEdit", "1234567");
        type(*form, "PolisnummerEdit", QString::fromLatin1(policy));
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(lines().text("VerzekeraarNaamWaarde"), "Tweewieler Assuradeuren");
    const QByteArray file = policyFile();
    // A record has a fixed length of 266 bytes with its line end included, so the second policy
    // starts at offset 266. A field of another width would shift all that follows it.
    ASSERT_EQ(file.size(), 2 * 266);
    EXPECT_TRUE(file.startsWith("000009100 Jansen"));
    EXPECT_EQ(file.mid(266, 9), "000009101");
    // The tariff code and coverage code of the coverage chosen, the premium shown.
    EXPECT_EQ(file.mid(110, 5), "DF01 ");
    // Numbers are filled with zeros on the left, so code 10 becomes 00010 and premium 32 becomes
    // 00032. Text such as the tariff code is filled with spaces on the right.
    EXPECT_EQ(file.mid(116, 5), "00010");
    EXPECT_EQ(file.mid(140, 5), "00032");
    EXPECT_EQ(file.mid(233, 6), "1TAG-1");
}

TEST_F(PolicyTest, APolicyWhoseFirstCopyFailsToPrintIsNotKeptAndTheFormStaysOpen)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // setPrinter returns the printer that was in place. It is kept and put back right after the
    // click, both for the second attempt below and because the setting is not bound to this form.
    const AfterSalePrint::Printer kept = AfterSalePrint::setPrinter([](const ReportDocument &) {
        return Result::failure(QStringLiteral("Er is geen printer beschikbaar."));
    });
    auto form = policyForm();
    choose(*form, "DocumentComboBox", "Electronisch");
    type(*form, "BanknummerEdit", "123456789");
    click(*form, "DoorgaanBitBtn");
    AfterSalePrint::setPrinter(kept);
    EXPECT_EQ(prompts.texts(), QStringList{"Er is geen printer beschikbaar."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
    // The number and the file record both wait for the first copy. Had either been written
    // earlier, the second attempt would find a policy that was never printed.
    EXPECT_EQ(scratchPolicy(), "");
    EXPECT_TRUE(policyFile().isEmpty());

    // With the printer back the same form makes the policy.
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(scratchPolicy(), "9100");
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(policyFile().size(), 266);
}

// A new workstation has no folder for drive C yet: the first electronic policy makes it.
TEST_F(PolicyTest, OnANewWorkstationTheFirstElectronicPolicyMakesDriveCAndItsPolicyFile)
{
    // Neither "nieuw" nor the "C" below it exists, so more than one level of folders has to be
    // made before the file can be written.
    const QString c = drive.filePath("nieuw/C");
    EngineSettings::setDriveFolder(QLatin1Char('C'), c);
    auto form = policyForm();
    choose(*form, "DocumentComboBox", "Electronisch");
    type(*form, "BanknummerEdit", "123456789");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(PolicyFile::path(), c + "/POLIS.TXT");
    const QByteArray file = policyFile();
    ASSERT_EQ(file.size(), 266);
    EXPECT_TRUE(file.startsWith("000009100 Jansen"));
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_EQ(scratchPolicy(), "9100");
    // The folder that was made gives other users of the machine no right to read, write or enter
    // it.
    EXPECT_EQ((QFile::permissions(c) & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)).toInt(),
              0);
}

// The sale line takes the policy number only once the policy went out: not when the layout or
// the printer fails with an error, nor when an electronic policy's record does not reach the file.
// The form stays open for another try.
TEST_F(PolicyTest, APolicyThatDidNotGoOutLeavesTheLineWithoutItsNumber)
{
    // breakIt puts the fault in place, and message is a part of the text the user must then see.
    struct Case {
        const char *what;
        const char *document;
        std::function<void()> breakIt;
        const char *message;
    };
    // Filled only by the case that replaces the printer. It is declared before the list because
    // the lambda there refers to it.
    AfterSalePrint::Printer kept;
    const QList<Case> cases{
        {"an error from the printer", "Polis Blanco",
         [&kept] {
             // This printer throws, where the earlier test returned a failure. Both have to end
             // the same way: a message, an open form and no policy number.
             kept = AfterSalePrint::setPrinter(
                 [](const ReportDocument &) -> Result { throw std::runtime_error("de printer viel uit"); });
         },
         "de printer viel uit"},
        {"a policy file that cannot be written", "Electronisch",
         [this] {
             // Drive C stands for a folder that cannot be made: a file is in its way.
             QFile blocker(drive.filePath("bestand"));
             // ASSERT_TRUE leaves only this lambda, not the test. The file is closed when the
             // lambda ends but stays on the disk, and a folder cannot be made below a file.
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             EngineSettings::setDriveFolder(QLatin1Char('C'), drive.filePath("bestand/C"));
         },
         "kan niet worden bijgeschreven"},
    };
    for (const Case &c : cases) {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        auto form = policyForm();
        choose(*form, "DocumentComboBox", QString::fromLatin1(c.document));
        type(*form, "BanknummerEdit", "123456789");
        // The fault comes after the form has been opened and filled in, so it can only strike
        // during the click.
        c.breakIt();
        click(*form, "DoorgaanBitBtn");
        // exchange empties kept while giving the printer back, so the next case, which leaves the
        // printer alone, skips this step.
        if (kept)
            AfterSalePrint::setPrinter(std::exchange(kept, {}));
        // Drive C is put back before the checks, because policyFile() finds its path through it.
        EngineSettings::setDriveFolder(QLatin1Char('C'), drive.path());
        EXPECT_TRUE(prompts.texts().join(" | ").contains(QString::fromLatin1(c.message)))
            << c.what << ": " << prompts.texts().join(" | ").toStdString();
        EXPECT_TRUE(form->isVisible()) << c.what;
        EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled()) << c.what;
        EXPECT_EQ(scratchPolicy(), "") << c.what;
        EXPECT_TRUE(policyFile().isEmpty()) << c.what;
    }
}

TEST_F(PolicyTest, ARefusedPolicyWritesAndPrintsNothing)
{
    // input spoils one entry of a form that is otherwise valid, and message is the end of the text
    // expected for it.
    struct Case {
        const char *what;
        std::function<void(TAanmakenVerzekeringForm &)> input;
        const char *message;
    };
    const QList<Case> cases{
        {"no bank number", [](TAanmakenVerzekeringForm &f) { f.BanknummerEdit->clear(); },
         "Voer bankrekeningnummer in a.u.b.!!!"},
        {"no copies", [](TAanmakenVerzekeringForm &f) { type(f, "AantalEdit", "0"); },
         "Aantal exemplaren moet minstens 1 zijn"},
        {"a bad date", [](TAanmakenVerzekeringForm &f) { f.IngangsdatumMaskEdit->setText("31-02-2024"); },
         "Ongeldige waarde voor dit veld."},
        {"a ten-digit policy number",
         [](TAanmakenVerzekeringForm &f) { type(f, "PolisnummerEdit", "1234567890"); },
         "Het polisnummer mag niet langer zijn dan 9 tekens."},
        {"a premium that is no number", [](TAanmakenVerzekeringForm &f) { type(f, "PremieEdit", ","); },
         "',' is geen geldig bedrag voor de premie."},
        {"an electronic policy with letters in its number",
         [](TAanmakenVerzekeringForm &f) {
             // A policy number with a letter is refused for the electronic document, whose record
             // holds the number as nine digits, as in 000009100.
             choose(f, "DocumentComboBox", "Electronisch");
             type(f, "PolisnummerEdit", "P9100");
         },
         "het polisnummer moet uit 1 tot 9 cijfers bestaan."},
    };
    for (const Case &c : cases) {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        auto form = policyForm();
        // A good account is filled in first, so the case's own change is the only thing wrong. The
        // first case clears it again.
        form->BanknummerEdit->setText("123456789");
        c.input(*form);
        // Preview and print must refuse the same input. The messages are cleared for each button,
        // so each has to give its own.
        for (const char *button : {"VoorbeeldBitBtn", "DoorgaanBitBtn"}) {
            prompts.clear();
            click(*form, button);
            ASSERT_FALSE(prompts.texts().isEmpty()) << c.what;
            // Only the end of the last message is compared, since other messages may come before
            // it and a message may have words in front.
            EXPECT_TRUE(prompts.texts().last().endsWith(QString::fromLatin1(c.message)))
                << c.what << ": " << prompts.texts().join(" | ").toStdString();
        }
        EXPECT_TRUE(form->isVisible()) << c.what;
        EXPECT_EQ(form->previewForm(), nullptr) << c.what;
        EXPECT_EQ(scratchPolicy(), "") << c.what;
        // The account and the default document are checked too, because an accepted preview or
        // print stores them. A refused one must stop before that.
        EXPECT_EQ(text(*sale, "RekeningnummerEdit"), "") << c.what;
        EXPECT_EQ(readIni("DEFAULTS", "Polis_Document"), "") << c.what;
        EXPECT_TRUE(printed.empty()) << c.what;
        EXPECT_TRUE(policyFile().isEmpty()) << c.what;
    }
}

TEST_F(PolicyTest, TheDealerEditionOffersOnlyTheApplication)
{
    // The stored default is not among the dealer's choices. The form then selects nothing rather
    // than falling back on the one choice it has, and Doorgaan asks for a document.
    writeIni("DEFAULTS", "Polis_Document", "Electronisch");
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Information, "Kies een documentsoort a.u.b.!!!");
    auto form = policyForm({}, true);
    EXPECT_EQ(form->DocumentComboBox->count(), 1);
    EXPECT_EQ(form->DocumentComboBox->currentIndex(), -1);
    type(*form, "BanknummerEdit", "123456789");
    click(*form, "DoorgaanBitBtn");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(scratchPolicy(), "");
}

// A preview runs the same checks and stores the same choices as a print, but it neither prints nor
// takes the policy number nor adds to the policy file. Closing the form afterwards leaves the line
// free for a later policy.
TEST_F(PolicyTest, ThePreviewShowsTheDocumentAndKeepsThePolicyNumberForThePrint)
{
    auto form = policyForm();
    choose(*form, "DocumentComboBox", "Eigen polis");
    type(*form, "BanknummerEdit", "123456789");
    click(*form, "VoorbeeldBitBtn");
    ASSERT_NE(form->previewForm(), nullptr);
    ASSERT_TRUE(form->previewForm()->QRPreview1->document());
    EXPECT_EQ(ReportLines(*form->previewForm()->QRPreview1->document()).text("KlantNaamWaarde"),
              "Piet Jansen");
    EXPECT_TRUE(form->isVisible());
    // The bank number and the choices are kept as on a print; the policy number waits for one.
    EXPECT_EQ(text(*sale, "RekeningnummerEdit"), "123456789");
    EXPECT_EQ(readIni("DEFAULTS", "Polis_Verzekeraar"), "Tweewieler Assuradeuren");
    EXPECT_EQ(readIni("DEFAULTS", "Polis_Document"), "Eigen polis");
    click(*form, "AfsluitenBitBtn");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(scratchPolicy(), "");
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(policyFile().isEmpty());
}

// The whole road: an insured bike sold and invoiced through the order form; its policy form
// opens, prints, and the line and the customer keep the policy and the account.
class PolicySaleTest : public PolicyTest
{
protected:
    void SetUp() override
    {
        PolicyTest::SetUp();
        dialogs.emplace(); // after the modules registered the real line dialogs
        for (auto [key, rate] : {std::pair{"BTW0", "0"}, std::pair{"BTW1", "21"}, std::pair{"BTW2", "9"}})
            writeIni(QStringLiteral("FINANCIEEL"), QString::fromLatin1(key), QString::fromLatin1(rate));
        db().exec(
            QStringLiteral("INSERT INTO \"FACTLAY\" (\"Nummer\", \"Bed_REG\", \"Bed_KOL\", \"Adr_REG\", "
                           "\"Adr_KOL\", \"Kantlijn_Links\", \"Factuurregels\", \"Voetregel\") "
                           "VALUES ('0', 1, 40, 4, 4, 1, 2, 'Bedankt')"));
    }
    void TearDown() override
    {
        dialogs.reset();
        InvoerModus.clear();
        PolicyTest::TearDown();
    }
    void finish(TInvoerenVerkoopPartForm &form, bool invoice)
    {
        // The handler is registered before the click, which shows the order dialog and waits for
        // it. It holds invoice by value because forms can keep the handler after this method has
        // returned.
        forms.on<TOrderFaktuurForm>([invoice](TOrderFaktuurForm &dialog) {
            activate(dialog);
            setChecked(dialog, "FactuurCheckBox", invoice);
            click(dialog, "BitBtn1");
            return dialog.result();
        });
        click(form, "DoorgaanBitButton");
    }
    void sellInsured(const QString &polisnummer = {})
    {
        type(*sale, "ZoekEdit", "1001");
        SalesDocuments::Line line;
        line.kind = SalesDocuments::LineKind::TwoWheeler;
        line.booking.mainGroup = 1;
        line.booking.group = 1;
        line.booking.price = Money::fromDouble(899);
        line.fields = {
            {"ArtikelSoort", "Nieuw"}, {"Prys", 899.0},      {"Merk", 3},      {"Type", "Orange"},
            {"FrameNr", "GZ999"},      {"Verzekering", "J"}, {"Service", "N"}, {"Polisnummer", polisnummer}};
        dialogs->save(line);
        click(*sale, "NieuweTweewielerBitButton");
    }
    // Reads the number from the stored invoice line, not from the form. Spaces around it are
    // removed, so a line without a policy compares equal to an empty string.
    QString linePolicy(int invoice)
    {
        return db()
            .selectValue("SELECT \"Polisnummer\" FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = ?", {invoice})
            .toString()
            .trimmed();
    }
    // Optional, so that SetUp can make it after the real dialogs are registered and TearDown can
    // remove it before the base class cleans up.
    std::optional<LineDialogStandIn> dialogs;
    PrintedInvoices invoices;
    ModalFormScript forms;
};

TEST_F(PolicySaleTest, AnInsuredBikeOfAFinishedSaleGetsItsPolicy)
{
    PromptRecorder prompts;
    // This runs inside finish(), while the sale is being completed. The policy number offered
    // equals the invoice number, 9001.
    forms.on<TAanmakenVerzekeringForm>([](TAanmakenVerzekeringForm &form) {
        EXPECT_EQ(text(form, "FramenummerEdit"), "GZ999");
        EXPECT_EQ(text(form, "PolisnummerEdit"), "9001");
        type(form, "BanknummerEdit", "123456789");
        click(form, "DoorgaanBitBtn");
        return form.result();
    });
    sellInsured();
    finish(*sale, true);
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 1);
    EXPECT_EQ(linePolicy(9001), "9001");
    EXPECT_EQ(db().selectValue("SELECT \"Rekeningnummer\" FROM \"KLANT\" WHERE \"Nummer\" = 1001").toString(),
              "123456789");
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_TRUE(prompts.shown().empty()); // no "Nog niet gereleased"

    // A reprint never makes a second policy.
    InvoerModus = QStringLiteral("Duplicaat");
    auto duplicate =
        ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", false});
    activate(*duplicate);
    finish(*duplicate, false);
    // The count runs over the whole test, so a 1 here means that the duplicate opened no further
    // form.
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 1);
}

TEST_F(PolicySaleTest, ALineWithItsPolicyOrAClosedFormMakesNone)
{
    PromptRecorder prompts;
    forms.on<TAanmakenVerzekeringForm>([](TAanmakenVerzekeringForm &form) {
        click(form, "AfsluitenBitBtn");
        return form.result();
    });
    // The line brings its own number P77, which must be stored unchanged and without the form
    // being shown.
    sellInsured("P77");
    finish(*sale, true);
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 0);
    EXPECT_EQ(linePolicy(9001), "P77");

    // A second sale on the same form gets invoice 9002. Closing the policy form does not undo the
    // sale; its line is stored with an empty policy number.
    sellInsured();
    finish(*sale, true);
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 1);
    EXPECT_EQ(linePolicy(9002), "");
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(prompts.shown().empty());

    // The step itself opens nothing for a row that has its policy.
    Table &tempTabel = row(1, {{"Polisnummer", "P88"}});
    // The insurance step is called directly, apart from any sale. It reports success for a row
    // that has its number, and the count stays at the 1 of the second sale.
    AfterSale::Context context{*sale, tempTabel, 9100};
    ASSERT_TRUE(AfterSale::run(AfterSale::Step::Insurance, context));
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 1);
}

TEST_F(PolicySaleTest, TheInsurersEditionAppliesOnlineAndTheLineKeepsTheApplicationNumber)
{
    PromptRecorder prompts;
    FakeInsurer server;
    server.writeSettings();
    // The flag is set before the sale is finished, since it decides whether that sale leads to the
    // online application or to the policy form.
    makeMainWindow()->VerzekeraarsEditie = true;
    // Each handler clicks its form on to the next, so the four steps are shown in turn within the
    // one finish() call. Overnemen is false here, the same mode as the application button of the
    // policy form.
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &wizard) {
        EXPECT_FALSE(wizard.Overnemen);
        click(wizard, "VolgendeBitBtn");
        return wizard.result();
    });
    forms.on<TWebservicesAanvraag2Form>([](TWebservicesAanvraag2Form &step) {
        click(step, "VolgendeBitBtn");
        return step.result();
    });
    forms.on<TWebservicesAanvraag3Form>([](TWebservicesAanvraag3Form &step) {
        EXPECT_EQ(text(step, "FramenummerEdit"), "GZ999");
        click(step, "VerzendenBitBtn");
        return step.result();
    });
    forms.answer<TWebservicesAanvraag4Form>(QDialog::Accepted);
    sellInsured();
    finish(*sale, true);
    EXPECT_EQ(forms.timesShown<TAanmakenVerzekeringForm>(), 0);
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraag4Form>(), 1);
    // The line holds 4711 and not invoice number 9001, so the number came from the online
    // application.
    EXPECT_EQ(linePolicy(9001), "4711");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    // A duplicate of the invoice never applies for the line again.
    InvoerModus = QStringLiteral("Duplicaat");
    auto duplicate =
        ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", false});
    activate(*duplicate);
    finish(*duplicate, false);
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraagForm>(), 1);
}
