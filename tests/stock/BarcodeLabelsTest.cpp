/*
 * Drives the barcode dialog and the label button of the parts stock form through their widgets and
 * compares what a printer would receive with bytes built by hand. Raw ports are redirected to a
 * job folder in a temporary directory and drive C to a folder beside it, so jobs and label files
 * can be read back. One fixture covers receipt labels and labels sent as files; a second, derived
 * from it, records the calls made to the label software. Ini settings are written before a form is
 * made, and reading the jobs also takes them away.
 */
#include "stock/AfdBarc.h"
#include "stock/OndArt.h"
#include "stock/ZknArtOm.h"

#include "PartsStockFixture.h"
#include "RawJobFolder.h"
#include "platform/db/Table.h"
#include "platform/print/PrcPrn.h"
#include "platform/print/PrintTestSupport.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/RecordingLabelService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Line feed first, then carriage return: the reverse of the usual pair, and the comparisons are
// byte for byte.
const QByteArray LineEnd("\n\r");
const QByteArray Reset("\x1b@", 2);
// The 6 counts three line feeds and a three-byte cut command. A length that no longer matches its
// literal would drop bytes or read past them. The reset at the end belongs to the same job as the
// cut.
const QByteArray Cut = QByteArray("\n\n\n\x1dV\x01", 6) + Reset;

// One receipt-printer label as the printer must receive it; barcode is the GS k command with its data.
QByteArray receiptLabel(const QByteArray &description, const QByteArray &price, const QByteArray &key,
                        const QByteArray &barcode)
{
    return description + LineEnd + "Prijs " + price + LineEnd + key + LineEnd + "\t" +
           QByteArray("\x1dH\x02\x1dh\x32", 6) + barcode + LineEnd;
}
// The length byte is fixed at 0x0d, so digits must hold exactly thirteen characters.
QByteArray ean13(const QByteArray &digits)
{
    return QByteArray("\x1dk\x43\x0d", 4) + digits;
}
// The length byte counts everything in data, the "{B" prefix and doubled braces included:
// "{B00000042" gives 10 and "{BAB{{1" gives 7. One byte holds it, so data may not pass 255 bytes.
QByteArray code128(const QByteArray &data)
{
    return QByteArray("\x1dk\x49", 3) + char(data.size()) + data;
}

class BarcodeLabelsTest : public PartsStockFixture
{
protected:
    void SetUp() override
    {
        PartsStockFixture::SetUp();
        receiptPrinterToFolder(dir.path(), jobs());
        // The port of the label file printer shares the folder of the receipt printer, so
        // sentJobs() sees the output of either one.
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("com5"),
                                 QStringLiteral("folder:") + jobs());
        QDir().mkpath(driveC());
        // Files the dialog writes on drive C end up below the temporary directory, where the tests
        // read or block them.
        EngineSettings::setDriveFolder(QLatin1Char('C'), driveC());
    }
    QString jobs() const { return dir.path() + QStringLiteral("/jobs"); }
    QString driveC() const { return dir.path() + QStringLiteral("/c"); }
    // Takes the jobs out of the folder, so a call returns what was sent since the previous one. A
    // test that prints twice must read in between, or the jobs of both runs come back together.
    QList<QByteArray> sentJobs() { return takeRawJobs(jobs()); }
    // Activation is part of opening: the dialog sets its starting focus then, and the tests rely
    // on it.
    ModalForms::Holder<TAfdrukkenBarcodesForm> openDialog()
    {
        auto form = ModalForms::create<TAfdrukkenBarcodesForm>();
        activate(*form);
        return form;
    }
    // "van" typed and left, "t/m" as given.
    static void selectRange(TAfdrukkenBarcodesForm &form, const QString &from, const QString &to = QString())
    {
        type(form, "ArtNrVanEdit", from);
        if (!to.isEmpty())
            type(form, "ArtNrTotEdit", to);
        // Moving the focus away makes the edit typed last run its leave handling. With no "t/m"
        // given, the dialog has by then copied "van" into it, so "A100" alone selects A100 up to
        // A100.
        focus(form, "LevKeyEdit");
    }
    QTemporaryDir dir;
};

