/*
 * Drives the dialog that sells, trades in, changes or deletes a two-wheeler on a sales document,
 * along with its price calculator, and checks the database, the messages and the line counter
 * afterwards. A test first scripts what nested dialogs and questions will answer, then opens the
 * line dialog through an owner or through the order form; its drive function runs while that
 * dialog is open. Saved lines are read back from RGL2WIEL and FACTRGL by document and line number,
 * stock from 2WIELERS and SPECIFIC. The owner lives through a whole test, so its kind, counter and
 * position on an existing line carry over to the next opening until the test sets them again.
 */
#include "sales/InrBoek.h"
#include "sales/LineDialogs.h"
#include "sales/TwoWheelerSale.h"
#include "sales/VerkBer.h"
#include "sales/ZknNwTwe.h"

#include "BikeLineOwner.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/VerkPart.h"
#include "sales/SalesModule.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "stock/PurchaseOrders.h"
#include "stock/TwoWheelerStock.h"
#include "stock/ZknSpec.h"
#include "stock/ZknType.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/OrderedDelivery.h"
#include "support/PromptRecorder.h"
#include "stock/StockFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace FormDriver;
using Dialog = TZoekenNieuweTweewielerForm;
using Kind = Prompts::Kind;

namespace
{

const QString NoStock = QStringLiteral("Let op, hieraan is geen voorraad gekoppeld !");

// Starts each test with article GAZ A1, its bikes 1 and 2, and an Aantal of 2. The two stock
// figures are separate: SPECIFIC holds a row per bike and 2WIELERS holds the count, and some sales
// lower the count without taking a bike, so the tests check both.
class TwoWheelerLineTest : public StockFixture
{
protected:
    void SetUp() override
    {
        SalesModule::declare();
        StockFixture::SetUp();
        // The three rates fill the dialog's VAT choice, and their numbers 0, 1 and 2 are what a
        // line stores in Btw. A test that needs another rate overwrites the setting before it
        // opens the dialog.
        writeIni("FINANCIEEL", "BTW0", "0");
        writeIni("FINANCIEEL", "BTW1", "21");
        writeIni("FINANCIEEL", "BTW2", "9");
        // Built here and not as a plain member because it needs db(), which is used only after the
        // base SetUp has run.
        owner = std::make_unique<BikeLineOwner>(db());
        prompts.allowUnscriptedMessages();
        // Two bikes of a new Gazelle in stock.
        addArticle("A1", "GAZ", 2);
        addBike("A1", "GAZ", 1, "GZ111");
        addBike("A1", "GAZ", 2, "GZ222");
        db().exec("UPDATE \"SPECIFIC\" SET \"Slotmerk\" = 'Axa'");
    }

    // Opens the dialog for the owner as the order form does, and drives it.
    void openDialog(const std::function<void(Dialog &)> &drive)
    {
        // The handler holds its own copy of drive and runs it while the dialog is open. It returns
        // Rejected whatever happened, so a test that wants to know whether a save went through
        // must look at f.result() inside drive.
        forms.on<Dialog>([drive](Dialog &f) {
            drive(f);
            return QDialog::Rejected;
        });
        // A fatal assertion in a helper leaves just the helper: if the dialog fails to open, the
        // test itself runs on and its later checks fail as well.
        ASSERT_TRUE(LineDialogs::open(SalesDocuments::LineKind::TwoWheeler, nullptr, *owner));
    }
    // The look-up by type hands back this article and bike.
    void lookupChooses(const QString &levKey, const QString &artikelNr, int specNr)
    {
        // Captures by copy because lookupChooses has returned, and its arguments are gone, by the
        // time a click opens the look-up. It therefore has to be called before the click on
        // TypeBitButton. The two expectations run inside the handler, so they see the values as
        // the line dialog left them for the look-up.
        forms.on<TZoekenTypeForm>([=, this](TZoekenTypeForm &l) {
            EXPECT_EQ(Aanroeper, "Invoer Orders");
            EXPECT_EQ(TweewielerModus, owner->kind);
            l.Geselecteerd = true;
            l.GekozenLevKey = levKey;
            l.GekozenArtikelNr = artikelNr;
            l.GekozenSpecNr = specNr;
            return QDialog::Accepted;
        });
    }
    // What every line needs besides its stock: brand, type, frame number and price.
    static void describe(Dialog &f, const QString &frameNr, const QString &price, const QString &brand = "Gazelle")
    {
        // The default brand is spelled exactly as stored, because a brand that differs even in
        // case leads to the question whether to add it.
        type(f, "MerkComboBox", brand);
        type(f, "TypeDBEdit", "Chamonix");
        type(f, "FrameNrDBEdit", frameNr);
        type(f, "PrysDBEdit", price);
    }

    // Reads one field of one bike. The column name goes into the SQL as a quoted identifier since
    // a name cannot be bound as a parameter; the key values are bound.
    QVariant bike(const QString &artikelNr, const QString &levKey, int specNr, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ? "
                                               "AND \"SpecNr\" = ?")
                                    .arg(Database::quoteIdentifier(field)),
                                {artikelNr, levKey, specNr});
    }
    // Reads the two-wheeler row of a line on the owner's document. When the row does not exist the
    // QVariant is invalid, which would read as 0 or as an empty text, so tests for a deleted line
    // ask isValid().
    QVariant line(int sequence, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = ? AND \"VolgNr\" = ?")
                                    .arg(Database::quoteIdentifier(field)),
                                {owner->number, sequence});
    }
    // Reads the booking row that belongs to the same line. It is keyed by VerkoopNr where RGL2WIEL
    // uses FactuurNr, but both hold the owner's number, so line(n, ...) and booking(n, ...)
    // describe the same sale.
    QVariant booking(int sequence, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? AND \"VolgNr\" = ?")
                                    .arg(Database::quoteIdentifier(field)),
                                {owner->number, sequence});
    }
    // Sells bike specNr of GAZ A1 through the look-up; the line gets the next line number.
    void sellBike(int specNr, const QString &price = "1299,00")
    {
        // The frame number and the other details come from the chosen bike, so the price is the
        // one thing typed before saving.
        lookupChooses("GAZ", "A1", specNr);
        openDialog([&](Dialog &f) {
            click(f, "TypeBitButton");
            type(f, "PrysDBEdit", price);
            click(f, "OpslaanBitButton");
        });
    }

    ModalFormScript forms;
    PromptRecorder prompts;
    // Holds what the dialog asks of the form that opens it: document number, customer, kind,
    // delivery, and volgNummer, the number of the last line saved. standOn(n) makes the next
    // opening change line n; setting changing to false makes it enter a new line again.
    std::unique_ptr<BikeLineOwner> owner;
};

} // namespace

