/*
 * Prints a service card for a sold bike, with the customer, the bike and five boxes for the
 * service turns. The constructor reads the customer and company and creates the elements;
 * prepareOutput sets the margin and logo before printing, and fillCard writes the texts for the
 * row being printed. Elements are found again by name, so the names used when building and when
 * filling must agree. Filling works in layers: defaults first, then the layout's values, then
 * blanking of the turns that are switched off, each step overwriting the one before.
 */
#include "sales/onwserv.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/print/PrcPrn.h"
#include "platform/report/DisplayFormat.h"
#include "sales/CardLayouts.h"
#include "sales/SaleParties.h"
#include "shell/RovenaIni.h"

#include <QFileInfo>
#include <QImageReader>

namespace
{

const QFont Text(QStringLiteral("Arial"), 10);
const QFont Small(QStringLiteral("Arial"), 8);
const QFont Title(QStringLiteral("Arial"), 14, QFont::Bold);

// Positions on this card are in millimetres. Five boxes of 38 fill the 190 that the heading and
// foot labels also span.
constexpr double BoxTop = 84;
constexpr double BoxWidth = 38;
constexpr double BoxHeight = 34;

// Indexed by turn number minus one, as are the layout's Prys and Beurt.
const QStringList BoxTitles{QStringLiteral("Afleverbeurt"), QStringLiteral("1e Servicebeurt"),
                            QStringLiteral("2e Servicebeurt"), QStringLiteral("3e Servicebeurt"),
                            QStringLiteral("4e Servicebeurt")};

// Every label is 5 high. The element is returned so that a caller can adjust it further, as the
// price labels do with their alignment.
ReportElement &label(ReportBand &band, const QString &name, double x, double y, double width,
                     const QString &caption = QString(), const QFont &font = Text)
{
    ReportElement &e = band.addLabel(name, QRectF(x, y, width, 5), caption);
    e.font = font;
    return e;
}

} // namespace

TServiceQuickReport::TServiceQuickReport(Database &db, Table &TempTabel, const CardSale &sale)
    : DetailBand(addBand(BandType::Detail, QStringLiteral("DetailBand"), 277)), m_db(db), m_sale(sale),
      m_rows(TempTabel)
{
    name = QStringLiteral("ServiceQuickReport");
    title = QStringLiteral("Servicekaart");
    printFunction = ServiceGarantiePrinter;
    dataSource = &m_rows;

    // The customer by the number the sale holds: nothing of the edit's text reaches a filter.
    const SaleParties parties = SaleParties::read(db, sale.customer);
    // Both records must be in place before addServicePart, which copies the company's texts
    // straight into captions.
    m_customer = parties.customer;
    m_company = parties.company;

    addServicePart();
    beforePrint = [this](Report &) { prepareOutput(); };
    // Without a current row the card is filled from an empty map: the customer still appears,
    // because that record comes from the sale, while the bike fields stay blank.
    DetailBand.beforePrint = [this](ReportBand &, ReportContext &context) {
        fillCard(context.row ? *context.row : QVariantMap());
        return true;
    };
}