// Checks the bytes of a whole run: one job with the reset, one with the labels of all articles
// joined, one with the cut. A4 has no barcode and is passed over without a message. Prices get a
// decimal comma and two decimals, so 0.95 prints as 0,95 and 1234 as 1234,00.
TEST_F(BarcodeLabelsTest, TheReceiptPrinterGetsTheThreeDocumentsWithEveryBarcodeAsStored)
{
    addArticle("A1", "GAZ", "Fietsbel", "4006381333931", 0, 0, 12.5);
    addArticle("A2", "GAZ", "Ventieldop", "00000042", 0, 0, 0.95);
    addArticle("A3", "HUL", "Lamp \x1b[2J \"Super\"", "AB{1", 0, 0, 1234);
    addArticle("A4", "HUL", "Zonder barcode", "", 0, 0, 5);
    auto form = openDialog();
    setChecked(*form, "AllesRadioButton", true);
    PromptRecorder prompts; // nothing to say
    click(*form, "PrinterBitBtn");

    const QByteArray labels = receiptLabel("Fietsbel", "12,50", "GAZ / A1", ean13("4006381333931")) +
                              // An in-house barcode keeps its eight digits: the till looks it up as stored.
                              receiptLabel("Ventieldop", "0,95", "GAZ / A2", code128("{B00000042")) +
                              // The escape of the description is no command; a "{" of the barcode is doubled.
                              receiptLabel("Lamp ?[2J \"Super\"", "1234,00", "HUL / A3", code128("{BAB{{1"));
    EXPECT_EQ(sentJobs(), (QList<QByteArray>{Reset, labels, Cut}));

    // Three copies each, in a row; an emptied "Aantal" is 1 again when left.
    type(*form, "AantalEdit", "3");
    // Works without touching the radio buttons, because the run before left "Selectie" checked.
    selectRange(*form, "A2");
    click(*form, "PrinterBitBtn");
    const QByteArray a2 = receiptLabel("Ventieldop", "0,95", "GAZ / A2", code128("{B00000042"));
    // Index 1 is the job with the labels. value() gives an empty array when there are too few
    // jobs, so a missing job fails the comparison instead of reading outside the list.
    EXPECT_EQ(sentJobs().value(1), a2 + a2 + a2);
    type(*form, "AantalEdit", "");
    // The correction to 1 happens when the edit loses the focus, so the focus has to move before
    // the text is read.
    focus(*form, "ArtNrVanEdit");
    EXPECT_EQ(text(*form, "AantalEdit"), "1");

    // A selection without any barcode still sends the three documents, the middle one empty.
    type(*form, "ArtNrVanEdit", "A4");
    type(*form, "ArtNrTotEdit", "A4");
    click(*form, "PrinterBitBtn");
    EXPECT_EQ(sentJobs(), (QList<QByteArray>{Reset, QByteArray(), Cut}));
    // A selection without any article sends nothing.
    type(*form, "ArtNrVanEdit", "B");
    type(*form, "ArtNrTotEdit", "B");
    click(*form, "PrinterBitBtn");
    EXPECT_TRUE(sentJobs().isEmpty());
}