// Follows one sale from the look-up to the tables: the article and the bike fill the fields,
// saving removes bike 2 and lowers Aantal from 2 to 1, and the line and its booking take the data
// over.
TEST_F(TwoWheelerLineTest, AChosenBikeIsSoldWithItsDataAndLeavesStock)
{
    lookupChooses("gaz", "a1", 2); // the look-up's key is found without regard to case
    openDialog([&](Dialog &f) {
        EXPECT_EQ(focusedName(), "LevKeyDBEdit");
        pressKey(f, "LevKeyDBEdit", Qt::Key_Return);
        EXPECT_EQ(focusedName(), "ArtNrDBEdit");
        // Return walks forward through the fields and Shift+Return walks back, so this undoes the
        // step just taken.
        pressKey(f, "ArtNrDBEdit", Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), "LevKeyDBEdit");
        click(f, "TypeBitButton");
        EXPECT_EQ(text(f, "LevKeyDBEdit"), "GAZ");
        EXPECT_EQ(text(f, "ArtNrDBEdit"), "A1");
        EXPECT_EQ(text(f, "TypeDBEdit"), "Orange");
        EXPECT_EQ(text(f, "MerkComboBox"), "Gazelle");
        EXPECT_EQ(text(f, "GroepComboBox"), "Fietsen");
        EXPECT_EQ(text(f, "PrysDBEdit"), "999,00");
        EXPECT_EQ(text(f, "FrameNrDBEdit"), "GZ222");
        EXPECT_EQ(text(f, "SlotmerkComboBox"), "Axa");
        // This is the position in the list and not the percentage: index 2 is the rate 9 from
        // BTW2, and the same 2 is expected in the line's Btw after saving.
        EXPECT_EQ(f.BTWComboBox->currentIndex(), 2);
        EXPECT_EQ(focusedName(), "FrameNrDBEdit");
        type(f, "KortingDBEdit", "49,00");
        click(f, "OpslaanBitButton");
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1);
    EXPECT_EQ(owner->volgNummer, 1);
    EXPECT_EQ(line(1, "SpecificatieNr").toInt(), 2);
    EXPECT_EQ(line(1, "FrameNr").toString(), "GZ222");
    EXPECT_DOUBLE_EQ(line(1, "InkoopPrys").toDouble(), 600);
    EXPECT_DOUBLE_EQ(line(1, "Prys").toDouble(), 999);
    EXPECT_EQ(line(1, "Btw").toInt(), 2);
    EXPECT_EQ(booking(1, "Klant").toInt(), 1001);
    EXPECT_EQ(booking(1, "Groep").toInt(), 1);
    EXPECT_EQ(booking(1, "SubGroep").toInt(), 1);
    EXPECT_DOUBLE_EQ(booking(1, "Korting").toDouble(), 49);
    // The document total is net of the discount: 999 - 49 = 950. The line keeps the full price of
    // 999 and the booking keeps the 49 apart.
    EXPECT_DOUBLE_EQ(db().selectValue("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = 5001").toDouble(), 950);
    // A sale with a chosen bike has nothing to warn about, so even an information message counts
    // as a failure here; the texts are printed to show which one appeared.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" | ").toStdString();
}

// The insurer edition sells without stock; a shop without mopeds enters no plates.
TEST_F(TwoWheelerLineTest, TheEditionAndTheMopedSettingDisableWhatTheyDoNotUse)
{
    // Has to come before the loop, which sets the edition and the moped setting through Hoofdmenu.
    makeMainWindow();
    // The first row is the ordinary shop, and the other two change one setting each. The insurer
    // edition loses the look-ups by frame number and plate but keeps the plate fields; a shop with
    // mopeds set to "NEE" keeps the look-ups and loses the fields.
    const struct {
        bool insurer;
        const char *mopeds;
        bool bikeLookups, plate;
    } cases[] = {{false, "JA", true, true}, {true, "JA", false, true}, {false, "NEE", true, false}};
    for (const auto &c : cases) {
        Hoofdmenu->VerzekeraarsEditie = c.insurer;
        Hoofdmenu->VerkoopBromfietsen = c.mopeds;
        openDialog([&](Dialog &f) {
            // These three do not depend on the settings. Delete is disabled because the dialog
            // opens on a new line; the tests that stand on an existing line do click it.
            EXPECT_TRUE(f.TypeBitButton->isEnabled());
            EXPECT_FALSE(f.DatatagNrButton->isEnabled());
            EXPECT_FALSE(f.VerwijderBitButton->isEnabled());
            EXPECT_EQ(f.FramenummerBitButton->isEnabled(), c.bikeLookups);
            EXPECT_EQ(f.KentekenBitButton->isEnabled(), c.bikeLookups);
            for (const char *name : {"KentekenDBEdit", "MeldCodeDBEdit", "DatumAfgifteMaskEdit"})
                EXPECT_EQ(findWidget(f, name)->isEnabled(), c.plate) << name << c.mopeds;
        });
    }
}

// The stock a new line books, by what the user gave the line.
TEST_F(TwoWheelerLineTest, ANewLineBooksTheStockItWasGiven)
{
    // No supplier key and no article: a line without stock.
    openDialog([&](Dialog &f) {
        describe(f, "ZONDER1", "500");
        click(f, "OpslaanBitButton");
    });
    EXPECT_TRUE(prompts.wasShown(Kind::Information, NoStock));
    // Without an article there is no bike to refer to, so the line stores specification 0, and
    // both the bike rows and Aantal stay as they were.
    EXPECT_EQ(line(1, "SpecificatieNr").toInt(), 0);
    EXPECT_EQ(line(1, "ArtikelSoort").toString(), "Nieuw");
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 2}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 2);

    // The article typed, its bike picker closed without a choice: only Aantal goes down.
    prompts.clear();
    // Scripted before the dialog opens, because the bike picker appears by itself as soon as the
    // article number is left.
    forms.answer<TZoekenSpecificatieForm>(QDialog::Rejected);
    openDialog([&](Dialog &f) {
        type(f, "LevKeyDBEdit", "GAZ");
        type(f, "ArtNrDBEdit", "A1");
        EXPECT_EQ(text(f, "TypeDBEdit"), "Orange"); // filled as it is typed
        // Leaving the article number opens the picker. Closing it without a choice gives the
        // message below and moves the focus to the brand, not to the frame number that was asked
        // for.
        focus(f, "FrameNrDBEdit");
        EXPECT_EQ(forms.timesShown<TZoekenSpecificatieForm>(), 1);
        EXPECT_TRUE(prompts.wasShown(Kind::Information, "Let op, van GAZ A1  is geen voorraad !"));
        EXPECT_EQ(focusedName(), "MerkComboBox");
        // Brand, type and price already came with the article, so a frame number is enough to pass
        // the checks.
        type(f, "FrameNrDBEdit", "LOS1");
        click(f, "OpslaanBitButton");
    });
    EXPECT_FALSE(prompts.wasShown(NoStock));
    // Specification 0 now goes with a booked article: Aantal drops from 2 to 1 while bikes 1 and 2
    // both stay listed. The message about a line without stock must be absent, since the article
    // was given.
    EXPECT_EQ(line(2, "SpecificatieNr").toInt(), 0);
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 2}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1);

    // An article number that does not exist keeps the focus.
    prompts.clear();
    openDialog([&](Dialog &f) {
        type(f, "LevKeyDBEdit", "GAZ");
        type(f, "ArtNrDBEdit", "B9");
        focus(f, "TypeDBEdit");
        EXPECT_TRUE(prompts.wasShown(Kind::Information, "Artikelnummer GAZ B9  bestaat niet ! !"));
        EXPECT_EQ(focusedName(), "ArtNrDBEdit");
    });
    // The last dialog was closed without saving, so the counter still stands at the two lines
    // saved before it.
    EXPECT_EQ(owner->volgNummer, 2);
}

