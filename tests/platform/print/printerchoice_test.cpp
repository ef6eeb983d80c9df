/*
 * Checks how a print function, such as invoices or labels, is tied to a printer and paper bin. The
 * choice is stored per user under the function's name, with "Bak" for the bin code and "BakNaam"
 * for the bin text. PrinterIndex and printerChoiceFor read it back against the installed printers,
 * and TPrintersSelectForm edits it. In the form a typed or chosen bin is stored immediately, while
 * a chosen printer is stored on closing. Values stored by a test before the form is built are what
 * the form shows.
 */
#include "platform/print/PrintTestSupport.h"

#include "platform/print/prnselct.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The full text, compared exactly with the notice that printerChoiceFor hands back.
const QString kMissingNotice =
    QStringLiteral("Bij het initialiseren van een afdrukfunctie is de bijbehorende printer "
                   "niet gevonden. De standaardprinter van Windows wordt gebruikt.");

// googletest builds a new fixture object per test, so each one starts with empty settings and no
// recorded notices.
struct PrinterChoiceTest : ::testing::Test {
    PrinterFixture fixture;
    NoticeRecorder notices;
    void SetUp() override
    {
        // The order matters: PrinterIndex returns the position in this list, so Werkplaats is 1.
        // The third printer has no bins and triggers the form's warning.
        fixture.printers->names = {QStringLiteral("Kantoor"), QStringLiteral("Werkplaats"),
                                   QStringLiteral("Rendering Subsystem 2")};
        fixture.printers->defaultName = QStringLiteral("Kantoor");
        // The middle number is the code stored for a bin: choosing tray-2 stores 3.
        fixture.printers->bins[QStringLiteral("Kantoor")] = {
            {QStringLiteral("auto"), 1, QStringLiteral("auto")},
            {QStringLiteral("tray-1"), 2, QStringLiteral("tray-1")},
            {QStringLiteral("tray-2"), 3, QStringLiteral("tray-2")}};
        fixture.printers->bins[QStringLiteral("Werkplaats")] = {
            {QStringLiteral("manual"), 1, QStringLiteral("manual")}};
    }
    // Looks a widget up by object name and type. A failed lookup is recorded with EXPECT, because
    // ASSERT can't be used in a function that returns a value.
    template <typename T> T *child(QWidget &form, const QString &name)
    {
        T *w = form.findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

} // namespace

TEST(PrinterNaamZonderPoort, CutsAtTheFirstOn)
{
    // The separator needs a blank on both sides: "Printer on" stays whole, since nothing follows
    // the word.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Epson TM on LPT1:"), QStringLiteral("Epson TM")},
        {QStringLiteral("A on B on C"), QStringLiteral("A")},
        {QStringLiteral("Bonprinter"), QStringLiteral("Bonprinter")},
        {QStringLiteral("Canon"), QStringLiteral("Canon")}, // "on" inside a word is no separator
        {QStringLiteral("Printer on"), QStringLiteral("Printer on")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(PrinterNaamZonderPoort(in), out) << in.toStdString();
}

TEST_F(PrinterChoiceTest, PrinterIndexFindsInstalledAndFallsBackWithNotice)
{
    // Starts with old text to show that PrinterIndex clears the notice when there is nothing to
    // report.
    QString notice = QStringLiteral("oud");
    EXPECT_EQ(PrinterIndex(FactuurPrinter, &notice), -1); // empty settings: the default printer, no notice
    EXPECT_EQ(notice, QString());
    fixture.store(FactuurPrinter, StandaardPrinter);
    EXPECT_EQ(PrinterIndex(FactuurPrinter, &notice), -1);
    EXPECT_EQ(notice, QString());

    fixture.store(FactuurPrinter, QStringLiteral("Werkplaats"));
    EXPECT_EQ(PrinterIndex(FactuurPrinter, &notice), 1);
    EXPECT_EQ(notice, QString());

    fixture.store(PolisPrinter, QStringLiteral("Weg"));
    // The bin belongs to a printer that is gone; it still comes back with the choice.
    fixture.store(QStringLiteral("PolisPrinterBak"), 3);
    EXPECT_EQ(PrinterIndex(PolisPrinter), -1);
    const PrinterChoice choice = printerChoiceFor(PolisPrinter);
    EXPECT_EQ(choice.printerName, QString()); // the default printer
    EXPECT_EQ(choice.bin, 3);
    EXPECT_EQ(choice.notice, kMissingNotice); // handed back for the caller to show
    EXPECT_TRUE(notices.texts().isEmpty());
    // As the name stays stored, the choice works again once that printer is installed again.
    EXPECT_EQ(fixture.stored(PolisPrinter).toString(), QStringLiteral("Weg")); // the stored name is kept
}

TEST_F(PrinterChoiceTest, ReceiptPrinterNameIsCutAtOn)
{
    EXPECT_EQ(receiptPrinterName(), QString());
    fixture.store(ReparatiebonPrinter, QStringLiteral("TM-T88 on USB001"));
    EXPECT_EQ(receiptPrinterName(), QStringLiteral("TM-T88"));
}

TEST_F(PrinterChoiceTest, FirstOpeningStoresStandaardPrinterForAllSix)
{
    TPrintersSelectForm form;
    // Building the form is enough to store StandaardPrinter for functions without a setting;
    // nothing is clicked here.
    for (const PrintFunction &f : printFunctions()) {
        EXPECT_EQ(fixture.stored(f.name).toString(), StandaardPrinter) << f.name.toStdString();
        auto *printer = child<QComboBox>(form, f.name);
        EXPECT_EQ(printer->currentText(), StandaardPrinter);
        // StandaardPrinter itself plus the three installed printers.
        EXPECT_EQ(printer->count(), 4);
        // No bins are listed while the function is on StandaardPrinter.
        EXPECT_EQ(child<QComboBox>(form, f.name + QStringLiteral("Bak"))->count(), 0);
        EXPECT_EQ(PrinterIndex(f.name), -1);
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Printers selecteren"));
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST_F(PrinterChoiceTest, TypedBinCodesAreStoredAtOnce)
{
    // Stored before the form is built, so that the form opens with Kantoor's three bins listed.
    fixture.store(FactuurPrinter, QStringLiteral("Kantoor"));
    TPrintersSelectForm form;
    auto *bin = child<QComboBox>(form, QStringLiteral("FactuurPrinterBak"));
    EXPECT_EQ(bin->count(), 3);

    struct Case {
        QString typed;
        int code;
    };
    // "BAK=" in either case with a whole number gives that number, blanks around it ignored.
    // Anything else gives 0, while the text is kept exactly as typed.
    const Case cases[] = {{QStringLiteral("BAK=15"), 15},
                          {QStringLiteral("  bak=7 "), 7},
                          {QStringLiteral("bak=15x"), 0},
                          {QStringLiteral("BAK="), 0}};
    for (const Case &c : cases) {
        bin->lineEdit()->clear();
        // Keys arrive one at a time, so "bak=15x" is a valid 15 until the x; the stored code must
        // then fall back to 0.
        QTest::keyClicks(bin->lineEdit(), c.typed);
        EXPECT_EQ(fixture.stored(QStringLiteral("FactuurPrinterBak")).toInt(), c.code)
            << c.typed.toStdString();
        EXPECT_EQ(fixture.stored(QStringLiteral("FactuurPrinterBakNaam")).toString(), c.typed);
    }

    bin->setCurrentIndex(2); // choosing from the list: the code listed for tray-2
    EXPECT_EQ(fixture.stored(QStringLiteral("FactuurPrinterBak")).toInt(), 3);
    EXPECT_EQ(fixture.stored(QStringLiteral("FactuurPrinterBakNaam")).toString(), QStringLiteral("tray-2"));
}

TEST_F(PrinterChoiceTest, ChoosingAPrinterRefillsBinsAndOnlyClosingStoresIt)
{
    TPrintersSelectForm form;
    auto *printer = child<QComboBox>(form, EtikettenPrinter);
    auto *bin = child<QComboBox>(form, QStringLiteral("EtikettenPrinterBak"));

    printer->setCurrentIndex(printer->findText(QStringLiteral("Rendering Subsystem 2")));
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test emits
    // it itself.
    emit printer->activated(printer->currentIndex());
    ASSERT_EQ(notices.texts().size(), 1);
    EXPECT_TRUE(
        notices.texts()[0].startsWith(QStringLiteral("De door u geslecteerde printer wordt door Rovena")));
    EXPECT_EQ(printer->currentText(), QStringLiteral("Rendering Subsystem 2")); // the choice stays

    printer->setCurrentIndex(printer->findText(QStringLiteral("Kantoor")));
    emit printer->activated(printer->currentIndex());
    // Still one: an ordinary printer adds no warning.
    EXPECT_EQ(notices.texts().size(), 1);
    EXPECT_EQ(bin->count(), 3);
    EXPECT_EQ(bin->currentText(), QStringLiteral("auto"));
    EXPECT_EQ(fixture.stored(EtikettenPrinter).toString(), StandaardPrinter); // not yet stored

    // The second entry, tray-1, whose code is 2.
    bin->setCurrentIndex(1);
    // A real click also tests that the button is connected; the last test calls the handler
    // directly.
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("AfsluitenBitBtn")), Qt::LeftButton);
    EXPECT_EQ(fixture.stored(EtikettenPrinter).toString(), QStringLiteral("Kantoor"));
    EXPECT_EQ(fixture.stored(QStringLiteral("EtikettenPrinterBak")).toInt(), 2);
    EXPECT_EQ(fixture.stored(QStringLiteral("EtikettenPrinterBakNaam")).toString(), QStringLiteral("tray-1"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PrinterChoiceTest, StoredChoicesShowAndUnlistedBinTextsCloseAsDriverChoice)
{
    fixture.store(DiversenPrinter, QStringLiteral("Werkplaats"));
    fixture.store(QStringLiteral("DiversenPrinterBak"), 9);
    // Werkplaats lists just "manual", so neither this text nor code 9 matches one of its bins.
    fixture.store(QStringLiteral("DiversenPrinterBakNaam"), QStringLiteral("lade van de oude printer"));
    fixture.store(PolisPrinter, QStringLiteral("Verdwenen printer"));
    TPrintersSelectForm form;
    auto *bin = child<QComboBox>(form, QStringLiteral("DiversenPrinterBak"));
    EXPECT_EQ(child<QComboBox>(form, DiversenPrinter)->currentText(), QStringLiteral("Werkplaats"));
    EXPECT_EQ(bin->currentText(), QStringLiteral("lade van de oude printer"));
    EXPECT_EQ(fixture.stored(QStringLiteral("DiversenPrinterBak")).toInt(), 9); // opening writes no bin
    EXPECT_EQ(child<QComboBox>(form, PolisPrinter)->currentText(), QStringLiteral("Verdwenen printer"));

    // On closing, the bin text is looked up again: it isn't listed and has no "BAK=" number, so
    // the code goes from 9 to 0 while the text stays.
    form.AfsluitenBitBtnClick();
    EXPECT_EQ(fixture.stored(QStringLiteral("DiversenPrinterBak")).toInt(), 0);
    EXPECT_EQ(fixture.stored(QStringLiteral("DiversenPrinterBakNaam")).toString(),
              QStringLiteral("lade van de oude printer"));
    // Closing writes the vanished printer's name back unchanged instead of replacing it by
    // StandaardPrinter.
    EXPECT_EQ(fixture.stored(PolisPrinter).toString(), QStringLiteral("Verdwenen printer"));
}