// The article number alone decides what is in the range. A099 sorts before A100 and A1000 after
// it, so both stay out, while the four A100 rows of different suppliers are in. Of those, GAZ
// prints, HUL has no barcode and is skipped silently, and SPA and ZZZ are reported for an accented
// letter and a tab.
TEST_F(BarcodeLabelsTest, ARangeTakesTheArticleOfEverySupplierAndNamesTheUnprintableBarcodes)
{
    addArticle("A099", "GAZ", "Voor", "1111", 0, 0, 1);
    addArticle("A100", "GAZ", "Bel Gazelle", "2222", 0, 0, 2);
    addArticle("A100", "HUL", "Bel Hulshof", "", 0, 0, 3);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the last 2 would become part of \xa9.
    addArticle("A100", "SPA", "Bel Sparta",
               "22\xc3\xa9"
               "2",
               0, 0, 4);
    addArticle("A100", "ZZZ", "Bel Z", "33\t3", 0, 0, 4);
    addArticle("A1000", "GAZ", "Na", "4444", 0, 0, 5);
    auto form = openDialog();
    selectRange(*form, "A100");
    EXPECT_EQ(text(*form, "ArtNrTotEdit"), "A100");
    PromptRecorder prompts;
    // The unprintable barcodes are gathered in one message, a carriage return between the keys,
    // instead of one box per article.
    prompts.expect(Kind::Information, "SPA / A100\rZZZ / A100");
    click(*form, "PrinterBitBtn");
    EXPECT_EQ(sentJobs().value(1), receiptLabel("Bel Gazelle", "2,00", "GAZ / A100", code128("{B2222")));

    // After the run the whole table is back, the button too, and "Selectie" is checked.
    setChecked(*form, "AllesRadioButton", true);
    EXPECT_FALSE(find<QLineEdit>(*form, "ArtNrVanEdit")->isEnabled());
    // Pointing the printer at a folder that does not exist makes it fail to open. The dialog is
    // already open here, so the setting has to be picked up when printing starts.
    EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                             QStringLiteral("folder:") + dir.path() + QStringLiteral("/missing"));
    // One error for each of the three documents: a failing document does not keep the next from
    // being tried, and the unprintable barcodes are still named.
    prompts.expect(Kind::Error, "Fout bij het initialiseren van de printer");
    prompts.expect(Kind::Error, "Fout bij het initialiseren van de printer");
    prompts.expect(Kind::Error, "Fout bij het initialiseren van de printer");
    prompts.expect(Kind::Information, "SPA / A100");
    click(*form, "PrinterBitBtn");
    EXPECT_TRUE(find<QRadioButton>(*form, "SelectieRadioButton")->isChecked());
    EXPECT_TRUE(find<QLineEdit>(*form, "ArtNrVanEdit")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(*form, "PrinterBitBtn")->isEnabled());
    // Walks the dialog's own table, because a range left on it would hide rows: the A100 range of
    // the first run would count 4 instead of the 6 articles added.
    int rows = 0;
    for (form->ArtikelTable->first(); !form->ArtikelTable->eof(); form->ArtikelTable->next())
        ++rows;
    EXPECT_EQ(rows, 6);
}

// Follows a range chosen through the look-up form instead of typed. The first look-up fills the
// supplier key and "van", the second only "t/m", and the run then prints articles of both
// suppliers although the supplier edit says GAZ.
TEST_F(BarcodeLabelsTest, TheLookUpsFillTheRangeAndTheSupplierKeyTakesNoPartInIt)
{
    addArticle("A100", "GAZ", "Bel Gazelle", "2222", 0, 0, 2);
    addArticle("A200", "HUL", "Claxon", "3333", 0, 0, 3);
    auto form = openDialog();
    EXPECT_EQ(focusedName(), "LevKeyEdit");
    EXPECT_FALSE(form->DymolabelBitBtn->isVisibleTo(form.get())); // no Dymo label printer
    ModalFormScript forms;
    // Scripts the next look-up. The handler runs only when the form opens, after choose has
    // returned, so it keeps its own copy of word. The choice is made by the click on
    // SelecterenBitBtn; returning Rejected does not undo it.
    const auto choose = [&forms](const QString &word) {
        forms.on<TZoekenOmschrijvingArtikelenForm>([word](TZoekenOmschrijvingArtikelenForm &lookup) {
            EXPECT_EQ(Aanroeper, "Barcodes");
            type(lookup, "OmschrijvingZoekveldEdit", word);
            click(lookup, "SelecterenBitBtn");
            return QDialog::Rejected;
        });
    };
    choose("BEL");
    click(*form, "ZoekenOmschr1BitBtn");
    EXPECT_EQ(text(*form, "LevKeyEdit"), "GAZ");
    EXPECT_EQ(text(*form, "ArtNrVanEdit"), "A100");
    EXPECT_EQ(focusedName(), "ArtNrVanEdit");
    choose("CLAX");
    click(*form, "ZoekenOmschr2BitBtn");
    // A200 belongs to HUL, yet GAZ stays: the look-up for "t/m" leaves the supplier key alone.
    EXPECT_EQ(text(*form, "LevKeyEdit"), "GAZ");
    EXPECT_EQ(text(*form, "ArtNrTotEdit"), "A200");
    EXPECT_EQ(focusedName(), "ArtNrTotEdit");
    // Closing the look-up without a choice must leave the earlier "van" as it was, which the run
    // below depends on.
    forms.answer<TZoekenOmschrijvingArtikelenForm>(QDialog::Rejected); // closed without a choice
    click(*form, "ZoekenOmschr1BitBtn");
    EXPECT_EQ(text(*form, "ArtNrVanEdit"), "A100");

    PromptRecorder prompts;
    click(*form, "PrinterBitBtn");
    // The label of HUL / A200 is the proof that the GAZ in the supplier edit does not filter the
    // range.
    EXPECT_EQ(sentJobs().value(1), receiptLabel("Bel Gazelle", "2,00", "GAZ / A100", code128("{B2222")) +
                                       receiptLabel("Claxon", "3,00", "HUL / A200", code128("{B3333")));
    EXPECT_EQ(focusedName(), "LevKeyEdit");
}

