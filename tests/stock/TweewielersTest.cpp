/*
 * Drives the Tweewielers maintenance form through its named widgets, as a user would, and checks
 * both what the form shows and what ends up in the database. A test usually stores articles and
 * bikes through the fixture, opens the form, types the two-part key, and then changes, inserts or
 * deletes. Articles live in 2WIELERS and their bikes in SPECIFIC, and much of the checking is
 * about keeping the article's Aantal in step with its bike rows. Message boxes and modal dialogs
 * have to be scripted before the click or key press that opens them, because that call returns
 * only once they are closed.
 */
#include "stock/OndSpec.h"
#include "stock/OndTwee.h"
#include "stock/ZknType.h"

#include "StockFixture.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

// The adjacent literals join into one string, with a carriage return as the line break inside the
// message.
const QString LowerRefused = QStringLiteral("Aantal kan niet lager zijn dan aantal specificaties\r"
                                            "eventueel via dubbelklik op een specificatieregel deze eerst verwijderen !");

// Shared steps on top of the stock fixture. They build on each other: a form comes from openForm,
// findArticle types the key, and change does that before entering the Changing state.
class TweewielersTest : public StockFixture
{
protected:
    // The caller has to keep the returned holder for as long as it drives the form; the other
    // helpers take only a reference.
    ModalForms::Holder<TOnderhoudVoorraadTweewielersForm> openForm()
    {
        auto form = ModalForms::create<TOnderhoudVoorraadTweewielersForm>();
        activate(*form);
        return form;
    }
    // No search button is pressed: typing the two key fields is enough for the form to show the
    // article.
    void findArticle(TOnderhoudVoorraadTweewielersForm &form, const QString &levKey, const QString &artikelNr)
    {
        type(form, "ZoekEditLev", levKey);
        type(form, "ZoekEditArt", artikelNr);
    }
    // The assertion ends only this helper when it fails. The calling test carries on, so a failure
    // here can bring further failures after it.
    void change(TOnderhoudVoorraadTweewielersForm &form, const QString &levKey, const QString &artikelNr)
    {
        findArticle(form, levKey, artikelNr);
        click(form, "WijzigenBitBtn");
        ASSERT_EQ(form.state(), State::Changing);
    }
    // A new article with every field the save asks for; the group and subgroup as given.
    void typeNewArticle(TOnderhoudVoorraadTweewielersForm &form, const QString &artikelNr, const QString &groep,
                        const QString &subgroep)
    {
        // The group is typed before the subgroup because the subgroup list depends on it. Aantal
        // is left alone, so a test using this helper also covers saving an empty count.
        click(form, "InvoegenBitBtn");
        type(form, "ZoekEditLev", "GAZ");
        type(form, "ZoekEditArt", artikelNr);
        type(form, "GroepComboBox", groep);
        type(form, "SubGroepComboBox", subgroep);
        choose(form, "MerkDBLookupComboBox", "Gazelle");
        type(form, "TypeDBEdit", "Chamonix");
        choose(form, "LeverancierDBLookUpComboBox", "Gazelle");
        choose(form, "ArtikelSoortDBComboBox", "Nieuw");
        choose(form, "BtwComboBox", "21%");
    }
};

} // namespace

TEST_F(TweewielersTest, RaisingAantalBooksPlaceholdersAfterTheHighestBike)
{
    // The numbers 1 and 4 leave a gap on purpose. Raising Aantal from 2 to 5 needs 5 - 2 = 3 new
    // bikes, and they get 5, 6 and 7; the free numbers 2 and 3 are not filled.
    addArticle("A1", "GAZ", 2);
    addBike("A1", "GAZ", 1, "GZ111");
    addBike("A1", "GAZ", 4, "GZ444");
    // One bike numbered 300 separates the highest number from the count: the next bike must be
    // 301, where counting rows would give 2.
    addArticle("A300", "GAZ", 1);
    addBike("A300", "GAZ", 300);
    auto form = openForm();

    change(*form, "GAZ", "A1");
    type(*form, "AantalDBEdit", "5");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 4, 5, 6, 7}));
    // The existing bikes are 1 and 4, so SpecNr >= 5 picks out just the placeholders that the save
    // added.
    const auto added = db().select("SELECT \"FrameNr\", \"Datum\", \"Inkoopprys\", \"Afdruk\" FROM \"SPECIFIC\" "
                                   "WHERE \"ArtikelNr\" = 'A1' AND \"SpecNr\" >= 5");
    ASSERT_EQ(added.size(), 3);
    for (const SqlRow &bike : added) {
        EXPECT_EQ(bike.value(0).toString(), "~");
        EXPECT_EQ(bike.value(1).toDate(), QDate::currentDate());
        EXPECT_DOUBLE_EQ(bike.value(2).toDouble(), 612.5); // the article's purchase price
        EXPECT_EQ(bike.value(3).toString(), "N");
    }
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 5);
    // The grid has to show the new rows straight after the save, without the article being looked
    // up again.
    EXPECT_EQ(form->SpecificDBGrid->model()->rowCount(), 5);

    change(*form, "GAZ", "A300");
    type(*form, "AantalDBEdit", "2");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(bikeNumbers("A300", "GAZ"), QList<int>({300, 301}));
}

