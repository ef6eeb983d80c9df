#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// One paper source of a printer as the system lists it. The code is what the printer choice
// stores ("...Bak"): the source's position in the printer's list, counted from 1, so that 0
// keeps meaning "the driver chooses".
struct PaperBin {
    QString name; // shown in the bin list
    int code = 0;
    QString keyword; // the system's name of the source (CUPS "media-source"), used when printing
};

// The installed printers, the default printer and their paper sources.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    virtual QStringList printers() const = 0;
    virtual QString defaultPrinter() const = 0; // empty when there is none
    virtual QVector<PaperBin> paperBins(const QString &printer) const = 0;
};

// CUPS; lists nothing when no scheduler runs.
std::shared_ptr<PrinterSystem> makeCupsPrinterSystem();

// The printer system in use (CUPS unless replaced, e.g. by a test).
PrinterSystem &printerSystem();
std::shared_ptr<PrinterSystem> setPrinterSystem(std::shared_ptr<PrinterSystem> system);

// The six print functions in their fixed order.
struct PrintFunction {
    QString name;  // value name in the settings, e.g. "FactuurPrinter"
    QString label; // label on the printer-selection window
};
const QVector<PrintFunction> &printFunctions();

extern const QString FactuurPrinter;
extern const QString ServiceGarantiePrinter;
extern const QString PolisPrinter;
extern const QString ReparatiebonPrinter;
extern const QString EtikettenPrinter;
extern const QString DiversenPrinter;

// "Standaard printer": the choice of the system's default printer.
extern const QString StandaardPrinter;

// The per-user settings (organisation "orvicon", application "rovena") opened on group "Printer".
std::unique_ptr<QSettings> printerSettings();

// Position of the function's printer in printerSystem().printers(); -1 for the default printer.
// A stored printer that is not installed also gives -1, with missingPrinterNotice() in notice (left
// empty otherwise) for the caller to show.
int PrinterIndex(const QString &function, QString *notice = nullptr);
// "Bij het initialiseren van een afdrukfunctie is de bijbehorende printer niet gevonden. ..."
QString missingPrinterNotice();

// The part of a printer name before its first " on "; the whole name when it has none.
QString PrinterNaamZonderPoort(const QString &name);

// What a page report prints on: the printer (empty for the default printer, also when the stored
// one is missing, with the notice to show) and the stored bin code (0 = the driver's choice).
struct PrinterChoice {
    QString printerName;
    int bin = 0;
    QString notice;
};
PrinterChoice printerChoiceFor(const QString &function);

// The receipt printer's name for raw jobs: PrinterNaamZonderPoort of ReparatiebonPrinter.
QString receiptPrinterName();
// Why a raw job has no printer: this workstation chose none for "Bonprinter" (a new workstation of
// a shop, whose choices are its user's own), with where to choose it.
QString noReceiptPrinterMessage();