TEST_F(BarcodeLabelsTest, AnEngineErrorShowsOneBoxAndTheDialogComesBack)
{
    addArticle("A1", "GAZ", "Fietsbel", "4006381333931", 0, 0, 12.5);
    auto form = openDialog();
    setChecked(*form, "AllesRadioButton", true);
    // Renaming the table under the open dialog makes its next query fail in the database engine
    // itself.
    db().exec(QStringLiteral("ALTER TABLE \"ARTIKEL\" RENAME TO \"ARTIKELWEG\""));
    {
        PromptRecorder prompts;
        // The wording comes from the engine, so the message is not scripted; the test only asks
        // for one error box that names the table.
        prompts.allowUnscriptedMessages();
        click(*form, "PrinterBitBtn");
        // An ASSERT, because the lines below index the first message and must not run when there
        // is none.
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.shown()[0].kind == Kind::Error);
        EXPECT_TRUE(prompts.texts()[0].contains("ARTIKEL")) << prompts.texts()[0].toStdString();
    }
    EXPECT_TRUE(sentJobs().isEmpty());
    EXPECT_TRUE(find<QPushButton>(*form, "PrinterBitBtn")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(*form, "SelectieRadioButton")->isChecked());

    // With the table back under its name the same dialog prints again without being reopened, so
    // the error left nothing behind that blocks a later run.
    db().exec(QStringLiteral("ALTER TABLE \"ARTIKELWEG\" RENAME TO \"ARTIKEL\""));
    selectRange(*form, "A1");
    click(*form, "PrinterBitBtn");
    EXPECT_EQ(sentJobs().size(), 3);
}

// Checks the label commands sent for each copy. Two articles in two copies give four jobs, the
// copies of one article following each other, and every job is a complete label of its own that
// ends in P1.
TEST_F(BarcodeLabelsTest, TheZebraGetsOneLabelFilePerCopyAndGoesOnAfterAFailedCopy)
{
    writeIni("ONDERDELEN", "ZEBRA", "JA");
    // Quotes and backslashes would end or alter a quoted field of the label, so each one gets a
    // backslash in front: 5\8" arrives as 5\\8\".
    addArticle("A1", "GAZ", "Bel \"Retro\" 5\\8\"", "4006381333931", 0, 0, 12.5);
    // The carriage return and the line feed each become a space, which is why the expected text
    // has two between Slot and B.
    addArticle("A2", "GAZ", "Slot\r\nB", "0042\"", 0, 0, 20);
    auto form = openDialog();
    type(*form, "AantalEdit", "2");
    selectRange(*form, "A1", "A2");
    PromptRecorder prompts;
    click(*form, "PrinterBitBtn");

    const QByteArray end("\r\r\n");
    const QByteArray first = "N" + end + "A50,5,0,3,1,1,N,\"Bel \\\"Retro\\\" 5\\\\8\\\"\"" + end +
                             "B50,30,0,1,2,3,60,B,\"4006381333931\"" + end +
                             "A270,110,0,4,1,1,N,\"Prijs 12,50\"" + end + "P1" + end;
    // A line break of the data would start a command of its own.
    const QByteArray second = "N" + end + "A50,5,0,3,1,1,N,\"Slot  B\"" + end +
                              "B50,30,0,1,2,3,60,B,\"0042\\\"\"" + end +
                              "A270,110,0,4,1,1,N,\"Prijs 20,00\"" + end + "P1" + end;
    EXPECT_EQ(sentJobs(), (QList<QByteArray>{first, first, second, second}));
    // The same file is written again for each copy, so after the run it holds the last label, that
    // of A2.
    QFile file(driveC() + QStringLiteral("/zebra/label.dat")); // its folder made when missing
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), second);

    // A port that fails, a job folder gone or a serial device unplugged, fails every copy and the
    // run goes on to the next.
    for (const QString &port : {QStringLiteral("folder:") + dir.path() + QStringLiteral("/missing"),
                                QStringLiteral("serial:") + dir.path() + QStringLiteral("/ttyUSB9")}) {
        SCOPED_TRACE(port.toStdString());
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("com5"), port);
        // Forgets the messages of the previous port, so that the count of four below is that of
        // this run alone.
        prompts.clear();
        // The dialog still holds A1 to A2 and two copies from the first run: 2 x 2 gives four
        // messages.
        for (int copy = 0; copy < 4; ++copy)
            prompts.expect(Kind::Information, "Kopieren naar printer niet gelukt!");
        click(*form, "PrinterBitBtn");
        EXPECT_EQ(prompts.shown().size(), 4u);
        EXPECT_TRUE(find<QPushButton>(*form, "PrinterBitBtn")->isEnabled());
    }
}