// Aantal counts the bikes: never below them, and below zero only for an article without bikes.
TEST_F(TweewielersTest, AantalBelowTheBikesIsRefusedAndSetBack)
{
    // The field bikes is both the stored Aantal and the number of bike rows at the start; stored
    // is the Aantal expected in the database after the save attempt.
    struct Case {
        int bikes;
        QString typed;
        bool refused;
        int stored;
    };
    // With two bikes the values 1, 0 and -3 are all refused and 2 stays stored. Without bikes -3
    // is accepted and stored as it is.
    const Case cases[] = {{2, "1", true, 2}, {2, "0", true, 2}, {2, "-3", true, 2}, {0, "-3", false, -3}};
    int n = 0;
    // Each case gets its own article, L1 to L4, and its own form, because a refused save leaves
    // the form in the Changing state.
    for (const Case &c : cases) {
        const QString artikelNr = QStringLiteral("L%1").arg(++n);
        addArticle(artikelNr, "BAT", c.bikes);
        for (int i = 1; i <= c.bikes; ++i)
            addBike(artikelNr, "BAT", i);
        auto form = openForm();
        change(*form, "BAT", artikelNr);
        type(*form, "AantalDBEdit", c.typed);
        PromptRecorder prompts;
        if (c.refused)
            prompts.expect(Kind::Error, LowerRefused);
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(form->state(), c.refused ? State::Changing : State::Browsing) << c.typed.toStdString();
        // After a refusal the field shows the number of bikes again and has the focus, so the user
        // can correct it at once.
        if (c.refused) {
            EXPECT_EQ(text(*form, "AantalDBEdit"), QString::number(c.bikes));
            EXPECT_EQ(focusedName(), "AantalDBEdit");
        }
        EXPECT_EQ(articleValue(artikelNr, "BAT", "Aantal").toInt(), c.stored);
        EXPECT_EQ(bikeNumbers(artikelNr, "BAT").size(), c.bikes);
    }
}