// A new line, a new bike or a trade-in, starts with its lock empty; the catalogue's brands are
// offered, and a line saved without choosing one stores no lock on the line or the bike.
TEST_F(TwoWheelerLineTest, ANewLineStartsWithoutALock)
{
    // Fills the lock catalogue with two brands, so that an empty choice is shown to be a real
    // default and not the result of an empty list.
    for (const char *merk : {"Abus", "Axa"})
        db().exec(QStringLiteral("INSERT INTO \"SLOTEN\" (\"Slt_Merk\", \"Slt_Omschrijving\", \"Slt_Type\", "
                                 "\"Slt_Code\", \"Slt_Verznr\") VALUES (?, 'Ringslot', 'R', 'AX1', 2)"),
                  {merk});
    // Saving a trade-in opens the booking dialog, which has to be accepted before the line is
    // stored.
    forms.answer<TInrTweeWielerBoekenForm>(QDialog::Accepted);
    for (const char *kind : {"Nieuw", "Inruil"}) {
        SCOPED_TRACE(kind);
        owner->kind = kind;
        openDialog([&](Dialog &f) {
            EXPECT_EQ(text(f, "SlotmerkComboBox"), "");
            // Index -1 means that nothing is selected. An empty text alone could also come from an
            // empty entry in the list.
            EXPECT_EQ(f.SlotmerkComboBox->currentIndex(), -1);
            EXPECT_GE(f.SlotmerkComboBox->findText("Abus"), 0);
            EXPECT_GE(f.SlotmerkComboBox->findText("Axa"), 0);
            EXPECT_EQ(text(f, "SlotTypeComboBox"), "");
            describe(f, QStringLiteral("SLOT-%1").arg(kind), "500");
            click(f, "OpslaanBitButton");
        });
        // Both rounds save on the same document, so the line just written is found through the
        // counter: 1 for the new bike, 2 for the trade-in.
        EXPECT_EQ(line(owner->volgNummer, "Slotmerk").toString(), "");
        EXPECT_EQ(line(owner->volgNummer, "Slottype").toString(), "");
    }
    // Limited to the trade-in's supplier key because SetUp gave the two GAZ bikes the lock brand
    // Axa. The new bike was sold without an article and has no row in SPECIFIC.
    EXPECT_EQ(db().selectValue("SELECT \"Slotmerk\" FROM \"SPECIFIC\" WHERE \"LevKey\" = 'INR'").toString(),
              "");
}