// Unlike a failing port, a label file that cannot be written ends the run. Two articles are
// selected, so going on would show a second box, and nothing may reach the port.
TEST_F(BarcodeLabelsTest, AZebraLabelFileThatCannotBeWrittenStopsTheRunWithItsName)
{
    writeIni("ONDERDELEN", "ZEBRA", "JA");
    addArticle("A1", "GAZ", "Bel", "4006381333931", 0, 0, 12.5);
    addArticle("A2", "GAZ", "Slot", "0042", 0, 0, 20);
    QFile blocker(driveC() + QStringLiteral("/zebra")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto form = openDialog();
    setChecked(*form, "AllesRadioButton", true);
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Het labelbestand " + QDir::toNativeSeparators(driveC() + "/zebra/label.dat") +
                                    " kan niet worden geschreven.");
    click(*form, "PrinterBitBtn");
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(sentJobs().isEmpty());
    EXPECT_TRUE(find<QPushButton>(*form, "PrinterBitBtn")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(*form, "SelectieRadioButton")->isChecked());
}

// Adds what labels through the label software need: the company, the ini setting that shows the
// button, a main window for the barcode format, and a recording service in place of the real one.
// Being derived, it also has the dialog and range helpers of the base fixture.
class DymoLabelTest : public BarcodeLabelsTest
{
protected:
    void SetUp() override
    {
        BarcodeLabelsTest::SetUp();
        addCompany();
        writeIni("DYMO", "LABELPRINTER", "JA");
        makeMainWindow();
        // The text fields the recorded label claims to have; the tests compare which of them were
        // filled.
        labels->objects = {"Adres", "Artikelcode", "Prijs", "Barcode"};
        addArticle("4711", "GAZ", "Fietsbel", "00000042", 0, 0, 12.5);
    }
    // The parts stock form's "&Dymolabel" on article GAZ/4711.
    void printFromStockForm(const QString &copies = QStringLiteral("1"))
    {
        // A new form for each call, so nothing typed for an earlier case carries over. The button
        // must be enabled again whatever the outcome, so the check at the end also covers the
        // refused and failing runs.
        auto form = ModalForms::create<TOnderhoudVoorraadArtikelenForm>();
        activate(*form);
        type(*form, "ZoekEditLev", "GAZ");
        type(*form, "ZoekEditArt", "4711");
        type(*form, "AantalEtikettenEdit", copies);
        click(*form, "DymolabelBitBtn");
        EXPECT_TRUE(form->DymolabelBitBtn->isEnabled());
    }
    // The number is that of the label file, not of the barcode format: format 2 without the
    // article code uses file(3).
    static QString file(int number)
    {
        return QStringLiteral("C:\\Program Files\\Dymo Label\\Label Files\\Barcode-QO%1.LWL").arg(number);
    }
    LabelServiceRecording labels;
};

