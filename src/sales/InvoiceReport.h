#pragma once

#include "platform/core/Money.h"
#include "platform/core/Result.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <algorithm>

class Database;

// What the finishing dialog tells a sales document's layout: which document, how it is finished
// and the copy being printed.
struct InvoiceData {
    int documentNumber = 0; // the number the rows are under when the layout reads them
    int customerNumber = 0;
    int orderNumber = 0;
    int invoiceNumber = 0; // NieuwFactuurNummer; 0 while none has been taken
    bool invoiced = false; // "Order direct factureren"
    bool throughDelivery = false;
    QString mode = QStringLiteral("Normaal");
    QDate factuurDatum;
    QDate afleverDatum;
    Money ontvangenBedrag;
    QString betaalwijze;
    QString tekst;
    int exemplaar = 1;
    QString logoBestand;
    int logoLinks = 0;
    int logoBoven = 0;
    bool logoOpVervolgFakt = false;
};

// The running amounts of an invoice: line prices with VAT per rate, the two-wheeler discounts
// and the down payment, in cents.
class InvoiceAmounts
{
public:
    void reset() { *this = InvoiceAmounts(); }
    // A printed line: its price (negative for a trade-in), its VAT index and, for a two-wheeler
    // line, its booking row's discount. Returns the VAT mark "(0)", "(1)" or "(2)".
    QString addLine(Money price, int vatIndex, Money discount = Money());
    // The totals band: the down payment comes off, leaving the amount to pay.
    void close(Money downPayment);

    Money carried() const { return LopendTotaal + KortingTotaal; }       // transport
    Money total() const { return LopendTotaal + KortingTotaal + AanbetalingBedrag; } // "Totaal"
    // VAT included in a sum at a rate: sum x rate / (100 + rate), unrounded.
    static double vatOf(Money sum, double rate);

    Money LopendTotaal;
    Money KortingTotaal;
    Money AanbetalingBedrag;
    Money GrondslagHoog;
    Money GrondslagLaag;
};

// The settings an invoice reads when it is laid out.
struct InvoiceSettings {
    double btw[3] = {0, 0, 0};
    bool euroPicture = false;
    int adresBand = 200;
    // BTW0-BTW2 must be numbers (and FAKTADRESBAND a whole number, when asked); the failure
    // names the key.
    static Result read(InvoiceSettings &settings, bool withAddressBand);
};

// What both invoice layouts share: the document's rows read once per layout, the title and
// number rules, the amounts and the line bands' values. A layout adds its bands and positions.
class InvoiceReport : public Report
{
public:
    InvoiceReport(Database &db, InvoiceData data);

    InvoiceData data;
    InvoiceAmounts amounts;
    InvoiceSettings settings;

    // Reads the settings and the document's rows; a failure (a setting that is no number) names
    // the key and nothing is laid out.
    Result load();
    // load() and the layout; nothing when load() failed.
    std::shared_ptr<ReportDocument> layOutDocument(Result &result);

    virtual QString titleText() const;
    virtual QString numberLabel() const;
    virtual QString numberText() const;

    static const QString MoneyFormat; // "##,###,##0.00"
    static double px(double pixels) { return reportPixelsToMm(pixels); }
    // Courier New of the size in report pixels.
    static QFont font(double pixels, bool bold = false);
    // Cuts the element's printed text to what its width holds, so a long group name or description
    // stops short of the column after it instead of printing over it.
    static void cutToWidth(ReportElement &element);
    // The euro sign as a 10 x 15 picture, drawn here.
    static QImage euroImage();

protected:
    // Where a layout puts the line bands' texts, in report pixels.
    struct LinePositions {
        double labelX, valueX, firstRowTop, rowStep, kindX, euroTextX, euroPictureX, priceX, markX;
        double partLabelX, descriptionX, descriptionWidth;
        bool plateWithFrame; // "Kent./Framenr." and the plate when the bike has one
        QString labourLabel = QStringLiteral("Werkplaats");
        QString partLabel = QStringLiteral("Accessoire"); // a part line whose booking row names no known group
    };
    // The two-wheeler band with its trade-in child, the part band and the labour band, as sub-details.
    void addLineBands(const LinePositions &at);