// A check that fails leaves everything unsaved and takes no line number.
TEST_F(TwoWheelerLineTest, ChecksComeInOrderAndTakeNoLineNumber)
{
    // Each row starts from a complete line and blanks one field, so the message and the focus can
    // come only from that field's check.
    const struct {
        const char *blank;
        const char *message;
        const char *focus;
    } cases[] = {{"MerkComboBox", "Eerst merk invoeren !", "MerkComboBox"},
                 {"TypeDBEdit", "Eerst type invoeren !", "TypeDBEdit"},
                 {"FrameNrDBEdit", "Eerst framenummer invoeren !", "FrameNrDBEdit"}};
    for (const auto &c : cases) {
        prompts.clear();
        openDialog([&](Dialog &f) {
            describe(f, "CHK1", "100");
            // Must follow describe, which would otherwise fill the field again.
            type(f, c.blank, "");
            click(f, "OpslaanBitButton");
            EXPECT_EQ(f.result(), QDialog::Rejected) << c.blank; // still open
            EXPECT_EQ(focusedName(), c.focus);
        });
        EXPECT_EQ(prompts.texts().last(), c.message) << c.blank;
    }
    // A supplier key without an article number is refused, whereas leaving both empty is a valid
    // line without stock.
    openDialog([&](Dialog &f) {
        type(f, "LevKeyDBEdit", "GAZ");
        describe(f, "CHK1", "100");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(prompts.texts().last(), "Eerst artikelnummer invoeren !");
    // Four refused saves have gone before: the counter is untouched and none of the three document
    // tables has a row.
    EXPECT_EQ(owner->volgNummer, 0);
    EXPECT_EQ(count("RGL2WIEL") + count("FACTRGL") + count("FACTUUR"), 0);

    // The same data with nothing blanked is accepted and takes number 1, which shows that the
    // refusals used up no number.
    openDialog([&](Dialog &f) {
        describe(f, "CHK1", "100");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(owner->volgNummer, 1);
    EXPECT_EQ(line(1, "FrameNr").toString(), "CHK1");
}

// Answering No keeps the dialog open on the brand and writes nothing. Answering Yes adds the brand
// and goes on with the same save, without a second click.
TEST_F(TwoWheelerLineTest, AnUnknownBrandIsAddedOnlyOnYes)
{
    // Exact match: "gazelle" is not the stored "Gazelle".
    prompts.expect(Kind::YesNo, "Onbekend merk, wilt u deze toevoegen ?", Prompts::Answer::No);
    openDialog([&](Dialog &f) {
        describe(f, "MRK1", "100", "gazelle");
        click(f, "OpslaanBitButton");
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(focusedName(), "MerkComboBox");
    });
    // The fixture has ten brands, so an unchanged count proves the refusal, and the brand added
    // further on gets number 11.
    EXPECT_EQ(count("MERKEN"), 10);
    EXPECT_EQ(count("RGL2WIEL"), 0);
    EXPECT_EQ(owner->volgNummer, 0);

    // Part of the question's text is enough to match it; the full wording was checked in the first
    // round.
    prompts.expect(Kind::YesNo, "Onbekend merk", Prompts::Answer::Yes);
    openDialog([&](Dialog &f) {
        describe(f, "MRK1", "100", "gazelle");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(db().selectValue("SELECT \"Nummer\" FROM \"MERKEN\" WHERE \"Merk\" = 'gazelle'").toInt(), 11);
    // The line stores the brand's number, not its name.
    EXPECT_EQ(line(1, "Merk").toInt(), 11);
}

// Which cards a new line starts with, and what a ticked service box stores.
TEST_F(TwoWheelerLineTest, CardDefaultsFollowTheSettingsTheKindAndDoorlevering)
{
    // Each row gives three settings, the kind and the delivery flag, then what they should tick.
    // Used bikes and deliveries start with both cards off even when the settings are empty.
    // Garantie has no part in what starts ticked; it decides what is stored along with the service
    // card, so row 4 has service ticked and still stores "N".
    const struct {
        const char *service, *garantie, *verzekering;
        const char *kind;
        bool delivery;
        bool serviceTicked, insuranceTicked;
        const char *storedGarantie; // with the service box ticked
    } cases[] = {
        {"", "", "", "Nieuw", false, true, true, "J"},
        {" NEE ", "", "", "Nieuw", false, false, true, "J"}, // Service is compared trimmed
        {"Nee", "JA", "nee", "Nieuw", false, true, true, "J"}, // only exactly "NEE" switches off
        {"", "NEE", "", "Nieuw", false, true, true, "N"},
        {"", "", "NEE", "Nieuw", false, true, false, "J"},
        {"", "", "", "Gebruikt", false, false, false, "J"},
        {"", "", "", "Nieuw", true, false, false, "J"},
    };
    // The rounds add lines to one document, so the expected line number goes up by one for each
    // row, from 1 to 7.
    int sequence = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3 %4 %5").arg(c.service, c.garantie, c.verzekering, c.kind).arg(c.delivery).toStdString());
        writeIni("DEFAULTS", "Service", c.service);
        writeIni("DEFAULTS", "Garantie", c.garantie);
        writeIni("DEFAULTS", "Verzekering", c.verzekering);
        owner->kind = c.kind;
        owner->delivery = c.delivery;
        openDialog([&](Dialog &f) {
            EXPECT_EQ(f.ServiceCheckBox->isChecked(), c.serviceTicked);
            EXPECT_EQ(f.VerzekeringCheckBox->isChecked(), c.insuranceTicked);
            describe(f, "KRT1", "100");
            // Ticked in every round, also where it started unticked, because storedGarantie is
            // defined for a ticked service box. In row 2 the setting " NEE " leaves the box off;
            // ticked by hand, the line stores "J" for both Service and Garantie.
            setChecked(f, "ServiceCheckBox", true);
            click(f, "OpslaanBitButton");
        });
        ++sequence;
        EXPECT_EQ(line(sequence, "Service").toString(), "J");
        EXPECT_EQ(line(sequence, "Garantie").toString(), c.storedGarantie);
        EXPECT_EQ(line(sequence, "Verzekering").toString(), c.insuranceTicked ? "J" : "N");
        EXPECT_EQ(line(sequence, "ArtikelSoort").toString(), c.kind);
    }
}

// The date is judged when the field loses focus. A day that does not exist gives an error and
// takes the focus back; a day and month alone are completed with the current year, so "12-3"
// becomes 12-03 of this year.
TEST_F(TwoWheelerLineTest, TheIssueDateIsCompletedOrRefused)
{
    openDialog([&](Dialog &f) {
        type(f, "DatumAfgifteMaskEdit", "31-02-2026");
        focus(f, "SlotNrDBEdit");
        EXPECT_TRUE(prompts.wasShown(Kind::Error, "Ongeldige waarde voor dit veld."));
        EXPECT_EQ(focusedName(), "DatumAfgifteMaskEdit");
        type(f, "DatumAfgifteMaskEdit", "12-3");
        focus(f, "SlotNrDBEdit");
        EXPECT_EQ(text(f, "DatumAfgifteMaskEdit"), QStringLiteral("12-03-%1").arg(QDate::currentDate().year()));
        describe(f, "DAT1", "100");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(line(1, "DatumAfgifte").toDate(), QDate(QDate::currentDate().year(), 3, 12));
}

// A bike sold at another workstation between choosing it and saving the line is not sold twice, nor
// is a bike delivered meanwhile under its number sold in its place: the user chooses again.
TEST_F(TwoWheelerLineTest, ABikeSoldElsewhereMeanwhileRefusesTheSave)
{
    // The two rows differ in what the user would find after the sale elsewhere: bike 2 missing, or
    // another bike under number 2. The second shows that finding a bike with the same number is
    // not enough to let the save through.
    struct Case {
        const char *name;
        bool delivered; // a third workstation books one bike in after the sale
        int aantal;
    };
    const QList<Case> cases = {{"sold", false, 1}, {"sold, then one delivered under its number", true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the stock back to two bikes, because the previous round left bike 2 sold or
        // replaced.
        db().exec("DELETE FROM \"SPECIFIC\"");
        db().exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 2");
        addBike("A1", "GAZ", 1, "GZ111");
        addBike("A1", "GAZ", 2, "GZ222");
        prompts.clear();
        lookupChooses("GAZ", "A1", 2);
        openDialog([&](Dialog &f) {
            click(f, "TypeBitButton");
            {
                // A second connection to the same data folder plays the other workstation. It acts
                // after the look-up has filled the dialog and before the save, and the block
                // closes it before the dialog writes.
                Database other(ConnectionSettings::sqlite(dataFolder()));
                deleteBike(other, "GAZ", "A1", *readBike(other, "GAZ", "A1", 2));
            }
            if (c.delivered) {
                Database third(ConnectionSettings::sqlite(dataFolder()));
                bookOrderedDelivery(third, {0, "GAZ", "A1", 1, QDate::currentDate(), Money::fromDouble(600)});
            }
            click(f, "OpslaanBitButton");
            EXPECT_EQ(f.result(), QDialog::Rejected);
            EXPECT_EQ(f.focusWidget(), f.TypeBitButton); // to choose again
        });
        EXPECT_TRUE(prompts.wasShown(Kind::Information, TwoWheelerSale::SoldMessage));
        EXPECT_EQ(count("RGL2WIEL") + count("FACTRGL") + count("FACTUUR"), 0);
        // The sale elsewhere takes the count from 2 to 1, and the delivery brings it back to 2.
        // The refused save must not lower it further, and the number of bike rows has to agree
        // with it.
        EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), c.aantal); // as the others left it
        EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1'").toInt(), c.aantal);
        EXPECT_EQ(owner->volgNummer, 0);
    }
}

// Checks that a save is undone as a whole: when a late statement fails, the rows already written,
// the stock and the counter all have to be back at their old values.
TEST_F(TwoWheelerLineTest, AFailureAfterTheLineRowsLeavesStockAndCounterAsTheyWere)
{
    lookupChooses("GAZ", "A1", 2);
    openDialog([&](Dialog &f) {
        click(f, "TypeBitButton");
        // Makes the insert into FACTUUR fail. The quotes belong to the match: a search for the
        // bare word could also hit other statements, while "FactuurNr" and "FACTRGL" do not
        // contain the quoted name in this case.
        db().setStatementObserver([](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("\"FACTUUR\"")))
                throw DatabaseError(QStringLiteral("disk I/O error"));
        });
        click(f, "OpslaanBitButton");
        // Taken off right after the click, so that it cannot disturb a statement outside the save
        // under test.
        db().setStatementObserver({});
        EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    EXPECT_TRUE(prompts.wasShown(Kind::Error, "disk I/O error"));
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 2}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 2);
    EXPECT_EQ(owner->volgNummer, 0);
    EXPECT_EQ(count("RGL2WIEL") + count("FACTRGL"), 0);
}

// Price and colour of a sold line may change, but the bike it refers to may not: supplier key and
// look-up are disabled, and saving must not take a second bike from stock.
TEST_F(TwoWheelerLineTest, AChangedLineBooksNoStock)
{
    sellBike(2);
    owner->standOn(1);
    openDialog([&](Dialog &f) {
        EXPECT_FALSE(f.TypeBitButton->isEnabled());
        EXPECT_FALSE(f.LevKeyDBEdit->isEnabled());
        EXPECT_EQ(focusedName(), "MerkComboBox");
        EXPECT_EQ(text(f, "PrysDBEdit"), "1299,00");
        type(f, "PrysDBEdit", "1250");
        type(f, "KleurDBEdit", "Rood");
        click(f, "OpslaanBitButton");
    });
    // The new price has to reach both tables: Prys on the two-wheeler row and Prijs on the
    // booking.
    EXPECT_DOUBLE_EQ(line(1, "Prys").toDouble(), 1250);
    EXPECT_EQ(line(1, "Kleur").toString(), "Rood");
    EXPECT_EQ(line(1, "SpecificatieNr").toInt(), 2);
    EXPECT_DOUBLE_EQ(booking(1, "Prijs").toDouble(), 1250);
    // One bike and a count of 1 are what the sale itself left. A second booking would bring the
    // count to 0.
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1);
    EXPECT_EQ(owner->volgNummer, 1);
}

// Deleting a sold line puts back what the sale took.
TEST_F(TwoWheelerLineTest, DeletingALineRestoresItsStock)
{
    // In row 2 bike 1 is gone and none is chosen, so the sale lowers just the count from 2 to 1;
    // the delete then creates a bike under the free number 1. In row 3 numbers 1 and 2 are taken,
    // so it becomes 3. In row 4 the article row has gone as well: it is made anew with a count of
    // 1, for the bike that came back, although two bikes are listed.
    const struct {
        const char *name;
        int specNr;          // the bike sold; 0: none chosen
        bool withoutBike1;   // bike 1 left stock before the sale
        bool articleRemoved; // the article was removed from stock meanwhile
        QList<int> bikesAfter;
        int restored; // the bike that came back
        int aantalAfter;
    } cases[] = {{"bike", 2, false, false, {1, 2}, 2, 2},
                 {"no bike chosen", 0, true, false, {1, 2}, 1, 2},
                 {"no bike chosen, 1 taken", 0, false, false, {1, 2, 3}, 3, 2},
                 {"article gone", 2, false, true, {1, 2}, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the stock from scratch in each round, since the previous one may have left
        // another bike, or an article made anew.
        db().exec("DELETE FROM \"SPECIFIC\"");
        db().exec("DELETE FROM \"2WIELERS\"");
        addArticle("A1", "GAZ", 2);
        addBike("A1", "GAZ", 1, "GZ111");
        addBike("A1", "GAZ", 2, "GZ222");
        if (c.withoutBike1)
            db().exec("DELETE FROM \"SPECIFIC\" WHERE \"SpecNr\" = 1");
        // The previous round ended standing on a line; without this the dialog would open to
        // change that line instead of selling a bike.
        owner->changing = false;
        lookupChooses("GAZ", "A1", c.specNr);
        openDialog([&](Dialog &f) {
            click(f, "TypeBitButton");
            // Differs from the frame numbers in stock, so that finding it on the restored bike
            // proves the data came from the line. It also tells which bike row was created when
            // none had been chosen.
            type(f, "FrameNrDBEdit", "VERKOCHT");
            type(f, "PrysDBEdit", "1299,00");
            click(f, "OpslaanBitButton");
        });
        // Read from the counter and not fixed at 1, because the rounds share one owner.
        const int sequence = owner->volgNummer;
        if (c.articleRemoved)
            db().exec("DELETE FROM \"2WIELERS\"");

        owner->standOn(sequence);
        prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
        openDialog([&](Dialog &f) { click(f, "VerwijderBitButton"); });
        EXPECT_EQ(bikeNumbers("A1", "GAZ"), c.bikesAfter);
        EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), c.aantalAfter);
        EXPECT_EQ(bike("A1", "GAZ", c.restored, "FrameNr").toString(), "VERKOCHT");
        EXPECT_EQ(bike("A1", "GAZ", c.restored, "Afdruk").toString(), "N"); // back in stock: a new label
        if (c.articleRemoved) {
            // An article made anew gets its selling price from the line, here the 1299 typed at
            // the sale.
            EXPECT_DOUBLE_EQ(articleValue("A1", "GAZ", "Verkoopprys").toDouble(), 1299);
        }
        // The delete has to remove both rows of the line.
        EXPECT_FALSE(line(sequence, "VolgNr").isValid());
        EXPECT_FALSE(booking(sequence, "VolgNr").isValid());
    }
}

// Once the booking is marked as posted, the delete is refused even after the user confirms it. The
// line stays, and bike 2 does not come back into stock.
TEST_F(TwoWheelerLineTest, APostedDocumentKeepsItsLine)
{
    sellBike(2);
    db().exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J'");
    owner->standOn(1);
    prompts.expect(Kind::YesNo, "verwijderen ??", Prompts::Answer::Yes);
    openDialog([&](Dialog &f) { click(f, "VerwijderBitButton"); });
    EXPECT_TRUE(prompts.wasShown(SalesDocuments::PostedMessage));
    EXPECT_TRUE(line(1, "VolgNr").isValid());
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1);
}

// A trade-in goes into stock under the smallest free trade-in number.
TEST_F(TwoWheelerLineTest, ATradeInIsBookedInUnderTheFirstFreeNumber)
{
    // With 1, 2 and 4 taken the new trade-in gets 3, not 5, so a gap is filled before the
    // numbering goes on. With none taken it starts at 1.
    const struct {
        QStringList taken;
        const char *expected;
    } cases[] = {{{"1", "2", "4"}, "3"}, {{}, "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Removes the trade-ins of the previous round, so that the numbers listed in taken are the
        // only ones in use.
        db().exec("DELETE FROM \"2WIELERS\" WHERE \"LevKey\" = 'INR'");
        db().exec("DELETE FROM \"SPECIFIC\" WHERE \"LevKey\" = 'INR'");
        for (const QString &n : c.taken)
            addArticle(n, "INR", 1, "Orange", "Gebruikt");
        owner->kind = "Inruil";
        QStringList shownCode;
        // The code is copied inside the handler because the booking dialog exists only while it
        // runs. The specification shown is 1, since the article is new and this is its first bike.
        forms.on<TInrTweeWielerBoekenForm>([&](TInrTweeWielerBoekenForm &b) {
            shownCode = {text(b, "LevKeyEdit"), text(b, "ArtikelNrEdit"), text(b, "SpecNrEdit")};
            click(b, "DoorgaanBitBtn");
            return QDialog::Accepted;
        });
        openDialog([&](Dialog &f) {
            EXPECT_EQ(focusedName(), "MerkComboBox");
            // A trade-in gets its supplier key and article number from the program and carries no
            // discount or VAT choice, so these fields are closed and the rate stays at index 0.
            for (const char *name : {"LevKeyDBEdit", "ArtNrDBEdit", "KortingDBEdit", "BTWComboBox", "TypeBitButton",
                                     "KentekenBitButton"})
                EXPECT_FALSE(findWidget(f, name)->isEnabled()) << name;
            EXPECT_EQ(f.BTWComboBox->currentIndex(), 0);
            EXPECT_FALSE(f.ServiceCheckBox->isChecked());
            EXPECT_FALSE(f.VerzekeringCheckBox->isChecked());
            describe(f, "INR500", "500,00");
            click(f, "OpslaanBitButton");
        });
        const int s = owner->volgNummer;
        EXPECT_EQ(shownCode, QStringList({"INR", c.expected, "1"}));
        EXPECT_EQ(line(s, "LevKey").toString(), "INR");
        EXPECT_EQ(line(s, "ArtikelNr").toString(), c.expected);
        EXPECT_EQ(line(s, "ArtikelSoort").toString(), "Inruil");
        EXPECT_EQ(line(s, "SpecificatieNr").toInt(), 1);
        // The user types 500 and the sign is turned on saving: the line and its booking hold -500,
        // which lowers the document total, while the article and the bike get +500 as their
        // purchase price.
        EXPECT_DOUBLE_EQ(line(s, "Prys").toDouble(), -500);
        EXPECT_DOUBLE_EQ(line(s, "InkoopPrys").toDouble(), 0);
        EXPECT_EQ(line(s, "Btw").toInt(), 0);
        EXPECT_DOUBLE_EQ(booking(s, "Prijs").toDouble(), -500);
        EXPECT_EQ(booking(s, "SubGroep").toInt(), 0);
        EXPECT_EQ(booking(s, "BTW").toInt(), 0);
        EXPECT_DOUBLE_EQ(articleValue(c.expected, "INR", "Inkoopprys").toDouble(), 500);
        EXPECT_DOUBLE_EQ(articleValue(c.expected, "INR", "Verkoopprys").toDouble(), 0);
        EXPECT_EQ(articleValue(c.expected, "INR", "Aantal").toInt(), 1);
        // The kind differs by table: the line says "Inruil", but the article is stocked as
        // "Gebruikt".
        EXPECT_EQ(articleValue(c.expected, "INR", "Artikelsoort").toString(), "Gebruikt");
        EXPECT_EQ(articleValue(c.expected, "INR", "Merk").toInt(), 1);
        EXPECT_EQ(bikeNumbers(c.expected, "INR"), QList<int>({1}));
        EXPECT_EQ(bike(c.expected, "INR", 1, "Afdruk").toString(), "N");
        EXPECT_EQ(bike(c.expected, "INR", 1, "FrameNr").toString(), "INR500");
        EXPECT_DOUBLE_EQ(bike(c.expected, "INR", 1, "Inkoopprys").toDouble(), 500);
    }
}

// As long as the bike is in stock, changing the trade-in line changes the bike, and deleting the
// line takes the bike out. Once the bike has been sold, the line can no longer be deleted.
TEST_F(TwoWheelerLineTest, ATradeInLineFollowsItsBikeUntilTheBikeIsSold)
{
    owner->kind = "Inruil";
    forms.answer<TInrTweeWielerBoekenForm>(QDialog::Accepted);
    auto tradeIn = [&](const QString &frameNr) {
        // The second use comes after standOn, so the owner has to be set back to entering a new
        // line.
        owner->changing = false;
        openDialog([&](Dialog &f) {
            describe(f, frameNr, "500,00");
            click(f, "OpslaanBitButton");
        });
    };
    tradeIn("TR1");
    // Counted after the first trade-in, to show that saving the line again does not book in
    // another article.
    const int inr = count("2WIELERS");

    owner->standOn(1);
    openDialog([&](Dialog &f) {
        // The price is shown positive although -500 is stored. Saving it untouched must give -500
        // again, so the sign has to be turned on loading as well as on saving.
        EXPECT_EQ(text(f, "PrysDBEdit"), "500,00");
        EXPECT_FALSE(f.BTWComboBox->isEnabled());
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(count("2WIELERS"), inr);
    EXPECT_DOUBLE_EQ(line(1, "Prys").toDouble(), -500);
    EXPECT_EQ(line(1, "ArtikelSoort").toString(), "Inruil");

    openDialog([&](Dialog &f) {
        type(f, "FrameNrDBEdit", "TR1-GOED");
        type(f, "PrysDBEdit", "450");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(bike("1", "INR", 1, "FrameNr").toString(), "TR1-GOED");
    EXPECT_DOUBLE_EQ(bike("1", "INR", 1, "Inkoopprys").toDouble(), 450);
    // A lower trade-in price goes to four places: 450 on the bike and on the article, -450 on the
    // booking and on the line.
    EXPECT_DOUBLE_EQ(articleValue("1", "INR", "Inkoopprys").toDouble(), 450);
    EXPECT_DOUBLE_EQ(booking(1, "Prijs").toDouble(), -450);

    prompts.expect(Kind::YesNo, "verwijderen ??", Prompts::Answer::Yes);
    openDialog([&](Dialog &f) { click(f, "VerwijderBitButton"); });
    EXPECT_EQ(bikeNumbers("1", "INR"), QList<int>());
    EXPECT_EQ(articleValue("1", "INR", "Aantal").toInt(), 0);
    EXPECT_FALSE(line(1, "VolgNr").isValid());

    // Sold on before its trade-in line goes: the line stays, and so does the resale's purchase.
    tradeIn("TR2");
    const int sequence = owner->volgNummer;
    const QString artikelNr = line(sequence, "ArtikelNr").toString();
    // Sells the bike straight from stock, which brings the article's Aantal to 0 while its
    // trade-in line still exists.
    deleteBike(db(), "INR", artikelNr, *readBike(db(), "INR", artikelNr, 1));
    owner->standOn(sequence);
    prompts.expect(Kind::YesNo, "verwijderen ??", Prompts::Answer::Yes);
    openDialog([&](Dialog &f) {
        click(f, "VerwijderBitButton");
        EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    EXPECT_TRUE(prompts.wasShown(Kind::Information, TwoWheelerSale::TradeInSoldMessage));
    EXPECT_TRUE(line(sequence, "VolgNr").isValid());
    // Still 0 and not -1: the refused delete did not count the bike out a second time.
    EXPECT_EQ(articleValue(artikelNr, "INR", "Aantal").toInt(), 0);
}

// The calculator from the line: its price and VAT rate.
TEST_F(TwoWheelerLineTest, TheCalculatorStartsFromTheLinePriceAndRate)
{
    // Both settings are written before the dialog opens. The 19 gives round figures to work with;
    // "hoog" is not a number and serves to reach the error message.
    writeIni("FINANCIEEL", "BTW2", "19");
    writeIni("FINANCIEEL", "BTW0", "hoog");
    QStringList shown;
    forms.on<TVerkoopprijsBerekenenForm>([&](TVerkoopprijsBerekenenForm &c) {
        shown << text(c, "AdviesPrijsEdit");
        click(c, "AfsluitenBitBtn");
        return QDialog::Rejected;
    });
    openDialog([&](Dialog &f) {
        // An empty price is passed on as zero, so the calculator opens with "0,00" instead of
        // being refused.
        click(f, "BerekenenBitBtn"); // an empty price
        type(f, "PrysDBEdit", "1190");
        choose(f, "BTWComboBox", "19");
        click(f, "BerekenenBitBtn");
        EXPECT_DOUBLE_EQ(f.PrijsVoorBerekening, 1190);
        EXPECT_EQ(focusedName(), "PrysDBEdit");
        choose(f, "BTWComboBox", "hoog");
        click(f, "BerekenenBitBtn");
    });
    // Three clicks give two entries: with the rate "hoog" the calculator does not open, and the
    // message checked below takes its place.
    EXPECT_EQ(shown, QStringList({"0,00", "1190,00"}));
    EXPECT_TRUE(prompts.wasShown(Kind::Error, TVerkoopprijsBerekenenForm::noRateMessage("hoog")));
}

TEST_F(TwoWheelerLineTest, TheCalculatorWorksOutThePriceAfterDiscount)
{
    // One action in the calculator, and what both price fields have to show directly after it.
    struct Step {
        const char *action; // "%": type the percentage; "incl" / "excl": choose the option
        const char *value;
        const char *advice, *result;
    };
    // The starting price is 1190 at 19 %: without VAT that is 1190 x 100 / 119 = 1000, and 10 %
    // off gives 1071 or 900. The two roads take the steps in different orders and must show the
    // same figures for the same choices. Going back to including VAT has to give exactly 1190,00,
    // and an emptied percentage counts as no discount.
    const QList<QList<Step>> roads{
        {{"%", "10", "1190,00", "1071,00"}, {"excl", "", "1000,00", "900,00"}, {"incl", "", "1190,00", "1071,00"},
         {"%", "", "1190,00", "1190,00"}, {"excl", "", "1000,00", "1000,00"}},
        {{"excl", "", "1000,00", "1000,00"}, {"%", "10", "1000,00", "900,00"}, {"incl", "", "1190,00", "1071,00"}},
    };
    for (const QList<Step> &road : roads) {
        auto calculator = ModalForms::create<TVerkoopprijsBerekenenForm>(Money::fromDouble(1190), 19.0);
        activate(*calculator);
        EXPECT_EQ(focusedName(), "AdviesPrijsEdit");
        EXPECT_TRUE(calculator->BtwInclRadioButton->isChecked());
        for (const Step &s : road) {
            const QString action = QString::fromLatin1(s.action);
            if (action == "%")
                type(*calculator, "KortingsPercEdit", s.value);
            else
                click(*calculator, action == "incl" ? "BtwInclRadioButton" : "BtwExclRadioButton");
            EXPECT_EQ(text(*calculator, "AdviesPrijsEdit"), s.advice) << s.action << s.value;
            EXPECT_EQ(text(*calculator, "VerkoopPrijsEdit"), s.result) << s.action << s.value;
        }
    }
}

// The price is worked out whole and rounded once, a half away from zero, where it is shown.
TEST_F(TwoWheelerLineTest, TheCalculatorRoundsOnlyThePriceItShows)
{
    // Rounding in between would show. In the first row 840,34 less 10 % is 756,306, which gives
    // 756,31 instead of 756,30. In the last row 917,42 less 12,345 % is 804,1645, giving 804,16,
    // while the unrounded 917,4220... gives 804,1662... and so 804,17. The negative price shows
    // that a half moves away from zero and not upwards.
    const struct {
        double price, rate;
        const char *percentage;
        bool excluding;
        const char *advice, *result;
    } cases[] = {
        // 1000 x 100 / 119 = 840,336..., less 10 % = 756,302...
        {1000, 19, "10", true, "840,34", "756,30"},
        // 1299 less 7,5 % = 1201,575
        {1299, 21, "7,5", false, "1299,00", "1201,58"},
        {-1299, 21, "7,5", false, "-1299,00", "-1201,58"},
        // 1299 x 100 / 121 = 1073,553..., less 7,5 % = 993,037...
        {1299, 21, "7,5", true, "1073,55", "993,04"},
        {999.99, 9, "12,345", true, "917,42", "804,17"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.price).arg(c.rate).arg(c.percentage).toStdString());
        auto calculator = ModalForms::create<TVerkoopprijsBerekenenForm>(Money::fromDouble(c.price), c.rate);
        activate(*calculator);
        if (c.excluding)
            click(*calculator, "BtwExclRadioButton");
        type(*calculator, "KortingsPercEdit", c.percentage);
        EXPECT_EQ(text(*calculator, "AdviesPrijsEdit"), c.advice);
        EXPECT_EQ(text(*calculator, "VerkoopPrijsEdit"), c.result);
    }
}

TEST_F(TwoWheelerLineTest, CalculatorButtonStartsTheConfiguredProgram)
{
    {
        // Without a configured program the button is hidden. isHidden() can be asked before the
        // form is shown, whereas isVisible() would be false for any widget of a form not yet on
        // screen.
        auto calculator = ModalForms::create<TVerkoopprijsBerekenenForm>(Money(), 21.0);
        EXPECT_TRUE(calculator->CalculatorBitBtn->isHidden());
    }
    QTemporaryDir dir;
    // The space in the name tests the splitting of the arguments: the quotes in RekenmachineArgs
    // must keep the path together, or touch would create two other files and the target would not
    // appear.
    const QString target = dir.filePath("reken machine");
    EngineSettings::setValue("Programs", "Rekenmachine", "/usr/bin/touch");
    EngineSettings::setValue("Programs", "RekenmachineArgs", QStringLiteral("\"%1\"").arg(target));
    auto calculator = ModalForms::create<TVerkoopprijsBerekenenForm>(Money(), 21.0);
    activate(*calculator);
    click(*calculator, "CalculatorBitBtn");
    // The program runs as a separate process, so its file may appear a little after the click; the
    // wait ends as soon as it exists, or after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 5000));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

namespace
{

// The same line dialog reached as the counter sale reaches it: the form's three two-wheeler buttons
// and the double click on its two-wheeler grid.
class OrderFormBikeLineTest : public TwoWheelerLineTest
{
protected:
    void SetUp() override
    {
        TwoWheelerLineTest::SetUp();
        // Leaves a single SYSTEEM row with known numbers, whatever the base fixture put there.
        db().exec("DELETE FROM \"SYSTEEM\"");
        db().exec("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                  "VALUES (9000, 100, 1002, 42.5)");
        // Set before the form is created, so that the form finds the mode already in place.
        InvoerModus = QStringLiteral("Normaal");
        form = ModalForms::create<TInvoerenVerkoopPartForm>();
        activate(*form);
        // Customer 1 has to be found before a line can be added; the assertion ends the test here
        // if that fails.
        type(*form, "ZoekEdit", "1");
        ASSERT_TRUE(form->KlantGevonden);
        owner->number = form->OrderNummer; // the rows are read under the form's order
        owner->customer = 1;
    }
    void TearDown() override
    {
        // The form is released while the database of the base fixture still exists. InvoerModus is
        // not part of the fixture, so it is emptied to keep it from reaching the next test.
        form.reset();
        InvoerModus.clear();
        TwoWheelerLineTest::TearDown();
    }

    // Presses one of the form's buttons; the line dialog it opens is driven and then closed.
    void press(const char *button, const std::function<void(Dialog &)> &drive)
    {
        forms.on<Dialog>([drive](Dialog &f) {
            drive(f);
            return QDialog::Rejected;
        });
        click(*form, button);
    }
    // Double-clicks row `row` of the two-wheeler grid and drives the dialog it opens.
    void doubleClickLine(int row, const std::function<void(Dialog &)> &drive)
    {
        forms.on<Dialog>([drive](Dialog &f) {
            drive(f);
            return QDialog::Rejected;
        });
        // The row's rectangle is given in coordinates of the viewport, so the mouse events go to
        // the viewport and not to the grid itself. The row must exist and be in view for its
        // centre to be a point that can be clicked.
        DataGrid *grid = form->Order2WielerDBGrid;
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    int gridRows() const { return form->Order2WielerDBGrid->model()->rowCount(); }
    // Adds up the rows of the three tables that a sale writes to, so 0 means that a failed save
    // left nothing in any of them.
    int documentRows()
    {
        return db().selectValue("SELECT (SELECT COUNT(*) FROM \"FACTUUR\") + (SELECT COUNT(*) FROM \"FACTRGL\") + "
                                "(SELECT COUNT(*) FROM \"RGL2WIEL\")")
            .toInt();
    }

    ModalForms::Holder<TInvoerenVerkoopPartForm> form;
};

} // namespace

// Each button hands the dialog its kind; the form shows the saved line and its total at once.
TEST_F(OrderFormBikeLineTest, TheThreeButtonsOpenTheLineOfTheirKind)
{
    forms.answer<TInrTweeWielerBoekenForm>(QDialog::Accepted);
    // The totals run on over one document: 1000, then 1000 + 400 = 1400, then 1400 - 500 = 900, as
    // the trade-in is deducted.
    const struct {
        const char *button, *kind;
        const char *price;
        bool cardsTicked, stockFields;
        const char *total;
    } cases[] = {{"NieuweTweewielerBitButton", "Nieuw", "1000", true, true, "1000,00"},
                 {"GebruikteTweewielerBitButton", "Gebruikt", "400", false, true, "1400,00"},
                 {"InruilenTweewielerBitButton", "Inruil", "500", false, false, "900,00"}};
    int sequence = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        press(c.button, [&](Dialog &f) {
            EXPECT_EQ(f.ServiceCheckBox->isChecked(), c.cardsTicked);
            EXPECT_EQ(f.VerzekeringCheckBox->isChecked(), c.cardsTicked);
            EXPECT_EQ(f.LevKeyDBEdit->isEnabled(), c.stockFields);
            EXPECT_EQ(f.BTWComboBox->isEnabled(), c.stockFields);
            describe(f, QStringLiteral("KND%1").arg(sequence + 1), c.price);
            click(f, "OpslaanBitButton");
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        ++sequence;
        EXPECT_EQ(form->TweewielerSoort, c.kind);
        EXPECT_EQ(line(sequence, "ArtikelSoort").toString(), c.kind);
        // The form's counter, its grid and its total are checked right after the dialog closes,
        // without opening the form again.
        EXPECT_EQ(form->VolgNummer, sequence);
        EXPECT_EQ(gridRows(), sequence);
        EXPECT_EQ(text(*form, "TotaalEdit"), c.total);
    }
    EXPECT_DOUBLE_EQ(line(3, "Prys").toDouble(), -500);
    // The stored document amount has to agree with the total on the form, 900 after the trade-in.
    EXPECT_DOUBLE_EQ(db().selectValue("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {owner->number})
                         .toDouble(),
                     900);
    EXPECT_EQ(db().selectValue("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {owner->number}).toInt(), 1);
}

// A double click opens the line it lands on to change or delete it; stock moves only on the delete.
TEST_F(OrderFormBikeLineTest, ADoubleClickChangesOrDeletesTheLineUnderIt)
{
    press("NieuweTweewielerBitButton", [&](Dialog &f) { // a line without stock first
        describe(f, "LOS1", "100");
        click(f, "OpslaanBitButton");
    });
    lookupChooses("GAZ", "A1", 2);
    press("NieuweTweewielerBitButton", [&](Dialog &f) {
        click(f, "TypeBitButton");
        type(f, "KortingDBEdit", "49,00");
        click(f, "OpslaanBitButton");
    });
    ASSERT_EQ(gridRows(), 2);
    // The first line gives 100 and the second 999 - 49 = 950, together 1050.
    EXPECT_EQ(text(*form, "TotaalEdit"), "1050,00");
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1}));

    doubleClickLine(1, [&](Dialog &f) {
        EXPECT_FALSE(f.TypeBitButton->isEnabled());
        EXPECT_EQ(text(f, "FrameNrDBEdit"), "GZ222");
        EXPECT_EQ(text(f, "PrysDBEdit"), "999,00");
        type(f, "PrysDBEdit", "1099");
        click(f, "OpslaanBitButton");
    });
    EXPECT_DOUBLE_EQ(line(2, "Prys").toDouble(), 1099);
    EXPECT_DOUBLE_EQ(line(1, "Prys").toDouble(), 100);
    // The discount of 49 stays with the changed line: 1099 - 49 = 1050, plus 100 makes 1150.
    EXPECT_EQ(text(*form, "TotaalEdit"), "1150,00");
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 1);
    EXPECT_EQ(form->VolgNummer, 2);

    prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
    doubleClickLine(1, [&](Dialog &f) { click(f, "VerwijderBitButton"); });
    EXPECT_FALSE(line(2, "VolgNr").isValid());
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1, 2}));
    EXPECT_EQ(articleValue("A1", "GAZ", "Aantal").toInt(), 2);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(text(*form, "TotaalEdit"), "100,00");
}

// Whatever stops a save, the form's line counter stays where it was and nothing is written; the next
// save takes line 1.
TEST_F(OrderFormBikeLineTest, ASaveThatFailsTakesNoLineNumberFromTheForm)
{
    // Each case breaks the save at another stage: a check in the dialog, a failing insert, and a
    // bike that has gone meanwhile. The order matters, because the last case really removes bike
    // 2, which the earlier ones still have to choose.
    const struct {
        const char *name;
        std::function<void(Dialog &)> spoil;
        QString shown;
    } cases[] = {
        {"check", [](Dialog &f) { type(f, "FrameNrDBEdit", ""); }, "Eerst framenummer invoeren !"},
        {"engine error",
         [this](Dialog &) {
             db().setStatementObserver([](const QString &sql, const QVariantList &) {
                 if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("\"FACTUUR\"")))
                     throw DatabaseError(QStringLiteral("disk I/O error"));
             });
         },
         "disk I/O error"},
        {"sold elsewhere",
         [this](Dialog &) {
             Database other(ConnectionSettings::sqlite(dataFolder()));
             deleteBike(other, "GAZ", "A1", *readBike(other, "GAZ", "A1", 2));
         },
         TwoWheelerSale::SoldMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        lookupChooses("GAZ", "A1", 2);
        press("NieuweTweewielerBitButton", [&](Dialog &f) {
            click(f, "TypeBitButton");
            // Comes after the look-up has filled the fields and before the save, so that the bike
            // chosen is valid at the moment of choosing.
            c.spoil(f);
            click(f, "OpslaanBitButton");
            // Clears the observer in every round, including those that set none, so that the
            // failing insert cannot reach the next case.
            db().setStatementObserver({});
            EXPECT_EQ(f.result(), QDialog::Rejected);
        });
        EXPECT_TRUE(prompts.wasShown(c.shown));
        EXPECT_EQ(form->VolgNummer, 0);
        EXPECT_EQ(documentRows(), 0);
        EXPECT_EQ(gridRows(), 0);
        EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    }
    EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1})); // only the other workstation's sale
    lookupChooses("GAZ", "A1", 1);
    press("NieuweTweewielerBitButton", [&](Dialog &f) {
        click(f, "TypeBitButton");
        click(f, "OpslaanBitButton");
    });
    EXPECT_EQ(line(1, "SpecificatieNr").toInt(), 1);
    EXPECT_EQ(form->VolgNummer, 1);
    EXPECT_EQ(gridRows(), 1);
}