// Formats 1 and 2 have two label files each, one without and one with the article code: 1 and 2,
// then 3 and 4. Format 3 uses file 5 whatever the setting says, with the price in a field of its
// own.
TEST_F(DymoLabelTest, TheFormatAndTheArticleCodeSettingChooseTheLabelAndItsTexts)
{
    using Texts = QMap<QString, QString>;
    // The whole map is compared, so a field filled without need fails as well: with "NEE" there
    // may be no Artikelcode entry at all.
    const Texts onePrice{{"Adres", "Fietsbel  € 12,50"}, {"Barcode", "00000042"}};
    Texts withCode = onePrice;
    withCode["Artikelcode"] = "GAZ / 4711";
    const Texts priceApart{{"Adres", "Fietsbel"}, {"Prijs", "€ 12,50"}, {"Barcode", "00000042"}};
    const struct {
        int format;
        const char *artAfdr;
        int label;
        Texts texts;
    } cases[] = {{1, "NEE", 1, onePrice}, {1, "JA", 2, withCode},    {2, "NEE", 3, onePrice},
                 {2, "JA", 4, withCode},  {3, "NEE", 5, priceApart}, {3, "JA", 5, priceApart}};
    PromptRecorder prompts; // nothing to say
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Hoofdmenu->BarcodeFormaat = c.format;
        writeIni("ONDERDELEN", "BARCODEARTAFDR", c.artAfdr);
        // The recorder adds up across runs, so each case starts by emptying it.
        labels->opened.clear();
        labels->texts.clear();
        labels->printed.clear();
        labels->loadedLabel = "Adreslabel";
        printFromStockForm("2");
        // The label loaded before is loaded again.
        EXPECT_EQ(labels->opened, (QStringList{file(c.label), "Adreslabel"}));
        EXPECT_EQ(labels->texts, c.texts);
        // The copies go to the label software as a number in one print call, not as repeated
        // calls.
        EXPECT_EQ(labels->printed, QList<int>{2});
    }
}

// Walks through the print steps in order and lets each one fail in turn: the quantity, the format,
// opening the label, reloading the earlier label, and printing.
TEST_F(DymoLabelTest, EveryFailingStepSaysSoAndNothingPrintsOnALabelThatDidNotOpen)
{
    PromptRecorder prompts;
    const struct {
        const char *copies;
        const char *message;
    } refused[] = {{"", "Aantal niet goed ingevoerd!"}, {"0", "Aantal moet minimaal 1 zijn!"}};
    for (const auto &r : refused) {
        prompts.expect(Kind::Information, r.message);
        printFromStockForm(r.copies);
    }
    Hoofdmenu->BarcodeFormaat = 4; // no such format: nothing, without a word
    printFromStockForm();
    // Covers the three calls above together: a wrong quantity or format is refused before any
    // label is opened.
    EXPECT_TRUE(labels->opened.isEmpty());

    Hoofdmenu->BarcodeFormaat = 2;
    // Both the barcode label and the one loaded before are missing. The reload is tried even
    // though the first open failed, so two messages follow, and opened lists both attempts.
    labels->missing = {file(3), "Adreslabel"};
    prompts.expect(Kind::Information, "Barcode Labelformaat 3 niet gevonden !");
    prompts.expect(Kind::Information, "Labelformaat: Adreslabel niet gevonden !");
    printFromStockForm();
    EXPECT_EQ(labels->opened, (QStringList{file(3), "Adreslabel"}));
    EXPECT_TRUE(labels->texts.isEmpty());
    EXPECT_TRUE(labels->printed.isEmpty());

    // The labels open again here, so that the run gets as far as the print call that has to fail.
    labels->missing.clear();
    labels->failPrint = true;
    prompts.expect(Kind::Information, "Barcode naar de Dymoprinter versturen is niet gelukt !");
    printFromStockForm();
}

