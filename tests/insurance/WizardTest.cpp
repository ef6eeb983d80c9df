#include "FakeInsurer.h"
#include "PolicyFixture.h"

#include "insurance/WebservicesAanvraag2Form.h"
#include "insurance/WebservicesAanvraag3Form.h"
#include "insurance/WebservicesAanvraag4Form.h"
#include "insurance/WebservicesAanvraagForm.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/SmallestScreen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;

namespace
{
// Expected when the service answers with neither data nor an error row, the error0 scenario in the
// refusal test.
const QString NoRows = "Er is iets fout gegaan met de communicatie naar KOVA; svp opnieuw proberen!";
}

// The wizard on the scratch row of order line 1 (Gazelle Orange, 899,00, frame GZ123) against the
// stand-in service; shops' insurers as PolicyTest has them.
class WizardTest : public PolicyTest
{
protected:
    void SetUp() override
    {
        PolicyTest::SetUp();
        // One second keeps the silence scenarios short, since each of them waits out the whole
        // timeout.
        server.writeSettings({{"TimeoutSeconds", "1"}});
    }
    // Step 1 for a finished sale, shown through the script.
    void runWizard(bool dealerEdition = true)
    {
        // The key number has 13 characters on purpose: step 3 and the commit are expected to carry
        // its first ten, SL-0123456. Each run calls row() anew, so a second run in one test does
        // not start with the policy number of the first.
        Table &tempTabel = row(1, {{"SleutelNr", "SL-0123456789"}, {"TagId", "CHIP42"}});
        auto wizard = ModalForms::create<TWebservicesAanvraagForm>(*sale, tempTabel, dealerEdition);
        ModalForms::show(wizard.get());
    }
    QList<QJsonObject> requests(const QString &operation) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject &r : server.requests())
            if (r["operation"].toString() == operation || r.contains("refused"))
                result.append(r);
        return result;
    }
    // Steps 1 and 2 go forward with their defaults.
    void forwardTo3()
    {
        // The result is read after the click, because the click runs the later steps and settles
        // how this form ends. Tests that need other behaviour in step 3 or 4 register that
        // themselves.
        forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
            click(f, "VolgendeBitBtn");
            return f.result();
        });
        forms.on<TWebservicesAanvraag2Form>([](TWebservicesAanvraag2Form &f) {
            click(f, "VolgendeBitBtn");
            return f.result();
        });
    }

    // Google Test builds a new fixture for each test, so the request list and the script's counts
    // start empty every time.
    FakeInsurer server;
    ModalFormScript forms;
};

