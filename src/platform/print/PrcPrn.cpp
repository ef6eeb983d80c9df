/*
 * Finds out which printers exist and which one a print function uses. A CUPS implementation of
 * PrinterSystem does the listing, behind a shared pointer that setPrinterSystem can replace; the
 * user's choices come from QSettings, keyed by the function's name. PrinterIndex joins the two by
 * looking up the stored name in the current list, and printerChoiceFor turns that into a printer
 * name, bin and notice.
 */
#include "platform/print/PrcPrn.h"


#include <cups/cups.h>

const QString FactuurPrinter = QStringLiteral("FactuurPrinter");
const QString ServiceGarantiePrinter = QStringLiteral("ServiceGarantiePrinter");
const QString PolisPrinter = QStringLiteral("PolisPrinter");
const QString ReparatiebonPrinter = QStringLiteral("ReparatiebonPrinter");
const QString EtikettenPrinter = QStringLiteral("EtikettenPrinter");
const QString DiversenPrinter = QStringLiteral("DiversenPrinter");
const QString StandaardPrinter = QStringLiteral("Standaard printer");

namespace
{

class CupsPrinterSystem : public PrinterSystem
{
public:
    QStringList printers() const override
    {
        QStringList names;
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < count; ++i) {
            // A destination with an instance is a saved set of options for a queue and shares the
            // queue's name, so listing it would show that name twice.
            if (!dests[i].instance)
                names.append(QString::fromUtf8(dests[i].name));
        }
        cupsFreeDests(count, dests);
        return names;
    }

    QString defaultPrinter() const override
    {
        QString name;
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // Without a name and instance cupsGetDest picks the default destination. The result points
        // into dests, so its name is copied before the array is freed.
        if (cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests))
            name = QString::fromUtf8(dest->name);
        cupsFreeDests(count, dests);
        return name;
    }

    QVector<PaperBin> paperBins(const QString &printer) const override
    {
        QVector<PaperBin> bins;
        const QByteArray name = printer.toUtf8();
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest)
            return bins;
        if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            // The attribute found here belongs to info, so it has to be read out before
            // cupsFreeDestInfo.
            if (ipp_attribute_t *sources =
                    cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
                const int n = qMin(ippGetCount(sources), 255);
                for (int i = 0; i < n; ++i) {
                    const QString keyword = QString::fromUtf8(ippGetString(sources, i, nullptr));
                    // Only the shown name is cut to 24 characters; the keyword stays whole because
                    // it identifies the source to CUPS. With the limit above, codes run from 1 to
                    // 255.
                    bins.append(PaperBin{keyword.left(24), i + 1, keyword});
                }
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        return bins;
    }
};

std::shared_ptr<PrinterSystem> &currentSystem()
{
    // Created on the first call. The reference is to the pointer itself, which lets
    // setPrinterSystem swap the system for later callers.
    static std::shared_ptr<PrinterSystem> system = makeCupsPrinterSystem();
    return system;
}

} // namespace

std::shared_ptr<PrinterSystem> makeCupsPrinterSystem()
{
    return std::make_shared<CupsPrinterSystem>();
}

PrinterSystem &printerSystem()
{
    return *currentSystem();
}

std::shared_ptr<PrinterSystem> setPrinterSystem(std::shared_ptr<PrinterSystem> system)
{
    std::shared_ptr<PrinterSystem> previous = currentSystem();
    currentSystem() = system ? std::move(system) : makeCupsPrinterSystem();
    return previous;
}

const QVector<PrintFunction> &printFunctions()
{
    static const QVector<PrintFunction> functions = {
        {FactuurPrinter, QStringLiteral("Facturen")},
        {ServiceGarantiePrinter, QStringLiteral("Service/Garantiekaart")},
        {PolisPrinter, QStringLiteral("Polis")},
        {ReparatiebonPrinter, QStringLiteral("Bonprinter")},
        {EtikettenPrinter, QStringLiteral("Etiketten")},
        {DiversenPrinter, QStringLiteral("Diversen")},
    };
    return functions;
}

std::unique_ptr<QSettings> printerSettings()
{
    auto settings = std::make_unique<QSettings>(QStringLiteral("orvicon"), QStringLiteral("rovena"));
    settings->beginGroup(QStringLiteral("Printer"));
    return settings;
}

QString missingPrinterNotice()
{
    return QStringLiteral("Bij het initialiseren van een afdrukfunctie is de bijbehorende printer niet "
                          "gevonden. De standaardprinter van Windows wordt gebruikt.");
}

int PrinterIndex(const QString &function, QString *notice)
{
    QString name = printerSettings()->value(function).toString();
    if (name.isEmpty())
        name = StandaardPrinter;
    const int index = printerSystem().printers().indexOf(name);
    // No choice, or "Standaard printer", also ends at -1 but on purpose, so only another name that
    // is not found gives the notice. Writing it in both cases clears any text left from an earlier
    // call.
    if (notice)
        *notice = index < 0 && name != StandaardPrinter ? missingPrinterNotice() : QString();
    return index;
}

QString PrinterNaamZonderPoort(const QString &name)
{
    const int at = name.indexOf(QLatin1String(" on "));
    return at < 0 ? name : name.left(at);
}

PrinterChoice printerChoiceFor(const QString &function)
{
    PrinterChoice choice;
    const int index = PrinterIndex(function, &choice.notice);
    // The list is fetched a second time here; value() gives an empty name, meaning the default
    // printer, should the index lie past its end.
    if (index >= 0)
        choice.printerName = printerSystem().printers().value(index);
    // For FactuurPrinter the key is "FactuurPrinterBak"; a missing value or one that is no number
    // gives 0.
    choice.bin = printerSettings()->value(function + QStringLiteral("Bak"), 0).toInt();
    return choice;
}

QString receiptPrinterName()
{
    // Unlike PrinterIndex this does not check the installed printers, so a name that CUPS does not
    // list passes too. With nothing chosen it is empty, which ReceiptPrinterJob::printTo reports
    // as a failure.
    return PrinterNaamZonderPoort(printerSettings()->value(ReparatiebonPrinter).toString());
}

QString noReceiptPrinterMessage()
{
    return QStringLiteral(
        "Op deze werkplek is nog geen bonprinter gekozen: er gaan geen bonnen, teksten voor de "
        "klantendisplay of opdrachten voor de kassalade naar een printer.\rKies de bonprinter "
        "bij Systeem › Formulieren printers, regel \"Bonprinter\". Een bonprinter die niet via "
        "CUPS gaat (een map, een apparaat, een netwerk- of seriële poort) krijgt daarbij onder "
        "die naam een regel in [RawPrinters] van engine.ini, zoals de README bij de werkplekken "
        "zegt.");
}