// An empty or blank barcode is passed over silently, while a control character or a letter outside
// ASCII gets a message. Either way the barcode is judged before the label file is opened, so the
// label loaded in the software is not disturbed.
TEST_F(DymoLabelTest, TheStockFormPrintsNothingForAnEmptyOrUnprintableBarcode)
{
    const struct {
        const char *barcode;
        const char *message; // nothing: no word
    } cases[] = {{"", nullptr},
                 {"  ", nullptr},
                 {"0042\x1b", "Geen label: de barcode bevat tekens die niet af te drukken zijn."},
                 {"0042\xc3\xa9", "Geen label: de barcode bevat tekens die niet af te drukken zijn."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.barcode);
        setArticle("4711", "GAZ", "Barcode", QString::fromUtf8(c.barcode));
        PromptRecorder prompts;
        if (c.message)
            prompts.expect(Kind::Information, c.message);
        printFromStockForm();
        EXPECT_TRUE(labels->opened.isEmpty());
        EXPECT_TRUE(labels->printed.isEmpty());
    }
}

TEST_F(DymoLabelTest, TheLabelPrintsOnTheLabelPrinterUnderTheHourglassWithTheButtonDisabled)
{
    auto system = std::make_shared<FakePrinterSystem>();
    system->names = {"Kantoor", "DYMO LabelWriter 450"};
    // The printer system is shared by the whole program, so the previous one is kept and put back
    // at the end for the tests that follow.
    const std::shared_ptr<PrinterSystem> previous = setPrinterSystem(system);
    auto form = ModalForms::create<TOnderhoudVoorraadArtikelenForm>();
    activate(*form);
    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "4711");
    // Both start at the value that must not come out, so in the first pass a callback that never
    // ran would fail the checks.
    bool enabledWhilePrinting = true, hourglass = false;
    // Looks at the button and the cursor from inside the print call, the only moment they differ
    // from before and after the click. It refers to locals of this test, so it may not be called
    // once the test has ended.
    labels->onPrint = [&] {
        enabledWhilePrinting = form->DymolabelBitBtn->isEnabled();
        hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    // A printer the label software does not list is left alone; the one of the label function is chosen.
    for (const char *printer : {"Kantoor", "DYMO LabelWriter 450"}) {
        SCOPED_TRACE(printer);
        printerSettings()->setValue(EtikettenPrinter, QString::fromLatin1(printer));
        // Emptied first, so that an empty value for Kantoor means no printer was chosen in this
        // pass.
        labels->selectedPrinter.clear();
        click(*form, "DymolabelBitBtn");
        // The QLatin1String makes this a comparison of the text; two plain char pointers would
        // compare addresses.
        EXPECT_EQ(labels->selectedPrinter, printer == QLatin1String("Kantoor") ? "" : printer);
        EXPECT_FALSE(enabledWhilePrinting);
        EXPECT_TRUE(hourglass);
        EXPECT_TRUE(form->DymolabelBitBtn->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Both passes print, so a printer the software does not list only skips the selection, not the
    // label.
    EXPECT_EQ(labels->printed, (QList<int>{1, 1}));
    setPrinterSystem(previous);
}

// Of the four articles in the range 4711 and 4712 print, 4713 has no barcode and is skipped
// silently, and 4714 is named because of its euro sign.
TEST_F(DymoLabelTest, TheDialogPrintsFormatOneForEveryArticleWithAPrintableBarcode)
{
    Hoofdmenu->BarcodeFormaat = 3; // the dialog always uses format 1
    addArticle("4712", "HUL", "Bel", "4006381333931", 0, 0, 3);
    addArticle("4713", "HUL", "Zonder", "", 0, 0, 3);
    addArticle("4714", "HUL", "Fout", "12\xe2\x82\xac", 0, 0, 3);
    auto form = openDialog();
    ASSERT_TRUE(form->DymolabelBitBtn->isVisibleTo(form.get()));
    type(*form, "AantalEdit", "3");
    selectRange(*form, "4711", "4714");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "HUL / 4714");
    click(*form, "DymolabelBitBtn");
    // The earlier label is reloaded after every article, not once at the end of the run, so each
    // printed article adds a pair.
    EXPECT_EQ(labels->opened, (QStringList{file(1), "Adreslabel", file(1), "Adreslabel"}));
    // The recorder keeps the last text set in a field, here that of 4712.
    EXPECT_EQ(labels->texts.value("Barcode"), "4006381333931");
    EXPECT_EQ(labels->printed, (QList<int>{3, 3}));
    EXPECT_TRUE(form->DymolabelBitBtn->isEnabled());
}

} // namespace
