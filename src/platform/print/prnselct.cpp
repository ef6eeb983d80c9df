/*
 * Builds the dialog in which the user picks a printer and paper bin for each print function, and
 * keeps the choices in the printer settings. The constructor makes one row per entry of
 * printFunctions() and ends with FormCreate(), which loads the stored values. The combo box lists
 * and m_binTable are all indexed by that row. Bin edits are stored as they happen, a chosen
 * printer when the dialog is closed with its button. m_filling marks changes made by the code
 * itself, which must not be stored as edits.
 */
#include "platform/print/prnselct.h"

#include "platform/print/PrcPrn.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPrintersSelectForm *PrintersSelectForm = nullptr;

TPrintersSelectForm::TPrintersSelectForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PrintersSelectForm"));
    setWindowTitle(QStringLiteral("Printers selecteren"));
    setHelpContext(this, HelpContext);

    PrintersGroupBox = new QGroupBox(QStringLiteral("Selecteer printer voor afdrukfuncties"), this);
    auto *grid = new QGridLayout(PrintersGroupBox);
    grid->addWidget(new QLabel(QStringLiteral("Printer"), PrintersGroupBox), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Papierinvoer"), PrintersGroupBox), 0, 2);

    const auto &functions = printFunctions();
    m_binTable.resize(functions.size());
    for (int i = 0; i < functions.size(); ++i) {
        auto *label = new QLabel(functions[i].label, PrintersGroupBox);
        auto *printer = new QComboBox(PrintersGroupBox);
        printer->setObjectName(functions[i].name);
        printer->setMinimumWidth(260);
        auto *bin = new QComboBox(PrintersGroupBox);
        bin->setObjectName(functions[i].name + QStringLiteral("Bak"));
        bin->setEditable(true); // a bin code the driver does not list can be typed as "BAK=n"
        // Typed text must not become a list item: it would have no code in m_binTable, whose
        // positions match the list's.
        bin->setInsertPolicy(QComboBox::NoInsert);
        bin->setMinimumWidth(180);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(printer, i + 1, 1);
        grid->addWidget(bin, i + 1, 2);
        PrinterCombos.append(printer);
        BinCombos.append(bin);
        // activated comes only from the user's own choice, so it needs no m_filling check; the
        // bin's currentTextChanged also fires on changes by code.
        connect(printer, &QComboBox::activated, this, [this, i](int) { PrinterSelect(i); });
        connect(bin, &QComboBox::currentTextChanged, this, [this, i](const QString &) {
            if (!m_filling)
                FactuurPrinterBakChange(i);
        });
    }

    AfsluitenBitBtn = new QPushButton(QStringLiteral("&Afsluiten"), this);
    AfsluitenBitBtn->setObjectName(QStringLiteral("AfsluitenBitBtn"));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TPrintersSelectForm::AfsluitenBitBtnClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PrintersGroupBox);
    layout->addWidget(AfsluitenBitBtn, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
}

void TPrintersSelectForm::FormCreate()
{
    QStringList list{StandaardPrinter};
    list += printerSystem().printers();

    m_filling = true;
    auto settings = printerSettings();
    const auto &functions = printFunctions();
    for (int i = 0; i < functions.size(); ++i) {
        QComboBox *printer = PrinterCombos[i];
        printer->clear();
        printer->addItems(list);
        QString name = settings->value(functions[i].name).toString();
        // A function without a stored printer gets the standard entry, written back at once and
        // not only at closing.
        if (name.isEmpty()) {
            name = StandaardPrinter;
            settings->setValue(functions[i].name, name);
        }
        const int at = printer->findText(name, Qt::MatchExactly);
        if (at >= 0) {
            printer->setCurrentIndex(at);
        } else {
            // A stored printer that is gone is still shown, so that closing keeps it.
            printer->addItem(name);
            printer->setCurrentIndex(printer->count() - 1);
        }
        // The bins must be listed before the stored name goes in, since GetPrinterBakken() clears
        // the box and selects the first bin.
        GetPrinterBakken(i);
        BinCombos[i]->setEditText(settings->value(functions[i].name + QStringLiteral("BakNaam")).toString());
    }
    m_filling = false;
}

// Lists the bins of the row's printer and keeps each code in m_binTable at the position its name
// has in the box. The standard printer gets an empty list. The earlier m_filling is restored, not
// set to false, because FormCreate() calls this while its own filling still runs.
void TPrintersSelectForm::GetPrinterBakken(int function)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    QComboBox *bin = BinCombos[function];
    bin->clear();
    m_binTable[function].clear();
    const QString printer = PrinterCombos[function]->currentText();
    if (printer != StandaardPrinter) {
        for (const PaperBin &b : printerSystem().paperBins(printer)) {
            bin->addItem(b.name);
            m_binTable[function].append(b.code);
        }
    }
    if (bin->count() > 0)
        bin->setCurrentIndex(0);
    m_filling = wasFilling;
}

// The warning does not undo the choice. Loading the new printer's bins stores nothing, so the bin
// settings change only at closing or at the next bin edit.
void TPrintersSelectForm::PrinterSelect(int function)
{
    if (PrinterCombos[function]->currentText().left(19) == QLatin1String("Rendering Subsystem"))
        Prompts::warning(
            QStringLiteral("De door u geslecteerde printer wordt door Rovena herkend als een ongeldige "
                           "printer. Als u probeert af te drukken op deze printer, zal uw systeem instabiel "
                           "worden. Selecteer een andere printer voordat u verdergaat."));
    GetPrinterBakken(function);
}

// Turns the bin text into the code to store. A typed "bak= 7" is trimmed and uppercased and gives
// 7; "BAK=x" gives 0. Otherwise the list position decides, and -1, for text not listed, falls
// outside the table and gives 0.
int TPrintersSelectForm::binCode(int function, int position) const
{
    const QString text = BinCombos[function]->currentText().trimmed().toUpper();
    if (text.startsWith(QLatin1String("BAK="))) {
        bool ok = false;
        const int code = text.mid(4).trimmed().toInt(&ok);
        return ok ? code : 0;
    }
    // A bin text that is not in the list (kept from another printer) leaves the bin to the driver.
    return m_binTable[function].value(position, 0);
}

void TPrintersSelectForm::FactuurPrinterBakChange(int function)
{
    const QString name = printFunctions()[function].name;
    auto settings = printerSettings();
    QComboBox *bin = BinCombos[function];
    settings->setValue(name + QStringLiteral("Bak"), binCode(function, bin->findText(bin->currentText())));
    settings->setValue(name + QStringLiteral("BakNaam"), bin->currentText());
}

void TPrintersSelectForm::AfsluitenBitBtnClick()
{
    auto settings = printerSettings();
    const auto &functions = printFunctions();
    for (int i = 0; i < functions.size(); ++i) {
        QComboBox *bin = BinCombos[i];
        const int position = bin->findText(bin->currentText(), Qt::MatchExactly);
        settings->setValue(functions[i].name + QStringLiteral("Bak"), binCode(i, position));
        settings->setValue(functions[i].name + QStringLiteral("BakNaam"), bin->currentText());
        settings->setValue(functions[i].name, PrinterCombos[i]->currentText());
    }
    accept();
}