void TServiceQuickReport::addServicePart()
{
    ReportBand &b = DetailBand;
    const double shop = 120;
    label(b, QStringLiteral("BedrijfNaamQRDBText"), shop, 0, 70, recordText(m_company, QStringLiteral("Naam")));
    label(b, QStringLiteral("BedrijfAdresQRDBText"), shop, 5, 70, recordText(m_company, QStringLiteral("Straat"), QStringLiteral("Hsnr")));
    label(b, QStringLiteral("BedrijfPostcodeQRDBText"), shop, 10, 18, recordText(m_company, QStringLiteral("Postcode")));
    label(b, QStringLiteral("BedrijfPlaatsQRDBText"), shop + 18, 10, 52, recordText(m_company, QStringLiteral("Plaats")));
    label(b, QStringLiteral("TelQRLabel"), shop, 15, 10, QStringLiteral("Tel."));
    label(b, QStringLiteral("BedrijfTelefoonQRDBText"), shop + 10, 15, 60, recordText(m_company, QStringLiteral("Telefoon")));
    label(b, QStringLiteral("FaxQRLabel"), shop, 20, 10, QStringLiteral("Fax."));
    label(b, QStringLiteral("BedrijfFaxQRDBText"), shop + 10, 20, 60, recordText(m_company, QStringLiteral("Fax")));
    // Created hidden and without a size; prepareOutput supplies the picture, place and visibility.
    b.add(ElementType::Picture, QStringLiteral("LogoQRImage"), QRectF()).visible = false;

    label(b, QStringLiteral("KopQRLabel"), 0, 28, 190);
    label(b, QStringLiteral("ServicekaartQRLabel"), 0, 37, 80, QStringLiteral("SERVICEKAART"), Title);
    label(b, QStringLiteral("ServiceNrQRLabel"), shop, 38, 25, QStringLiteral("ServiceNr. "));
    label(b, QStringLiteral("FactuurNrQRDBText"), shop + 25, 38, 45);
    // The empty prefix must match the one fillCard passes to showSaleFields. Starting at 48, the
    // last line lies at 76 and ends at 81, just above the boxes at 84.
    addSaleFields(QString(), 48);

    for (int n = 1; n <= 5; ++n) {
        // Box 3 starts at 76. The frame is drawn one narrower than the step, which leaves a gap
        // between neighbours.
        const double x = (n - 1) * BoxWidth;
        const QString i = QString::number(n);
        b.addFrame(QStringLiteral("Beurt%1QRShape").arg(i), QRectF(x, BoxTop, BoxWidth - 1, BoxHeight));
        label(b, QStringLiteral("Beurt%1QRLabel").arg(i), x + 1, BoxTop + 1, BoxWidth - 3, BoxTitles[n - 1]);
        label(b, QStringLiteral("PrijsTekst%1QRLabel").arg(i), x + 1, BoxTop + 8, 20, QStringLiteral("Prijs  :  €"),
              Small);
        label(b, QStringLiteral("Prijs%1QRLabel").arg(i), x + 21, BoxTop + 8, 15, QString(), Small).alignment =
            Qt::AlignRight | Qt::AlignTop;
        label(b, QStringLiteral("Uitvoeren%1QRLabel").arg(i), x + 1, BoxTop + 15, BoxWidth - 3,
              QStringLiteral("Uit te laten voeren"), Small);
        label(b, QStringLiteral("OpOfVoor%1QRLabel").arg(i), x + 1, BoxTop + 20, BoxWidth - 3,
              QStringLiteral("op of voor :"), Small);
        label(b, QStringLiteral("Datum%1QRLabel").arg(i), x + 1, BoxTop + 26, 22);
        // The first turn has no km label at all. Code that loops over all five turns may still
        // name it, since show skips elements that do not exist.
        if (n > 1)
            label(b, QStringLiteral("Km%1QRLabel").arg(i), x + 24, BoxTop + 26, 10, QStringLiteral("km"));
    }
    // The boxes end at 118, so the foot text starts at 122.
    label(b, QStringLiteral("VoetQRLabel"), 0, BoxTop + BoxHeight + 4, 190);
}

// Creates the captions and the empty value labels for customer and bike. The prefix goes in front
// of each element name, and showSaleFields fills the values under the same names.
void TServiceQuickReport::addSaleFields(const QString &prefix, double top)
{
    ReportBand &b = DetailBand;
    label(b, prefix + QStringLiteral("NaamQRLabel"), 0, top, 25, QStringLiteral("Naam"));
    label(b, prefix + QStringLiteral("IndividuQRDBText"), 30, top, 100);
    label(b, prefix + QStringLiteral("AdresQRLabel"), 0, top + 5, 25, QStringLiteral("Adres"));
    label(b, prefix + QStringLiteral("AdresQRDBText"), 30, top + 5, 100);
    label(b, prefix + QStringLiteral("PcWpQRDBText"), 30, top + 10, 100);
    label(b, prefix + QStringLiteral("MerkQRLabel"), 0, top + 18, 25, QStringLiteral("Merk"));
    label(b, prefix + QStringLiteral("MerkQRDBText"), 30, top + 18, 100);
    label(b, prefix + QStringLiteral("TypeQRLabel"), 0, top + 23, 25, QStringLiteral("Type"));
    label(b, prefix + QStringLiteral("TypeQRDBText"), 30, top + 23, 100);
    label(b, prefix + QStringLiteral("FramenummerQRLabel"), 0, top + 28, 30, QStringLiteral("Framenummer"));
    label(b, prefix + QStringLiteral("FrameNrQRDBText"), 30, top + 28, 100);
}

// Sets text and visibility together, so an empty value hides the element and a later non-empty one
// brings it back. An unknown name is ignored silently, which means a misspelt element name shows
// up only as a text missing from the card.
void TServiceQuickReport::show(const QString &element, const QString &value)
{
    if (ReportElement *e = DetailBand.element(element)) {
        e->caption = value;
        e->visible = !value.isEmpty();
    }
}