TEST_F(TweewielersTest, NewArticlesTakeTheGroupAndTheSubgroupOfThatGroup)
{
    // The position of a rate is what an article stores: choosing 21%, written here as BTW2, gives
    // Btw 2 in the saved row.
    writeIni("FINANCIEEL", "BTW0", "0%");
    writeIni("FINANCIEEL", "BTW1", "9%");
    writeIni("FINANCIEEL", "BTW2", "21%");
    // A subgroup name that two groups use.
    db().exec("INSERT INTO \"SUBGROEP\" VALUES (19, 2, 1, 'Stadsfietsen')");
    // Exists beforehand so that the first insert below runs into a key that is already taken.
    addArticle("A1", "GAZ", 0);
    auto form = openForm();
    PromptRecorder prompts;

    typeNewArticle(*form, "A1", "Fietsen", "Stadsfietsen");
    prompts.expect(Kind::Error, "De ingegeven tweewieler bestaat reeds");
    click(*form, "OpslaanBitBtn");
    // The refused duplicate leaves the form inserting, so the test has to cancel before it can
    // start another new article.
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    click(*form, "AnnulerenBitBtn");

    typeNewArticle(*form, "B2", "Bromfietsen en scooters", "Stadsfietsen");
    EXPECT_EQ(text(*form, "SoortLabel"), "Motornr");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(articleValue("B2", "GAZ", "GroepNr").toInt(), 2);
    // Two groups have a subgroup called Stadsfietsen. Getting 19 shows that the name is looked up
    // within the chosen group 2 and not across all groups.
    EXPECT_EQ(articleValue("B2", "GAZ", "SubGroepNr").toInt(), 19);
    EXPECT_EQ(articleValue("B2", "GAZ", "Btw").toInt(), 2);
    EXPECT_EQ(articleValue("B2", "GAZ", "Merk").toInt(), 1);
    const QVariant aantal = articleValue("B2", "GAZ", "Aantal"); // left empty: none in stock, not NULL
    EXPECT_FALSE(aantal.isNull());
    EXPECT_EQ(aantal.toInt(), 0);

    // Names typed that are not in the lists are told on leaving them (the focus goes back each
    // time), and save as the defaults.
    PromptRecorder told;
    // These messages may come more than once as the focus moves, so they are not scripted one by
    // one but looked up afterwards with wasShown.
    told.allowUnscriptedMessages();
    typeNewArticle(*form, "C3", "Tandems", "");
    // An unknown group has no subgroups to offer, so the list must be empty rather than keep those
    // of an earlier group.
    EXPECT_EQ(form->SubGroepComboBox->count(), 0);
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(articleValue("C3", "GAZ", "GroepNr").toInt(), 1);
    EXPECT_EQ(articleValue("C3", "GAZ", "SubGroepNr").toInt(), 0);
    EXPECT_TRUE(told.wasShown(Kind::Information, "Onbekende groep!"));
    // This has to be checked before D4 is typed, because the same recorder goes on collecting and
    // D4 does bring up the subgroup message.
    EXPECT_FALSE(told.wasShown(Kind::Information, "Onbekende subgroep!"));

    typeNewArticle(*form, "D4", "Bromfietsen en scooters", "Ligfietsen");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(articleValue("D4", "GAZ", "GroepNr").toInt(), 2);
    // A known group with an unknown subgroup keeps the group and stores 0 for the subgroup; C3
    // above, with an unknown group, fell back to group 1.
    EXPECT_EQ(articleValue("D4", "GAZ", "SubGroepNr").toInt(), 0);
    EXPECT_TRUE(told.wasShown(Kind::Information, "Onbekende subgroep!"));
    // None of the saved articles had a count typed, so no placeholder bikes may have been booked.
    EXPECT_EQ(count("SPECIFIC"), 0);
}

// Opening the box's own list, or a message box taking the focus, does not leave the box: only a
// real leaving tells the name is unknown.
TEST_F(TweewielersTest, AnUnknownGroupIsToldOnlyWhenTheUserLeavesTheBox)
{
    addArticle("A1", "GAZ", 0);
    auto form = openForm();
    change(*form, "GAZ", "A1");
    // Sets the text directly, without key presses, so the box holds a name that matches no group
    // while no message has been due yet.
    form->GroepComboBox->setEditText("Fiet"); // half typed
    PromptRecorder prompts;
    // The focus events are made by hand to control their reason. A popup reason stands for the box
    // opening its own list, an active window reason for another window coming to the front.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(form->GroepComboBox, &out);
    }
    EXPECT_TRUE(prompts.shown().empty());
    // Scripted only now, after the check that nothing was shown, so the message can belong only to
    // the Tab event below.
    prompts.expect(Kind::Information, "Onbekende groep!");
    QFocusEvent tabbedAway(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->GroepComboBox, &tabbedAway);
}

TEST_F(TweewielersTest, TheSaveNamesWhatIsMissing)
{
    auto form = openForm();
    PromptRecorder prompts;
    click(*form, "InvoegenBitBtn");
    prompts.expect(Kind::Information, "U moet een leverancier en/of artikelnummer invullen!");
    click(*form, "OpslaanBitBtn");
    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "N1");
    // Each message is paired with the action that satisfies it. The order must follow the order in
    // which the save checks the fields, since it reports one missing field at a time.
    const QList<QPair<QString, std::function<void()>>> steps{
        {"U moet een merk invullen!", [&] { choose(*form, "MerkDBLookupComboBox", "Batavus"); }},
        {"U moet een type invullen!", [&] { type(*form, "TypeDBEdit", "Mambo"); }},
        {"U moet een leverancier invullen!", [&] { choose(*form, "LeverancierDBLookUpComboBox", "Batavus"); }},
        {"U moet Nieuw/Gebruikt invullen!", [&] { choose(*form, "ArtikelSoortDBComboBox", "Gebruikt"); }},
        {"Btw correct invullen !", [&] { choose(*form, "BtwComboBox", ""); }}};
    // Saving comes before filling: the save must name the missing field and stay in Inserting, and
    // the fill then lets the next save get as far as the next check.
    for (const auto &[message, fill] : steps) {
        prompts.expect(Kind::Information, message);
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(form->state(), State::Inserting) << message.toStdString();
        fill();
    }
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(articleValue("N1", "GAZ", "Artikelsoort").toString(), "Gebruikt");
    EXPECT_EQ(articleValue("N1", "GAZ", "GroepNr").toInt(), 1); // no group typed
}