// The full path: each step's defaults are checked, some are changed, and the same values are then
// followed into the three requests, the scratch row and the printed page.
TEST_F(WizardTest, AnApplicationGoesOutWithThePartsValuesAndKeepsItsNumber)
{
    PromptRecorder prompts;
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        EXPECT_EQ(f.windowTitle(), "Aaanvraag verzekering via Web (1)");
        EXPECT_EQ(f.StapGroupBox->title(), "Stap 1 van 4");
        EXPECT_EQ(f.ObjectLabel->text(), "Object: Gazelle Orange");
        EXPECT_EQ(text(f, "IngangsdatumMaskEdit"), "31-01-2024");
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag2Form>([](TWebservicesAanvraag2Form &f) {
        EXPECT_EQ(f.StapGroupBox->title(), "Stap 2 van 4");
        EXPECT_EQ(f.TariefgroepComboBox->count(), 3);
        EXPECT_EQ(f.LandComboBox->currentText(), "Nederland");
        EXPECT_EQ(text(f, "PostcodeEdit"), "9712AB");
        EXPECT_EQ(text(f, "VerzekerdBedragEdit"), "899,00");
        EXPECT_TRUE(f.IngangsdatumEdit->isReadOnly());
        // The typed date must come back as 15-06-1990 in step 3 and as 15061990 in the requests.
        // The second tariff group, rather than the default, shows that the choice itself travels
        // on: it yields terms 102 and w100_twsnr 2.
        type(f, "GeboortedatumMaskEdit", "15-06-1990");
        choose(f, "TariefgroepComboBox", "Tariefgroep 2");
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag3Form>([](TWebservicesAanvraag3Form &f) {
        // Values from three sources meet here: the choices of steps 1 and 2, the customer and
        // bicycle of the order line, and the premium and costs from the service's answer.
        for (const auto &[name, expected] :
             {std::pair{"IngangsdatumEdit", "31-01-2024"}, std::pair{"TariefgroepEdit", "Tariefgroep 2"},
              std::pair{"VoorwaardenEdit", "102"}, std::pair{"GeboortedatumEdit", "15-06-1990"},
              std::pair{"PremieEdit", "41,05"}, std::pair{"KostenEdit", "7,50"},
              std::pair{"VoornaamEdit", "Piet"}, std::pair{"AchternaamEdit", "Jansen"},
              std::pair{"AdresEdit", "Dorpsstraat"}, std::pair{"HuisnummerEdit", "12"},
              std::pair{"PostcodeEdit", "9712AB"}, std::pair{"WoonplaatsEdit", "Haren"},
              std::pair{"LandEdit", "Nederland"}, std::pair{"MerkEdit", "Gazelle"},
              std::pair{"FramenummerEdit", "GZ123"}, std::pair{"SleutelnummerEdit", "SL-0123456"},
              std::pair{"ChipIdEdit", "CHIP42"}, std::pair{"TypeSlotComboBox", "Ringslot"}})
            EXPECT_EQ(text(f, name), expected) << name;
        // The list entry joins the coverage's name and its premium, while the commit sends a code
        // for it and the paper shows the name alone.
        EXPECT_EQ(f.DekkingComboBox->itemText(0), QStringLiteral("Dekking 1 \u20ac 41,05"));
        EXPECT_TRUE(f.PremieEdit->isReadOnly());
        EXPECT_EQ(f.VoornaamEdit->maxLength(), 15);
        EXPECT_EQ(f.VerzendenBitBtn->text(), "&Verzenden");
        EXPECT_TRUE(f.PrintOfferteBitBtn->isVisibleTo(&f));
        // These characters have a meaning in markup, so the name proves that escaping on the way
        // out and reading back leave it whole: the commit must hold exactly the same five
        // characters.
        type(f, "VoornaamEdit", "P<&\"'");
        type(f, "TussenvoegselEdit", "van");
        // The year typed here ends up on the paper as 2023, while w100_bouwjr in the commit is
        // expected to be empty.
        type(f, "BouwjaarEdit", "2023");
        type(f, "RekeningnummerEdit", "123456789");
        // One choice with two results: the commit carries w100_sexe 2 and step 4 shows "Mevr.".
        setChecked(f, "MevrRadioButton", true);
        // Replaces the line's own lock, Ringslot; the commit must carry code 12 for the new
        // choice.
        choose(f, "TypeSlotComboBox", "Kettingslot");
        click(f, "VerzendenBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag4Form>([](TWebservicesAanvraag4Form &f) {
        EXPECT_EQ(text(f, "AanvraagnummerEdit"), "4711");
        EXPECT_EQ(text(f, "AanhefEdit"), "Mevr.");
        EXPECT_EQ(text(f, "RelatieEdit"), "20417 Tweewielers Mulder");
        // A successful print also closes step 4, so no other button is needed to end the wizard.
        click(f, "PrintBitBtn");
        return f.result();
    });
    runWizard();
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraag4Form>(), 1);
    // The whole path must pass without a single message; if one does appear, its text is put in
    // the failure output.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    const QList<QJsonObject> all = server.requests();
    // Steps 1, 2 and 3 send one request each, in that order. This stops the test on another count,
    // because the code below indexes the list up to 2.
    ASSERT_EQ(all.size(), 3);
    const QJsonObject groups = all[0]["row"].toObject();
    // The tariff group request pads its codes to two digits, 01 and 02, where the later two
    // requests send 1 and 2. The date loses its dashes: 31-01-2024 goes as 31012024.
    EXPECT_EQ(groups["w100_prdcd"].toString(), "01");
    EXPECT_EQ(groups["w100_applid"].toString(), "02");
    EXPECT_EQ(groups["w100_dlrnr"].toString(), "20417");
    EXPECT_EQ(groups["w100_ingdt"].toString(), "31012024");
    const QJsonObject coverages = all[1]["row"].toObject();
    // Amounts go as whole euros, so 899,00 becomes 899. The name is still empty, since the
    // customer's details are not part of a coverage request.
    for (const auto &[field, expected] :
         {std::pair{"w100_prdcd", "1"}, std::pair{"w100_tarcd", "102"}, std::pair{"w100_twsnr", "2"},
          std::pair{"w100_pc", "9712AB"}, std::pair{"w100_lndcd", "31"}, std::pair{"w100_gebdt", "15061990"},
          std::pair{"w100_vrzbdr", "899"}, std::pair{"w100_applid", "2"}, std::pair{"w100_vnaam", ""}})
        EXPECT_EQ(coverages[field].toString(), expected) << field;
    const QJsonObject commit = all[2]["row"].toObject();
    EXPECT_EQ(all[2]["operation"].toString(), "getcommitaanvraag");
    // The commit repeats the choices of the earlier steps and adds the customer and the bicycle.
    // Premium and costs are rounded to whole euros: 41,05 goes as 41 and 7,50 as 8. "Gazelle
    // Orange" is split into w100_merk and w100_type.
    for (const auto &[field, expected] : {std::pair{"w100_prdcd", "1"},
                                          std::pair{"w100_tarcd", "102"},
                                          std::pair{"w100_twsnr", "2"},
                                          std::pair{"w100_dlrnr", "20417"},
                                          std::pair{"w100_ingdt", "31012024"},
                                          std::pair{"w100_vnaam", "P<&\"'"},
                                          std::pair{"w100_tnaam", "van"},
                                          std::pair{"w100_naam", "Jansen"},
                                          std::pair{"w100_adres", "Dorpsstraat"},
                                          std::pair{"w100_hsnr", "12"},
                                          std::pair{"w100_pc", "9712AB"},
                                          std::pair{"w100_wnpl", "Haren"},
                                          std::pair{"w100_lndcd", "31"},
                                          std::pair{"w100_gebdt", "15061990"},
                                          std::pair{"w100_sexe", "2"},
                                          std::pair{"w100_reknr", "123456789"},
                                          std::pair{"w100_merk", "Gazelle"},
                                          std::pair{"w100_type", "Orange"},
                                          std::pair{"w100_framenr", "GZ123"},
                                          std::pair{"w100_slt1typ", "12"},
                                          std::pair{"w100_slt1sl", "SL-0123456"},
                                          std::pair{"w100_tagid", "CHIP42"},
                                          std::pair{"w100_dklblcd", "501"},
                                          std::pair{"w100_betcd", "2"},
                                          std::pair{"w100_frmcd", "6"},
                                          std::pair{"w100_nieuw", "1"},
                                          std::pair{"w100_vrzbdr", "899"},
                                          std::pair{"w100_premie", "41"},
                                          std::pair{"w100_kosten", "8"},
                                          std::pair{"w100_dococd", "1"},
                                          std::pair{"w100_applid", "2"},
                                          std::pair{"w100_bouwjr", ""},
                                          std::pair{"w100_plsnr", ""}})
        EXPECT_EQ(commit[field].toString(), expected) << field;

    // The line keeps its application; the paper has its number and the choices.
    EXPECT_EQ(scratchPolicy(), "4711");
    ASSERT_EQ(printed.size(), 1u);
    const ReportLines page = lines();
    EXPECT_EQ(page.text("AanvraagnrWaarde"), "4711");
    EXPECT_EQ(page.text("DekkingWaarde"), "Dekking 1");
    EXPECT_EQ(page.text("BouwjaarWaarde"), "2023");
}

// Each case answers step 1 differently and compares three things: the messages in order, whether
// step 2 opened, and whether step 1 stayed open. A second part does the same for the coverages of
// step 2.
TEST_F(WizardTest, TheListsKeepTheirLimitsAndARefusalShowsItsErrorRow)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    QList<int> groupsSeen;
    // Registered once for all cases. Only the overfull list gets this far, which is why groupsSeen
    // must end with exactly one entry.
    forms.on<TWebservicesAanvraag2Form>([&groupsSeen](TWebservicesAanvraag2Form &f) {
        groupsSeen << f.TariefgroepComboBox->count();
        click(f, "AnnulerenBitBtn");
        return f.result();
    });
    // One row per scenario: the exact messages expected, and whether the wizard goes on to step 2
    // in spite of them.
    struct Case {
        const char *scenario;
        QStringList messages;
        bool stepTwo;
    };
    const QString tooMany = "Meer dan 20 tariefgroepen gevonden!, Neem contact op met Orvicon-IT";
    // A list that is too long is cut, not refused: 22 groups give one message for each of the two
    // past the limit, and step 2 opens with 20. The other scenarios end in a single message and
    // leave step 1 open.
    for (const Case &c :
         {Case{"groups22", {tooMany, tooMany}, true}, Case{"error3", {"Fout nummer 2"}, false},
          Case{"error1", {"Fout nummer 1"}, false}, Case{"error0", {NoRows}, false},
          Case{"garbage", {"Het antwoord van KOVA is niet te lezen"}, false},
          Case{"silence", {"KOVA antwoordt niet"}, false}}) {
        server.answer(QStringLiteral("gettariefgroep=") + c.scenario);
        prompts.clear();
        // The script counts over the whole test, so each case looks at the difference.
        const int shownBefore = forms.timesShown<TWebservicesAanvraag2Form>();
        bool stayed = false;
        // Registered anew in each round because it holds a reference to that round's own variable.
        // It returns Rejected itself, as a refused step has not been closed by a button.
        forms.on<TWebservicesAanvraagForm>([&stayed](TWebservicesAanvraagForm &f) {
            click(f, "VolgendeBitBtn");
            stayed = f.isVisible(); // a refusal keeps the step open to try again
            return int(QDialog::Rejected);
        });
        runWizard();
        EXPECT_EQ(prompts.texts(), c.messages) << c.scenario;
        EXPECT_EQ(forms.timesShown<TWebservicesAanvraag2Form>() - shownBefore, c.stepTwo ? 1 : 0)
            << c.scenario;
        EXPECT_EQ(stayed, !c.stepTwo) << c.scenario;
    }
    EXPECT_EQ(groupsSeen, QList<int>{20});

    // Coverages past 20 are told one by one; a birth date that is no date sends nothing.
    server.answer("getdekking=coverages21");
    prompts.clear();
    int coverages = 0;
    // The coverage scenario has taken the place of the last tariff group scenario, so step 1 gets
    // through again here.
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag2Form>([](TWebservicesAanvraag2Form &f) {
        // February has no 31st, so the step must stay open with a message. An empty date, tried
        // next, is accepted.
        type(f, "GeboortedatumMaskEdit", "31-02-1990");
        click(f, "VolgendeBitBtn");
        EXPECT_TRUE(f.isVisible());
        type(f, "GeboortedatumMaskEdit", "");
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag3Form>([&coverages](TWebservicesAanvraag3Form &f) {
        coverages = f.DekkingComboBox->count();
        click(f, "AnnulerenBitBtn");
        return f.result();
    });
    const qsizetype before = requests("getdekking").size();
    runWizard();
    // The first message comes from the impossible date, the second from the one coverage past the
    // limit: 21 were sent and 20 are listed.
    EXPECT_EQ(prompts.texts(),
              (QStringList{"Ongeldige waarde voor dit veld.",
                           "Meer dan 20 dekkingen gevonden!, Neem contact op met Orvicon-IT"}));
    EXPECT_EQ(coverages, 20);
    const QList<QJsonObject> sent = requests("getdekking");
    ASSERT_EQ(sent.size(), before + 1); // only the empty birth date went, as the empty mask
    // An empty date keeps the field's width of eight, the length of 15061990, and is filled with
    // spaces.
    EXPECT_EQ(sent.last()["row"].toObject()["w100_gebdt"].toString(), "        ");
}

// A commit is the one request that must not go twice unnoticed. The test separates a clear
// refusal, after which sending again is free, from an outcome that is unknown, after which the
// user has to agree first.
TEST_F(WizardTest, FailedCommitsChangeNothingAndATimedOutOneAsksBeforeItGoesAgain)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    forwardTo3();
    forms.answer<TWebservicesAanvraag4Form>(QDialog::Accepted);
    // All attempts happen within one showing of step 3, because a failed commit leaves the form
    // open and what it remembers about the last attempt decides whether it asks.
    forms.on<TWebservicesAanvraag3Form>([this, &prompts](TWebservicesAanvraag3Form &f) {
        // Refused, unreadable or not trusted: told, nothing kept, nothing asked next time.
        server.answer("getcommitaanvraag=error1");
        click(f, "VerzendenBitBtn");
        server.answer("getcommitaanvraag=garbage");
        click(f, "VerzendenBitBtn");
        // Two clicks and two messages: after the plain refusal the second click went out without a
        // question.
        EXPECT_EQ(prompts.texts().size(), 2);
        EXPECT_EQ(prompts.texts().value(0), "Fout nummer 1");
        EXPECT_TRUE(prompts.texts().value(1).startsWith(
            "Het antwoord van KOVA is niet te lezen\rDe aanvraag kan wel"));
        EXPECT_EQ(scratchPolicy(), "");
        EXPECT_TRUE(f.isVisible());

        // No answer in time: it may have arrived, so sending again asks first.
        server.answer("getcommitaanvraag=silence");
        // Scripted before this click, not after it: the unreadable answer just before also left
        // open whether the application had arrived. The silence that follows calls for the next
        // question in the same way.
        prompts.expect(Prompts::Kind::YesNo, "Aanvraag opnieuw verzenden ?", Prompts::Answer::Yes);
        click(f, "VerzendenBitBtn");
        EXPECT_TRUE(prompts.texts().last().startsWith("KOVA antwoordt niet"));
        const qsizetype sent = requests("getcommitaanvraag").size();
        prompts.expect(Prompts::Kind::YesNo, "Aanvraag opnieuw verzenden ?", Prompts::Answer::No);
        click(f, "VerzendenBitBtn");
        EXPECT_EQ(requests("getcommitaanvraag").size(), sent); // No: nothing went
        server.answer("getcommitaanvraag=ok");
        prompts.expect(Prompts::Kind::YesNo, "Aanvraag opnieuw verzenden ?", Prompts::Answer::Yes);
        click(f, "VerzendenBitBtn");
        return f.result();
    });
    runWizard();
    // Zero means that all three questions were really asked: once answered No and twice Yes.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(scratchPolicy(), "4711");
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraag4Form>(), 1);

    // A number the line cannot hold is shown instead.
    server.answer("getcommitaanvraag=bignumber");
    prompts.clear();
    // One click is enough: the question belonged to the form of the previous run, and this new one
    // has nothing outstanding.
    forms.on<TWebservicesAanvraag3Form>([](TWebservicesAanvraag3Form &f) {
        click(f, "VerzendenBitBtn");
        return f.result();
    });
    runWizard();
    // The application was accepted, yet nothing is kept: not the long number, not a part of it,
    // and not the 4711 of the run before.
    EXPECT_EQ(scratchPolicy(), "");
    EXPECT_TRUE(prompts.wasShown("Aanvraagnummer 1234567890 past niet"));

    // No settings fit to use: nothing sent at all.
    server.writeSettings({}, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    prompts.clear();
    // Earlier runs in this test have sent requests already, so the total is compared with this
    // count and not with zero.
    const qsizetype before = server.requests().size();
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return int(QDialog::Rejected);
    });
    runWizard();
    EXPECT_EQ(server.requests().size(), before);
    // The settings were written readable for others (ReadOther). The wizard will not use such a
    // file, and its message names the command that puts the permissions right.
    EXPECT_TRUE(prompts.wasShown("chmod 600"));
}