// Reads the settings at the start of each run, so a changed margin or logo takes effect without
// rebuilding the report.
void TServiceQuickReport::prepareOutput()
{
    RovenaSettings settings;
    // A setting that cannot be read as an amount counts as 1, which gives a left margin of 10 mm.
    const double kantlijn = DutchFormat::parseAmount(settings.read(RovenaIni::ServiceKantlijn)).value_or(1);
    leftMargin = kantlijn * 10;
    ReportElement *logo = DetailBand.element(QStringLiteral("LogoQRImage"));
    // Hidden first, so that the early returns below cannot leave a logo from a previous run on the
    // card.
    logo->visible = false;
    const QString path = settings.localPath(RovenaIni::LogoService);
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return;
    // The setting names a picture and is only ever read as one.
    QImageReader reader(path);
    const QImage picture = reader.read();
    // A file that cannot be decoded as an image leaves the card without a logo.
    if (picture.isNull())
        return;
    // The settings hold pixels, added to a fixed offset and converted to millimetres below. With
    // both unset the logo lands at pixel 24, 8.
    const double left = settings.readInteger(RovenaIni::LogoServiceLinks).value_or(0) + 24;
    const double top = settings.readInteger(RovenaIni::LogoServiceBoven).value_or(0) + 8;
    logo->picture = picture;
    logo->rect = QRectF(reportPixelsToMm(left), reportPixelsToMm(top), reportPixelsToMm(picture.width()),
                        reportPixelsToMm(picture.height()));
    logo->visible = true;
}

// Combines two sources: the customer record read in the constructor and the bike data of the
// current row.
void TServiceQuickReport::showSaleFields(const QString &prefix, const QVariantMap &row)
{
    show(prefix + QStringLiteral("IndividuQRDBText"), recordText(m_customer, QStringLiteral("VoorNaam"), QStringLiteral("Naam")));
    show(prefix + QStringLiteral("AdresQRDBText"), recordText(m_customer, QStringLiteral("Straat"), QStringLiteral("Hsnr")));
    show(prefix + QStringLiteral("PcWpQRDBText"), recordText(m_customer, QStringLiteral("Pc"), QStringLiteral("Plaats")));
    show(prefix + QStringLiteral("MerkQRDBText"), recordText(row, QStringLiteral("MerkOmschrijving")));
    show(prefix + QStringLiteral("TypeQRDBText"), recordText(row, QStringLiteral("Type")));
    showFrameNumber(prefix, row);
}

void TServiceQuickReport::showFrameNumber(const QString &prefix, const QVariantMap &row)
{
    const QString frame = recordText(row, QStringLiteral("FrameNr"));
    const QString kenteken = recordText(row, QStringLiteral("Kenteken"));
    // The caption follows the value. With plate AB-12-C and frame 789 the line reads
    // "Kent./Framenr." and "AB-12-C/789"; without a plate it reads "Framenummer" and "789".
    show(prefix + QStringLiteral("FramenummerQRLabel"),
         kenteken.isEmpty() ? QStringLiteral("Framenummer") : QStringLiteral("Kent./Framenr."));
    show(prefix + QStringLiteral("FrameNrQRDBText"), kenteken.isEmpty() ? frame : kenteken + QLatin1Char('/') + frame);
}