TEST_F(TweewielersTest, ABikeDeletedInTheGridTakesAantalWithItEvenWhenTheChangeIsCancelled)
{
    addArticle("A1", "GAZ", 3);
    for (int i = 1; i <= 3; ++i)
        addBike("A1", "GAZ", i);
    auto form = openForm();
    change(*form, "GAZ", "A1");
    // An unsaved edit next to the bike delete, so that cancelling has something to drop.
    type(*form, "KleurDBEdit", "Rood");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U deze specificatie verwijderen ?", Prompts::Answer::Yes);
    // Ctrl+Delete removes the bike on the current grid row, here number 1, after the question is
    // answered with Yes.
    pressKey(*form, "SpecificDBGrid", Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({2, 3}));
    EXPECT_EQ(text(*form, "AantalDBEdit"), "2");
    click(*form, "AnnulerenBitBtn");
    // The bike is already gone from the database, so cancelling must not bring back the old count
    // of 3.
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 2);
    EXPECT_EQ(articleValue("A1", "GAZ", "Kleur").toString(), ""); // the rest of the change is dropped
}

// An open order line could never be booked without its article: the delete waits until none is left.
TEST_F(TweewielersTest, DeletingAnArticleRemovesItsBikesOnceNoOrderLineIsOpen)
{
    addArticle("A1", "GAZ", 2);
    addBike("A1", "GAZ", 1);
    addBike("A1", "GAZ", 2);
    addArticle("A2", "GAZ", 1);
    addBike("A2", "GAZ", 1);
    db().exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\", \"Geleverd\", \"Open\") "
              "VALUES (1, 'A1', 'GAZ', 2, 0, 'Ja'), (2, 'A1', 'GAZ', 1, 1, 'Nee'), (3, 'A1', 'GAZ', 1, 0, 'Ja')");
    auto form = openForm();
    findArticle(*form, "GAZ", "A1");
    // The red button text marks an article that still has open order lines.
    EXPECT_EQ(form->InBestellingBitBtn->styleSheet(), "color: red");
    {
        // The recorder lives in its own block so that the refusal is dealt with before the next
        // recorder scripts the question.
        PromptRecorder prompts; // refused before the question
        prompts.expect(Kind::Error, "Deze tweewieler staat nog in bestelling (bestelregel 1, 3) en kan niet worden "
                                    "verwijderd.");
        click(*form, "VerwijderenBitBtn");
    }
    EXPECT_EQ(count("2WIELERS"), 2);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 2}));

    // The order lines are closed behind the form's back, after which the key is typed again before
    // the second attempt.
    db().exec("UPDATE \"BESTEL\" SET \"Open\" = 'Nee'");
    findArticle(*form, "GAZ", "A1");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U deze Tweewieler en de eventuele specificaties verwijderen ?",
                   Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("2WIELERS"), 1);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>());
    EXPECT_EQ(bikeNumbers("A2", "GAZ"), QList<int>({1}));
    // The order lines themselves stay, including those that name the deleted article.
    EXPECT_EQ(count("BESTEL"), 3);
    // After the delete the form moves on to the remaining article, whose bike is untouched and
    // which has nothing on order.
    EXPECT_EQ(text(*form, "ZoekEditArt"), "A2");
    EXPECT_EQ(form->InBestellingBitBtn->styleSheet(), "");
}