// Twelve coverages are offered to a page with room for ten, so the last two must be left out
// without disturbing the rest.
TEST_F(WizardTest, AnOfferPrintsTheFirstTenCoverages)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    server.answer("getdekking=coverages12");
    forwardTo3();
    forms.on<TWebservicesAanvraag3Form>([](TWebservicesAanvraag3Form &f) {
        click(f, "PrintOfferteBitBtn");
        // Printing an offer submits nothing, so the application can still be sent from the same
        // step afterwards.
        EXPECT_TRUE(f.VerzendenBitBtn->isEnabled());
        click(f, "AnnulerenBitBtn");
        return f.result();
    });
    runWizard();
    ASSERT_EQ(printed.size(), 1u);
    const ReportLines page = lines();
    // No application has been made, so the paper shows 0 as its number.
    EXPECT_EQ(page.text("AanvraagnrWaarde"), "0");
    EXPECT_EQ(page.text("Dekking10"), "Dekking 10");
    EXPECT_EQ(page.text("Premie10"), "50,50");
    EXPECT_EQ(page.text("Dekking11"), "(none)");
    EXPECT_EQ(page.text("Vakje11"), "(none)");
    EXPECT_EQ(page.text("DekkingWaarde"), "(none)"); // the application's coverage line is not on the offer
    // The two are the tariff groups and the coverages.
    EXPECT_TRUE(server.requests().size() == 2);      // nothing submitted
}