    // Where a layout puts the totals.
    struct TotalsPositions {
        double labelX, euroTextX, euroPictureX, amountX;
        double vatX, rateX, bedragX, vatEuroTextX, vatEuroPictureX, vatAmountX, vatTop;
        double textX, textTop, footerTop, footerSize;
    };
    // The totals: the first element to print closes the amounts with the down payment, so a band
    // moved to the next page leaves the carried total of the page before it as it was.
    void addTotals(ReportBand &band, const TotalsPositions &at, std::function<void()> closing);

    virtual bool usesAddressBand() const { return true; }
    virtual bool usesEuroPicture() const { return true; }

    // The VAT mark and the amounts of a line, added when its price element prints (so a line
    // that moves to the next page counts on that page).
    ReportElement &addPrice(ReportBand &band, double xPx, double widthPx, double topPx, bool bold = false);
    ReportElement &addMark(ReportBand &band, double xPx, double topPx);
    ReportElement &addText(ReportBand &band, const QString &name, double xPx, double topPx, double widthPx,
                           const QString &text, bool bold = false, double sizePx = 15);
    // A text worked out when the band prints.
    ReportElement &addValue(ReportBand &band, const QString &name, double xPx, double topPx, double widthPx,
                            std::function<QString(const ReportContext &)> value, bool bold = false,
                            double sizePx = 15);
    // The number, "Datum" and the second date's rows ("Afleverdatum" unless named): label, ":" and
    // value, at three tops.
    void addNumberRows(ReportBand &band, double labelX, double colonX, double valueX, const double (&tops)[3],
                       const QString &secondDateLabel = QStringLiteral("Afleverdatum"));
    // The shop block ("Bedrijf..."), the title ("Titel") and the customer's address ("Klant...") on
    // the address band, placed by placeAddressBlocks when printing starts.
    void addAddressBlocks(ReportBand &address);
    // The shop block at Bed_REG / Bed_KOL (left out for a negative Bed_REG), the title and the
    // customer's address at Adr_REG / Adr_KOL, in the layout record's rows and columns.
    void placeAddressBlocks(ReportBand &address);
    // The number band under the free area: the number, "Datum" and the second date, "Blad" and the
    // customer's telephone where shown; with "Transport" from the second page on as its child.
    // A block the layout record puts below the address band runs on into the free area
    // ("VrijeRuimteBand") under it; where it would run past that too, the free area grows to hold
    // it and the number rows and the lines move down, so nothing prints over them.
    void growFreeAreaUnder(ReportBand &address, const std::function<bool(const ReportElement &)> &shown);
    // The start of printing an A4 layout: the amounts and the carried total afresh, the address
    // band and the free area at their set heights, the left margin; returns the address band.
    ReportBand &startA4Pages();
    ReportBand &addDocumentBand(ReportBand &free, const QString &secondDateLabel);
    // "Te transporteren" at the foot of every page until the totals have printed (totalsPrinted).
    void addTransportFooter();
    bool totalsPrinted = false; // reset when printing starts
    // A carried total ("Transport", "Te transporteren") with its euro sign, in bold.
    void addCarried(ReportBand &band, const QString &name, const QString &label, double topPx);
    // The euro sign at the text or picture position.
    void addEuro(ReportBand &band, const QString &name, double textXPx, double pictureXPx, double topPx);

    QVariantMap customer;
    QVariantMap company;
    QVariantMap layout; // FACTLAY "0"
    RecordListDataSource customerRows;
    RecordListDataSource bikeRows;
    RecordListDataSource partRows;
    RecordListDataSource labourRows;
    QHash<int, Money> discounts; // FACTRGL Korting by VolgNr
    QHash<int, int> groups;      // FACTRGL Groep by VolgNr
    QHash<int, QString> groupNames;
    QHash<int, QString> brandNames;

    int layoutNumber(const char *field) const { return layout.value(QString::fromLatin1(field)).toInt(); }
    // The free area above the lines, in report pixels: Factuurregels x 10 + 8, never less than
    // nothing, so the lines never move up over the head.
    double freeAreaHeight() const { return std::max(0, layoutNumber("Factuurregels") * 10 + 8); }
    QString partGroupName(const ReportContext &context, const QString &fallback) const;
    QString merkType(const ReportContext &context) const;
    static QString lockText(const ReportContext &context);
    virtual bool telephoneShown() const;
    QString telephone() const;

private:
    Database &m_db;
    // The line's price and VAT index were taken into the amounts while the element printed.
    QString m_mark;
};