TEST_F(TweewielersTest, TheBikeDialogEditsAndDeletesTheBikeChosenInTheGrid)
{
    // Set before the form and dialog are created; the dialog is then expected to have its
    // Kenteken, MeldCode and DatumAfgifte fields disabled.
    makeMainWindow()->VerkoopBromfietsen = "NEE";
    addArticle("A1", "GAZ", 2);
    addBike("A1", "GAZ", 1);
    addBike("A1", "GAZ", 2, "GZ222");
    auto form = openForm();
    findArticle(*form, "GAZ", "A1");
    PromptRecorder prompts;
    // While browsing, Return in the grid gives only this hint. The dialog opens once the article
    // is being changed.
    prompts.expect(Kind::Information, "Via <Wijzigen> kunnen specificaties gewijzigd worden !");
    pressKey(*form, "SpecificDBGrid", Qt::Key_Return);

    change(*form, "GAZ", "A1");
    ModalFormScript forms;
    // Registered before the key press, because the dialog is modal: the handler runs while it is
    // open, and pressKey returns after it has closed.
    forms.on<TOnderhoudSpecificatieForm>([](TOnderhoudSpecificatieForm &dialog) {
        EXPECT_EQ(text(dialog, "FrameNrDBEdit"), "~");
        for (const char *name : {"KentekenDBEdit", "MeldCodeDBEdit", "DatumAfgifteMaskEdit"})
            EXPECT_FALSE(dialog.findChild<QWidget *>(name)->isEnabled()) << name;
        type(dialog, "FrameNrDBEdit", "GZ111");
        // The lock brand must come before the lock type, since the type list is filled for the
        // chosen brand, four types for Axa.
        choose(dialog, "SlotmerkComboBox", "Axa");
        EXPECT_EQ(dialog.SlotTypeComboBox->count(), 4);
        choose(dialog, "SlotTypeComboBox", "Defender");
        // Read with the day first: 3-2-2026 is 3 February 2026, as the date check below confirms.
        type(dialog, "OntvangstdatumMaskEdit", "3-2-2026");
        click(dialog, "OpslaanBitBtn");
        return QDialog::Accepted;
    });
    pressKey(*form, "SpecificDBGrid", Qt::Key_Return);
    const SqlRow bike = db().select("SELECT \"FrameNr\", \"Slotmerk\", \"Slottype\", \"Datum\" FROM \"SPECIFIC\" "
                                    "WHERE \"SpecNr\" = 1")
                            .value(0);
    EXPECT_EQ(bike.value(0).toString(), "GZ111");
    EXPECT_EQ(bike.value(1).toString(), "Axa");
    EXPECT_EQ(bike.value(2).toString(), "Defender");
    EXPECT_EQ(bike.value(3).toDate(), QDate(2026, 2, 3));

    forms.on<TOnderhoudSpecificatieForm>([](TOnderhoudSpecificatieForm &dialog) {
        click(dialog, "VerwijderenBitBtn");
        return QDialog::Accepted;
    });
    // The dialog's delete asks this question from inside the handler, so the answer has to be
    // ready before Return is pressed.
    prompts.expect(Kind::YesNo, "Wilt U deze specificatie verwijderen ?", Prompts::Answer::Yes);
    pressKey(*form, "SpecificDBGrid", Qt::Key_Return);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({2}));
    // The form itself is never saved in this test, so the count of 1 can only have been stored by
    // the delete.
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1); // stored with the delete
    EXPECT_EQ(text(*form, "AantalDBEdit"), "1");
}

TEST_F(TweewielersTest, TheLookUpsFindTheArticleTheFormThenShows)
{
    addArticle("A1", "GAZ", 0, "Orange");
    addArticle("B7", "BAT", 0, "Mambo", "Nieuw", 2);
    auto form = openForm();
    EXPECT_FALSE(form->InkoopprysDBEdit->isVisible()); // hidden while browsing until asked for
    click(*form, "IPTonenBitBtn");
    EXPECT_TRUE(form->InkoopprysDBEdit->isVisible());
    // Amounts are shown with a decimal comma and two decimals, so 612.5 reads as 612,50.
    EXPECT_EQ(text(*form, "InkoopprysDBEdit"), "612,50");

    ModalFormScript forms;
    // The dialog learns who opened it and which kind of article to look for from the globals
    // Aanroeper and TweewielerModus, which the form must set first.
    forms.on<TZoekenTypeForm>([](TZoekenTypeForm &dialog) {
        EXPECT_EQ(Aanroeper, "Onderhoud Tweewielers");
        EXPECT_EQ(TweewielerModus, "Nieuw");
        // Part of a name in lower case is enough: mam finds Mambo.
        type(dialog, "TypeZoekveldEdit", "mam");
        click(dialog, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    click(*form, "ZoekenTypeBitBtn");
    // The dialog's choice comes back as both key fields, and the form then shows that article's
    // data.
    EXPECT_EQ(text(*form, "ZoekEditLev"), "BAT");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "B7");
    EXPECT_EQ(text(*form, "TypeDBEdit"), "Mambo");
    EXPECT_EQ(form->MerkDBLookupComboBox->currentText(), "Batavus");
    EXPECT_EQ(focusedName(), "ZoekEditLev");

    type(*form, "ZoekEditArt", "x"); // a key that names no article blanks the data
    EXPECT_EQ(text(*form, "TypeDBEdit"), "");
    EXPECT_EQ(form->GroepComboBox->currentText(), "");
}