// The same wizard started from the policy form: it sends no application but hands the chosen
// values back to the form. The test also steps back from step 3 once and cancels a second
// calculation.
TEST_F(WizardTest, ThePremiumCalculationFillsThePolicyFormAndItsCancelClearsIt)
{
    PromptRecorder prompts;
    auto form = policyForm();
    choose(*form, "VerzekeraarComboBox", "Kova Verzekeringen");
    // Counts the showings of step 3, so that one handler can go back the first time and accept the
    // second time.
    int step3 = 0;
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag2Form>([](TWebservicesAanvraag2Form &f) {
        choose(f, "TariefgroepComboBox", "Tariefgroep 3");
        // This click runs step 3 in full. Going back there returns control to this line with step
        // 2 still open, and the next click opens step 3 again.
        click(f, "VolgendeBitBtn");
        EXPECT_TRUE(f.isVisible()); // step 3 went back
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag3Form>([&step3](TWebservicesAanvraag3Form &f) {
        if (++step3 == 1) {
            click(f, "VorigeBitBtn");
            return f.result();
        }
        // In this mode the button takes the values over instead of sending them, and the buttons
        // for an offer are hidden.
        EXPECT_EQ(f.VerzendenBitBtn->text(), "Overnemen");
        EXPECT_FALSE(f.PrintOfferteBitBtn->isVisibleTo(&f));
        EXPECT_FALSE(f.VoorbeeldOfferteBitBtn->isVisibleTo(&f));
        // The second coverage, so that the values taken over cannot be mistaken for the defaults:
        // its premium is 42,10, not 41,05.
        f.DekkingComboBox->setCurrentIndex(1);
        click(f, "VerzendenBitBtn");
        return f.result();
    });
    click(*form, "KOVAPremieBerBitBtn");
    EXPECT_EQ(step3, 2);
    EXPECT_EQ(text(*form, "DekkingComboBox"), "Dekking 2");
    // The code follows the tariff group, not the coverage: group 3 gives 103, as group 2 gives 102
    // in the application test.
    EXPECT_EQ(text(*form, "DekkingsCodeEdit"), "103");
    EXPECT_EQ(text(*form, "IngangsdatumMaskEdit"), "31-01-2024");
    EXPECT_EQ(text(*form, "PremieEdit"), "42,10");
    EXPECT_EQ(text(*form, "CertKostenEdit"), "7,50");
    // A later change of the amount finds no coverage of that name in the tables: the code stays.
    type(*form, "VerzekerdbedragEdit", "950,00");
    EXPECT_EQ(text(*form, "DekkingsCodeEdit"), "103");
    // The standard edition's dealer is the chosen insurer's; nothing was applied for.
    const QList<QJsonObject> all = server.requests();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all[0]["row"].toObject()["w100_dlrnr"].toString(), "31000");
    for (const QJsonObject &r : all)
        EXPECT_NE(r["operation"].toString(), "getcommitaanvraag");

    // "&Annuleren" in the premium calculation clears what it would have filled.
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "AnnulerenBitBtn");
        return f.result();
    });
    click(*form, "KOVAPremieBerBitBtn");
    EXPECT_EQ(form->DekkingComboBox->count(), 0);
    EXPECT_EQ(text(*form, "DekkingsCodeEdit"), "");
    // Trimmed, because an empty date mask may still give its blanks as text.
    EXPECT_EQ(text(*form, "IngangsdatumMaskEdit").trimmed(), "");
    EXPECT_EQ(text(*form, "PremieEdit"), "0,00");
    EXPECT_EQ(text(*form, "CertKostenEdit"), "0,00");
    // The application from the same form never touches it.
    choose(*form, "VerzekeraarComboBox", "Tweewieler Assuradeuren");
    // Read after the insurer is chosen, so that only the wizard can make a difference. The handler
    // that cancels step 1 is still in force: here the same cancel must leave the premium alone.
    const QString premie = text(*form, "PremieEdit");
    click(*form, "WebServicesBitBtn");
    EXPECT_EQ(text(*form, "PremieEdit"), premie);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