void TServiceQuickReport::fillCard(const QVariantMap &row)
{
    // Without a layout by this name the shop's address is still shown; with one, its NAW flag
    // decides.
    const std::optional<CardLayouts::CardLayout> layout = CardLayouts::findByName(m_db, ServiceLayoutNaam, false);
    const bool shop = !layout || layout->NAW;
    for (const char *name : {"BedrijfNaamQRDBText", "BedrijfAdresQRDBText", "BedrijfPostcodeQRDBText",
                             "BedrijfPlaatsQRDBText", "TelQRLabel", "BedrijfTelefoonQRDBText", "FaxQRLabel",
                             "BedrijfFaxQRDBText"}) {
        ReportElement *e = DetailBand.element(QString::fromLatin1(name));
        // The captions were set at construction and stay untouched. Only visibility changes here,
        // and a company field without text remains hidden, as do its neighbours when the address
        // is switched off.
        e->visible = shop && !e->caption.isEmpty();
    }

    show(QStringLiteral("FactuurNrQRDBText"), recordText(row, QStringLiteral("FactuurNr")));
    showSaleFields(QString(), row);
    show(QStringLiteral("KopQRLabel"), QString());
    show(QStringLiteral("VoetQRLabel"), QString());
    // Puts every box back to its default texts, because the steps below blank or replace some of
    // them and the elements are reused for the next row.
    for (int n = 1; n <= 5; ++n) {
        const QString i = QString::number(n);
        show(QStringLiteral("Beurt%1QRLabel").arg(i), BoxTitles[n - 1]);
        show(QStringLiteral("PrijsTekst%1QRLabel").arg(i), QStringLiteral("Prijs  :  €"));
        show(QStringLiteral("Prijs%1QRLabel").arg(i), QString());
        show(QStringLiteral("Uitvoeren%1QRLabel").arg(i), QStringLiteral("Uit te laten voeren"));
        show(QStringLiteral("OpOfVoor%1QRLabel").arg(i), QStringLiteral("op of voor :"));
        show(QStringLiteral("Datum%1QRLabel").arg(i), QString());
        if (n > 1)
            show(QStringLiteral("Km%1QRLabel").arg(i), QStringLiteral("km"));
    }
    // Without a layout the boxes keep their titles and fixed captions, with prices and dates left
    // open.
    if (!layout)
        return;

    for (int n = 1; n <= 5; ++n)
        show(QStringLiteral("Prijs%1QRLabel").arg(n), formatReportNumber(QStringLiteral("0.00"), layout->Prys[n - 1]));
    // The first entry belongs to turn 2, since turn 1 is the delivery itself.
    const QVariantList months(layout->Maanden.begin(), layout->Maanden.end());
    // Only group 2 gets the moped card; any other value, including one that is not a number, gets
    // the bicycle card.
    if (recordValue(row, QStringLiteral("Groep")).toInt() == 2)
        showMopedCard(months);
    else
        showBicycleCard(months);
    show(QStringLiteral("KopQRLabel"), layout->Kop);
    show(QStringLiteral("VoetQRLabel"), layout->Voet);
    // Has to come after the card type is filled in, or the texts of a switched-off turn would
    // reappear. Only the texts are blanked: the frame of the box is not in the list and stays.
    for (int n = 1; n <= 5; ++n) {
        if (layout->Beurt[n - 1])
            continue;
        const QString i = QString::number(n);
        for (const QString &element : {QStringLiteral("Beurt%1QRLabel"), QStringLiteral("PrijsTekst%1QRLabel"),
                                       QStringLiteral("Prijs%1QRLabel"), QStringLiteral("Uitvoeren%1QRLabel"),
                                       QStringLiteral("OpOfVoor%1QRLabel"), QStringLiteral("Datum%1QRLabel"),
                                       QStringLiteral("Km%1QRLabel")})
            show(element.arg(i), QString());
    }
}

// Bicycle turns fall due on a date, so the km captions that fillCard has just set are cleared
// again.
void TServiceQuickReport::showBicycleCard(const QVariantList &months)
{
    for (int n = 2; n <= 5; ++n)
        show(QStringLiteral("Km%1QRLabel").arg(n), QString());
    show(QStringLiteral("Datum1QRLabel"), DutchFormat::date(m_sale.delivery));
    // The later dates are counted from the delivery day, so without a valid one they stay blank.
    if (!m_sale.delivery.isValid())
        return;
    for (int n = 2; n <= 5; ++n) {
        // Turn 2 takes entry 0 and turn 5 entry 3, so the list needs at least four entries. A 0
        // means no date: with 3 and 0 as the first entries, turn 2 gets a date and turn 3 stays
        // empty.
        const int m = months[n - 2].toInt();
        if (m != 0)
            show(QStringLiteral("Datum%1QRLabel").arg(n), DutchFormat::date(CardLayouts::HerberekenenDag(m_sale.delivery, m)));
    }
}

// Reads the same layout numbers as the bicycle card, but as kilometres instead of months. The
// delivery box loses its due texts and keeps its title and price.
void TServiceQuickReport::showMopedCard(const QVariantList &months)
{
    // A moped's turns are due at a mileage.
    show(QStringLiteral("Uitvoeren1QRLabel"), QString());
    show(QStringLiteral("OpOfVoor1QRLabel"), QString());
    show(QStringLiteral("Datum1QRLabel"), QString());
    for (int n = 2; n <= 5; ++n) {
        show(QStringLiteral("OpOfVoor%1QRLabel").arg(n), QStringLiteral("op :"));
        // A value of 500 is written in the date label, directly before the "km" caption. With 0
        // that label stays blank while "km" still prints, leaving room to fill in the mileage by
        // hand.
        const int km = months[n - 2].toInt();
        if (km != 0)
            show(QStringLiteral("Datum%1QRLabel").arg(n), QString::number(km));
    }
}
