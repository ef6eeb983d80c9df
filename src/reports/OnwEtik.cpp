/*
 * Lays out one label per specimen as a detail band in two columns. The constructor sets the page
 * geometry and builds the band once; a hook then adapts that same band to each specimen, showing
 * either its licence plate or its frame number, before the base class has its say.
 */
#include "reports/OnwEtik.h"

TEtikettenQuickReport::TEtikettenQuickReport(Database &db, const SpecimenSelection &selection)
    : SpecimenReport(db, selection)
{
    name = QStringLiteral("EtikettenQuickReport");
    title = QStringLiteral("Etiketten specificaties");
    printFunction = QStringLiteral("EtikettenPrinter");
    leftMargin = 15;
    rightMargin = 11;
    topMargin = 10;
    bottomMargin = 10;
    columns = 2;
    columnWidth = 93.9;
    columnGap = 1;
    layOut();
    // Emptying the list at the start of a run keeps a repeated run of the same report from
    // carrying over the specimens of the previous one.
    beforePrint = [this](Report &) { EtikettenQuickReportBeforePrint(); };
}

void TEtikettenQuickReport::EtikettenQuickReportBeforePrint()
{
    printedSpecimens.clear();
}

bool TEtikettenQuickReport::DetailQRBandBeforePrint(ReportBand &band, const ReportContext &context)
{
    // The band is reused from label to label, so caption and field are set in both cases.
    // Otherwise a bike without a plate would keep the Kenteken caption of the one before it. A
    // null plate converts to an empty string and gives the frame number. The element names must
    // match those used in layOut.
    const bool plate = !context.value(QStringLiteral("Kenteken")).toString().isEmpty();
    band.element(QStringLiteral("FrameNrQRLabel"))->caption =
        plate ? QStringLiteral("Kenteken") : QStringLiteral("Framenummer");
    band.element(QStringLiteral("FrameNrQRDBText"))->field =
        plate ? QStringLiteral("Kenteken") : QStringLiteral("FrameNr");
    return SpecimenReport::DetailQRBandBeforePrint(context);
}

void TEtikettenQuickReport::layOut()
{
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 38.1);
    const double captionWidth = 25, valueLeft = 28, valueWidth = 64;
    const struct {
        const char *label, *caption;
        const char *field, *fieldName;
    } lines[] = {{"ArtikelNrQRLabel", "Artikelnr.", nullptr, nullptr},
                 {"MerkQRLabel", "Merk", "MerkNaam", "MerkQRDBText"},
                 {"TypeQRLabel", "Type", "Type", "TypeQRDBText"},
                 {"UitvoeringQRLabel", "Uitvoering", "Uitvoering", "UitvoeringQRDBText"},
                 {"FrameNrQRLabel", "Framenummer", "FrameNr", "FrameNrQRDBText"},
                 {"PrijsQRLabel", "Prijs", "Verkoopprys", "PrijsQRDBText"}};
    // Six lines at steps of 5.5 start at 3 and the last at 30.5, so it ends at 35.5, within the
    // band's 38.1.
    double top = 3;
    for (const auto &line : lines) {
        detail.addLabel(QString::fromLatin1(line.label), QRectF(3, top, captionWidth, 5),
                        QString::fromLatin1(line.caption));
        // The article line has no field of its own here; its three parts are placed after the loop
        // at the same height of 3, the last ending at 28 + 50 + 14 = 92, like the other values.
        if (line.field)
            detail.addField(QString::fromLatin1(line.fieldName), QRectF(valueLeft, top, valueWidth, 5),
                            QString::fromLatin1(line.field),
                            QString::fromLatin1(line.field) == QLatin1String("Verkoopprys")
                                ? QStringLiteral("###,##0.00")
                                : QString());
        top += 5.5;
    }
    // The article's supplier key, number and specimen number side by side.
    detail.addField(QStringLiteral("LevKeyQRDBText"), QRectF(valueLeft, 3, 10, 5), QStringLiteral("LevKey"));
    detail.addField(QStringLiteral("ArtikelNrQRDBText"), QRectF(valueLeft + 10, 3, 40, 5),
                    QStringLiteral("ArtikelNr"));
    detail.addField(QStringLiteral("SpecNrQRDBText"), QRectF(valueLeft + 50, 3, 14, 5),
                    QStringLiteral("SpecNr"));
    detail.beforePrint = [this](ReportBand &band, ReportContext &context) {
        return DetailQRBandBeforePrint(band, context);
    };
}