// The counterpart of the previous test: with the same insurer chosen, this edition must send 20417
// where the standard edition sent 31000.
TEST_F(WizardTest, TheInsurersEditionUsesTheFirstInsurersDealerNumber)
{
    PromptRecorder prompts;
    auto form = policyForm({}, true);
    choose(*form, "VerzekeraarComboBox", "Kova Verzekeringen");
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return int(QDialog::Rejected);
    });
    // Step 2 is turned away at once, so the single request is the one for the tariff groups, which
    // already carries the dealer number.
    forms.answer<TWebservicesAanvraag2Form>(QDialog::Rejected);
    click(*form, "KOVAPremieBerBitBtn");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0]["row"].toObject()["w100_dlrnr"].toString(), "20417");
}

TEST_F(WizardTest, AFaultIsShownWithTheServicesCredentialsBlanked)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // The star applies the fault to whichever operation is asked for.
    server.answer("*=fault");
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return int(QDialog::Rejected);
    });
    runWizard();
    // The fault's text mentions the user and the password, and both must be masked before it is
    // shown. The loop below also looks for the real password, in case the wording changes.
    EXPECT_EQ(prompts.texts(), QStringList{"Onbekende dealer voor gebruiker **** met wachtwoord ****"});
    for (const QString &shown : prompts.texts())
        EXPECT_FALSE(shown.contains(FakeInsurer::Wachtwoord));
}

// An https address whose server speaks plain http: the wizard tells it in Dutch alone, nothing sent.
TEST_F(WizardTest, AServerThatSpeaksNoHttpsIsToldInDutchAlone)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    server.writeSettings({{"Endpoint", QStringLiteral("https://127.0.0.1:%1/wsa/wsa1").arg(server.plainPort)},
                          {"TimeoutSeconds", "5"}});
    forms.on<TWebservicesAanvraagForm>([](TWebservicesAanvraagForm &f) {
        click(f, "VolgendeBitBtn");
        return int(QDialog::Rejected);
    });
    runWizard();
    // Comparing the complete list also rules out a second message or an added technical text from
    // the network library.
    EXPECT_EQ(prompts.texts(), QStringList{"Geen beveiligde verbinding met KOVA: de server op dit adres bood geen "
                                           "certificaat aan en spreekt geen https; er is niets verzonden"});
    EXPECT_TRUE(server.requests().isEmpty());
}

// Once the service has given a number, later trouble must not lose it or cause a second
// application. First the row cannot be written, then the printer fails.
TEST_F(WizardTest, AnApplicationThatWentInShowsItsNumberWhenTheLineOrThePrinterFails)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    forwardTo3();
    int step3 = 0;
    forms.on<TWebservicesAanvraag3Form>([this, &step3](TWebservicesAanvraag3Form &f) {
        // The trigger is made here and not before the run, because runWizard() still has to fill
        // the row. From then on SQLite aborts each update of that table, so storing the number
        // fails.
        ++step3;
        // The sale's row cannot be written just as the application comes back.
        db().exec(QStringLiteral("CREATE TRIGGER \"Vol\" BEFORE UPDATE ON \"%1\" BEGIN SELECT "
                                 "RAISE(ABORT, 'schijf vol'); END")
                      .arg(scratch->TempTabel->tableName()));
        click(f, "VerzendenBitBtn");
        return f.result();
    });
    QList<bool> openAfterPrint;
    forms.on<TWebservicesAanvraag4Form>([this, &openAfterPrint](TWebservicesAanvraag4Form &f) {
        EXPECT_EQ(text(f, "AanvraagnummerEdit"), "4711");
        // setPrinter returns the printer it replaces. The fixture's own is kept and put back
        // before the second click, so that this page lands in printed.
        const AfterSalePrint::Printer kept = AfterSalePrint::setPrinter([](const ReportDocument &) {
            return Result::failure(QStringLiteral("Er is geen printer beschikbaar."));
        });
        click(f, "PrintBitBtn");
        openAfterPrint << f.isVisible(); // not printed: the step stays to print it still
        AfterSalePrint::setPrinter(kept);
        click(f, "PrintBitBtn");
        openAfterPrint << f.isVisible();
        return f.result();
    });
    runWizard();
    // The failed save does not bring step 3 back, which leaves no button to send the same
    // application again.
    EXPECT_EQ(step3, 1);
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraag4Form>(), 1);
    EXPECT_TRUE(prompts.wasShown("Aanvraagnummer 4711 kon niet bij de verkoopregel worden bewaard"));
    EXPECT_TRUE(prompts.wasShown("Er is geen printer beschikbaar."));
    EXPECT_EQ(openAfterPrint, (QList<bool>{true, false}));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(requests("getcommitaanvraag").size(), 1); // sent once
}

// Runs five kinds of failure in step 1 and the same five in step 2. After each of them the policy
// form must be unchanged and the step still open.
TEST_F(WizardTest, AFailedPremiumCalculationLeavesThePolicyFormAsItWas)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = policyForm();
    choose(*form, "VerzekeraarComboBox", "Kova Verzekeringen");
    // Recognisable amounts, so that clearing them to 0,00 or overwriting them would show.
    type(*form, "PremieEdit", "12,34");
    type(*form, "CertKostenEdit", "5,00");
    // Takes a picture of the five fields that the calculation fills, to compare before, during and
    // after.
    const auto shown = [&form] {
        return QStringList{text(*form, "DekkingComboBox"), text(*form, "DekkingsCodeEdit"),
                           text(*form, "IngangsdatumMaskEdit"), text(*form, "PremieEdit"),
                           text(*form, "CertKostenEdit")};
    };
    const QStringList before = shown();
    QStringList afterEach;
    // Called from inside a step's handler, with that step as its argument. Failures are collected
    // by name instead of stopping, so the report lists all the scenarios that went wrong.
    const auto tryEach = [&](QDialog &step, const QString &operation) {
        for (const char *scenario : {"error3", "error0", "garbage", "fault", "silence"}) {
            server.answer(operation + "=" + scenario);
            click(step, "VolgendeBitBtn");
            if (shown() != before || !step.isVisible())
                afterEach << operation + "=" + scenario;
        }
        // Back to normal answers; otherwise the last scenario, silence, would keep the next click
        // from reaching the following step.
        server.answer({});
    };
    forms.on<TWebservicesAanvraagForm>([&](TWebservicesAanvraagForm &f) {
        tryEach(f, "gettariefgroep");
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag2Form>([&](TWebservicesAanvraag2Form &f) {
        tryEach(f, "getdekking");
        // Closing a step this way keeps the form's values, unlike the cancel button, which clears
        // them.
        return int(QDialog::Rejected); // closed without "&Annuleren"
    });
    click(*form, "KOVAPremieBerBitBtn");
    EXPECT_EQ(forms.timesShown<TWebservicesAanvraag2Form>(), 1);
    EXPECT_TRUE(afterEach.isEmpty()) << afterEach.join(' ').toStdString();
    EXPECT_EQ(shown(), before);
    // Two steps with five failures each, and exactly one message per failure.
    EXPECT_EQ(prompts.texts().size(), 10);
}

// Each step shows whole, its buttons included, on the smallest screen the program accepts: the
// application walked to its summary, and step 3 as the premium calculation shows it.
TEST_F(WizardTest, EveryStepFitsTheSmallestScreen)
{
    PromptRecorder prompts;
    // A longer list of coverages than the default, so that step 3 is measured with more content.
    server.answer("getdekking=coverages12");
    QStringList measured;
    // Notes the form's class, then checks the form's size and the place of each button. The noted
    // names prove at the end that no step was skipped.
    const auto measure = [&measured](QWidget &step) {
        measured << QString::fromLatin1(step.metaObject()->className());
        EXPECT_TRUE(SmallestScreen::fits(step));
        for (QPushButton *button : step.findChildren<QPushButton *>()) {
            // Hidden buttons take no part, such as those for an offer during the premium
            // calculation.
            if (!button->isVisibleTo(&step))
                continue;
            // A button may sit inside a group box, where its position is relative to that box;
            // mapTo converts it to the form's own coordinates before the comparison.
            const QRect shown(button->mapTo(&step, QPoint()), button->size());
            EXPECT_TRUE(step.rect().contains(shown)) << button->objectName().toStdString();
        }
    };
    forms.on<TWebservicesAanvraagForm>([&](TWebservicesAanvraagForm &f) {
        measure(f);
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag2Form>([&](TWebservicesAanvraag2Form &f) {
        measure(f);
        click(f, "VolgendeBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag3Form>([&](TWebservicesAanvraag3Form &f) {
        measure(f);
        // One handler serves both runs and tells them apart by the button's text: the application
        // goes on to step 4, the premium calculation ends here.
        if (f.VerzendenBitBtn->text() == "Overnemen")
            click(f, "AnnulerenBitBtn");
        else
            click(f, "VerzendenBitBtn");
        return f.result();
    });
    forms.on<TWebservicesAanvraag4Form>([&](TWebservicesAanvraag4Form &f) {
        measure(f);
        click(f, "AfsluitenBitBtn");
        return f.result();
    });
    runWizard();
    auto policy = policyForm();
    choose(*policy, "VerzekeraarComboBox", "Kova Verzekeringen");
    click(*policy, "KOVAPremieBerBitBtn");
    // Four steps of the application followed by three of the premium calculation, which has no
    // step 4.
    EXPECT_EQ(measured, (QStringList{"TWebservicesAanvraagForm", "TWebservicesAanvraag2Form",
                                     "TWebservicesAanvraag3Form", "TWebservicesAanvraag4Form",
                                     "TWebservicesAanvraagForm", "TWebservicesAanvraag2Form",
                                     "TWebservicesAanvraag3Form"}));
}
