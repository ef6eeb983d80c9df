/*
 * Lays out an order or invoice on paper: load() reads the settings, the customer, the company and
 * the document's lines, and the add methods build bands whose hooks fetch their texts while
 * printing. The amounts are not computed beforehand. A price element adds its line to the shared
 * amounts as it prints, the VAT mark beside it shows the outcome, and the carried-over amounts and
 * the totals read what has been added by then. The printing order is therefore part of the
 * calculation, and load() and the reset in startA4Pages() belong before it.
 */
#include "sales/InvoiceReport.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "sales/SalesKinds.h"
#include "shell/RovenaIni.h"

#include <QFontMetricsF>
#include <QPainter>

namespace
{

// The rows of a statement as records named by its columns.
QVector<QVariantMap> records(Database &db, const QStringList &columns, const QString &from, const QVariantList &params)
{
    // Column names are quoted here, but the from text goes into the statement as it stands:
    // callers quote their own names in it, may add WHERE and ORDER BY, and pass the values for its
    // question marks in params.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << Database::quoteIdentifier(c);
    QVector<QVariantMap> result;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), from),
                                       params)) {
        // The select list was built from the same columns in the same order, so position i in the
        // row belongs to columns[i].
        QVariantMap record;
        for (int i = 0; i < columns.size(); ++i)
            record.insert(columns[i], row.value(i));
        result << record;
    }
    return result;
}

// A field that is absent or null gives an empty string, so callers can work on the empty record
// that is left when a query finds nothing.
QString text(const QVariantMap &record, const char *field)
{
    return record.value(QString::fromLatin1(field)).toString().trimmed();
}

QString value(const ReportContext &context, const char *field)
{
    return context.value(QString::fromLatin1(field)).toString().trimmed();
}

// "1234AB" as "1234 AB".
QString postcode(const QString &pc)
{
    // An empty postcode comes out as a single space, so callers either test for empty first, as
    // load() does for the customer, or trim afterwards, as placeAddressBlocks() does for the
    // company.
    return pc.left(4) + QLatin1Char(' ') + pc.mid(4, 2);
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString InvoiceAmounts::addLine(Money price, int vatIndex, Money discount)
{
    LopendTotaal += price - discount;
    KortingTotaal += discount;
    if (vatIndex == 1) {
        GrondslagHoog += price - discount;
        return QStringLiteral("(1)");
    }
    if (vatIndex == 2) {
        GrondslagLaag += price - discount;
        return QStringLiteral("(2)");
    }
    return QStringLiteral("(0)");
}

// Takes the down payment off the running total. The subtraction happens on every call, so this
// belongs after the last line and once per document; a second call would deduct the amount again.
void InvoiceAmounts::close(Money downPayment)
{
    AanbetalingBedrag = downPayment;
    LopendTotaal -= AanbetalingBedrag;
}

// The sum already includes the VAT, hence the division by rate + 100: 121.00 at a rate of 21 gives
// 121 * 21 / 121 = 21.00. A rate of 0 gives 0.
double InvoiceAmounts::vatOf(Money sum, double rate)
{
    return sum.toDouble() * rate / (rate + 100.0);
}

// Stops at the first setting that is not a number and names its key in the message. The rates read
// before that one have then already been stored, so settings is not to be used after a failure.
Result InvoiceSettings::read(InvoiceSettings &settings, bool withAddressBand)
{
    const RovenaSettings ini;
    const RovenaIni::Key keys[3] = {RovenaIni::Btw0, RovenaIni::Btw1, RovenaIni::Btw2};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> rate = DutchFormat::parseAmount(ini.read(keys[i]).trimmed());
        if (!rate)
            return Result::failure(QStringLiteral("De instelling %1 in rovena.ini is geen getal.")
                                       .arg(keys[i].keyName()));
        settings.btw[i] = *rate;
    }
    // Only the exact text "Bitmap" selects the drawn euro; any other value, an empty one included,
    // leaves the text character in use.
    settings.euroPicture = ini.read(RovenaIni::Eurosymbool) == QLatin1String("Bitmap");
    // The band height is checked only for reports that use it, so a faulty value there cannot stop
    // the other reports.
    if (withAddressBand) {
        const std::optional<int> band = ini.readInteger(RovenaIni::FaktAdresBand);
        if (!band)
            return Result::failure(QStringLiteral("De instelling %1 in rovena.ini is geen getal.")
                                       .arg(RovenaIni::FaktAdresBand.keyName()));
        settings.adresBand = *band;
    }
    return Result::success();
}

// ---------------------------------------------------------------------------------------------

const QString InvoiceReport::MoneyFormat = QStringLiteral("##,###,##0.00");

// The report runs over customerRows, which load() fills with exactly one record, so the document's
// own lines have to come from sub-detail bands.
InvoiceReport::InvoiceReport(Database &db, InvoiceData invoice) : data(std::move(invoice)), m_db(db)
{
    title = QStringLiteral("Rovena");
    printFunction = QStringLiteral("FactuurPrinter");
    paperSize = QPageSize::A4;
    orientation = QPageLayout::Portrait;
    dataSource = &customerRows;
}

QFont InvoiceReport::font(double pixels, bool bold)
{
    QFont f(QStringLiteral("Courier New"));
    // Layout sizes are in pixels at 96 to the inch and fonts in points at 72 to the inch, so 16
    // pixels becomes 12 points.
    f.setPointSizeF(pixels * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

// Shortens printedText from the end, one character at a time, until it fits the element's width in
// the element's own font. It works on the text of the current print only and leaves the caption
// alone, so it must be called after printedText has been set.
void InvoiceReport::cutToWidth(ReportElement &element)
{
    // Measured at the report's 96 pixels per inch, whatever the screen's resolution.
    static const QImage device = [] {
        // The image serves only as a measuring device and is made once. Its resolution is given
        // per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    const QFontMetricsF metrics(element.font, &device);
    // Element rectangles are in millimetres, so the width goes back to pixels before it is
    // compared: 25.4 mm is 96 pixels.
    const double width = element.rect.width() / 25.4 * 96;
    QString &text = element.printedText;
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > width)
        text.chop(1);
}

QImage InvoiceReport::euroImage()
{
    QImage image(10, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.4);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 45 degrees and running 270 leaves the opening on the right; the two lines after
    // it are the bars of the euro.
    painter.drawArc(QRectF(2.0, 2.5, 8.0, 10.0), 45 * 16, 270 * 16);
    painter.drawLine(QPointF(0.5, 6.5), QPointF(6.5, 6.5));
    painter.drawLine(QPointF(0.5, 8.5), QPointF(6.5, 8.5));
    return image;
}

// Reads everything the document shows. The settings come first, so a faulty one ends the load
// before any query is run. The derived fields, such as Individu and PcWp, are added to the records
// under names that the address elements look up later.
Result InvoiceReport::load()
{
    Result read = InvoiceSettings::read(settings, usesAddressBand());
    if (!read.ok)
        return read;
    // A report that does not use the picture overrules the setting here, so the euro elements need
    // to look at one flag only.
    if (!usesEuroPicture())
        settings.euroPicture = false;

    const QVector<QVariantMap> customers =
        records(m_db, {QStringLiteral("Nummer"), QStringLiteral("VoorNaam"), QStringLiteral("Naam"),
                       QStringLiteral("Straat"), QStringLiteral("Hsnr"), QStringLiteral("Pc"),
                       QStringLiteral("Plaats"), QStringLiteral("Kengetal"), QStringLiteral("Telefoon")},
                QStringLiteral("%1 WHERE %2 = ?").arg(q("KLANT"), q("Nummer")), {data.customerNumber});
    // Without a match value(0) gives an empty record. Only the number is then filled in, and the
    // document still prints, with blank address lines.
    customer = customers.value(0);
    if (customers.isEmpty())
        customer.insert(QStringLiteral("Nummer"), data.customerNumber);
    const QString voorNaam = text(customer, "VoorNaam");
    customer.insert(QStringLiteral("Individu"),
                    voorNaam.isEmpty() ? text(customer, "Naam") : voorNaam + QLatin1Char(' ') + text(customer, "Naam"));
    customer.insert(QStringLiteral("Adres"), text(customer, "Straat") + QLatin1Char(' ') + text(customer, "Hsnr"));
    const QString pc = text(customer, "Pc");
    customer.insert(QStringLiteral("PcWp"),
                    pc.isEmpty() ? text(customer, "Plaats") : postcode(pc) + QLatin1Char(' ') + text(customer, "Plaats"));
    const QString kengetal = text(customer, "Kengetal");
    // The dash appears only when both parts are there: "010" and "1234567" give "010-1234567".
    // Without a subscriber number the result is empty, even if there is an area code, and
    // telephoneShown() then hides the line.
    customer.insert(QStringLiteral("TelNr"), kengetal.isEmpty() || text(customer, "Telefoon").isEmpty()
                                                 ? text(customer, "Telefoon")
                                                 : kengetal + QLatin1Char('-') + text(customer, "Telefoon"));
    // Set even when the customer was not found: this single record is what makes the report run
    // over one row.
    customerRows.setRecords({customer});

    const QVector<QVariantMap> companies =
        records(m_db, {QStringLiteral("Naam"), QStringLiteral("Straat"), QStringLiteral("Hsnr"),
                       QStringLiteral("Postcode"), QStringLiteral("Plaats"), QStringLiteral("Telefoon"),
                       QStringLiteral("Fax"), QStringLiteral("Bank"), QStringLiteral("Giro"), QStringLiteral("BtwNr")},
                QStringLiteral("%1 ORDER BY %2").arg(q("BEDRIJF"), q("Nummer")), {});
    // Only the first company by number is used.
    company = companies.value(0);
    company.insert(QStringLiteral("adres"), text(company, "Straat") + QLatin1Char(' ') + text(company, "Hsnr"));
    company.insert(QStringLiteral("PC"), postcode(text(company, "Postcode")));

    layout = records(m_db,
                     {QStringLiteral("Bed_REG"), QStringLiteral("Bed_KOL"), QStringLiteral("Adr_REG"),
                      QStringLiteral("Adr_KOL"), QStringLiteral("Kantlijn_Links"), QStringLiteral("Factuurregels"),
                      QStringLiteral("Voetregel")},
                     QStringLiteral("%1 WHERE %2 = ?").arg(q("FACTLAY"), q("Nummer")), {QStringLiteral("0")})
                 .value(0);

    // The lookup maps are emptied before they are filled, so loading the same report again leaves
    // no names, discounts or groups from an earlier document.
    groupNames.clear();
    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1, %2 FROM %3").arg(q("Nummer"), q("Naam"), q("GROEP"))))
        groupNames.insert(row.value(0).toInt(), row.value(1).toString().trimmed());
    brandNames.clear();
    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1, %2 FROM %3").arg(q("Nummer"), q("Merk"), q("MERKEN"))))
        brandNames.insert(row.value(0).toInt(), row.value(1).toString().trimmed());
    discounts.clear();
    groups.clear();
    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                             .arg(q("VolgNr"), q("Korting"), q("Groep"), q("FACTRGL"), q("VerkoopNr")),
                                         {data.documentNumber})) {
        // Both maps are keyed by the line's VolgNr within this document. That is how a printed
        // line finds its discount and its group, which are not among the columns read for the line
        // bands below.
        discounts.insert(row.value(0).toInt(), Money::fromDouble(row.value(1).toDouble()));
        groups.insert(row.value(0).toInt(), row.value(2).toInt());
    }

    // The table is marker %2 and the column %1, so arg() takes the column first. For the bikes
    // this becomes RGL2WIEL WHERE FactuurNr = ? ORDER BY VolgNr, with the names quoted; the sort
    // keeps the lines in document order.
    const QString lines = QStringLiteral("%2 WHERE %1 = ? ORDER BY ") + q("VolgNr");
    bikeRows.setRecords(records(
        m_db,
        {QStringLiteral("VolgNr"), QStringLiteral("ArtikelSoort"), QStringLiteral("Merk"), QStringLiteral("Type"),
         QStringLiteral("Uitvoering"), QStringLiteral("FrameHoogte"), QStringLiteral("Wielmaat"),
         QStringLiteral("Soort"), QStringLiteral("Kleur"), QStringLiteral("FrameNr"), QStringLiteral("Kenteken"),
         QStringLiteral("SlotNr"), QStringLiteral("TagId"), QStringLiteral("SleutelNr"),
         QStringLiteral("Verzekering"), QStringLiteral("Prys"), QStringLiteral("Btw")},
        lines.arg(q("FactuurNr"), q("RGL2WIEL")), {data.documentNumber}));
    const QStringList simple{QStringLiteral("VolgNr"), QStringLiteral("Omschrijving"), QStringLiteral("Prys"),
                             QStringLiteral("Btw")};
    partRows.setRecords(records(m_db, simple, lines.arg(q("FactuurNr"), q("RGLONDER")), {data.documentNumber}));
    labourRows.setRecords(records(m_db, simple, lines.arg(q("FactuurNr"), q("RGLWERKP")), {data.documentNumber}));
    return Result::success();
}

// Returns nullptr when loading fails, with the reason in result, so the caller has to check result
// before using the document.
std::shared_ptr<ReportDocument> InvoiceReport::layOutDocument(Result &result)
{
    result = load();
    if (!result.ok)
        return nullptr;
    return prepare();
}

// Credit mode is tested first and wins over both other flags. After that, invoiced chooses between
// invoice and order wording, and throughDelivery between the two titles of each.
QString InvoiceReport::titleText() const
{
    if (data.mode == QLatin1String("Credit"))
        return QStringLiteral("CREDITFACTUUR");
    if (data.invoiced)
        return data.throughDelivery ? QStringLiteral("Factuur doorlevering") : QStringLiteral("FACTUUR");
    return data.throughDelivery ? QStringLiteral("Order doorlevering") : QStringLiteral("Orderbevestiging");
}

// Until an invoice number is taken (the preview of an order about to be invoiced) the document
// still carries its order number, and says so.
QString InvoiceReport::numberLabel() const
{
    return data.invoiced && data.invoiceNumber != 0 ? QStringLiteral("Klantnr./Factuurnr.")
                                                    : QStringLiteral("Klantnr./Ordernr.");
}

// Uses the same condition as numberLabel(), and the two must change together or the label would
// name the wrong kind of number. Customer 120 with order 4501 reads "120 / 4501".
QString InvoiceReport::numberText() const
{
    const int number = data.invoiced && data.invoiceNumber != 0 ? data.invoiceNumber : data.orderNumber;
    return QString::number(data.customerNumber) + QStringLiteral(" / ") + QString::number(number);
}

// The number is for order documents only; an invoice leaves it out even when it is known.
bool InvoiceReport::telephoneShown() const
{
    return !data.invoiced && !telephone().isEmpty();
}

QString InvoiceReport::telephone() const
{
    return text(customer, "TelNr");
}

QString InvoiceReport::partGroupName(const ReportContext &context, const QString &fallback) const
{
    // Two steps: the line's VolgNr gives the group number, and that gives the name. The fallback
    // is used when either step finds nothing; a group that exists with an empty name yields that
    // empty name.
    const auto group = groups.constFind(context.value(QStringLiteral("VolgNr")).toInt());
    if (group != groups.constEnd()) {
        const auto name = groupNames.constFind(*group);
        if (name != groupNames.constEnd())
            return *name;
    }
    return fallback;
}

QString InvoiceReport::merkType(const ReportContext &context) const
{
    // An unknown brand number gives an empty name, so the slash and the type still print.
    return brandNames.value(context.value(QStringLiteral("Merk")).toInt()) + QStringLiteral(" / ") +
           value(context, "Type");
}

// Lock number "123" and tag "A9" give "123/A9". With one of them missing the other stands alone
// without the slash, and with neither the text is empty.
QString InvoiceReport::lockText(const ReportContext &context)
{
    const QString slot = value(context, "SlotNr");
    const QString tag = value(context, "TagId");
    if (!slot.isEmpty() && !tag.isEmpty())
        return slot + QLatin1Char('/') + tag;
    return slot.isEmpty() ? tag : slot;
}

// Positions and sizes come in as pixels and are stored through px(). The height follows the font,
// sizePx + 3, so a larger font needs more room below it in the band.
ReportElement &InvoiceReport::addText(ReportBand &band, const QString &name, double xPx, double topPx, double widthPx,
                                      const QString &caption, bool bold, double sizePx)
{
    ReportElement &e = band.addLabel(name, QRectF(px(xPx), px(topPx), px(widthPx), px(sizePx + 3)), caption);
    e.font = font(sizePx, bold);
    return e;
}

// The text is fetched through valueOf when the element prints, not now. Anything the callback
// captures must still exist then, so locals of the building method have to be captured by value.
ReportElement &InvoiceReport::addValue(ReportBand &band, const QString &name, double xPx, double topPx,
                                       double widthPx, std::function<QString(const ReportContext &)> valueOf,
                                       bool bold, double sizePx)
{
    ReportElement &e = band.add(ElementType::Expression, name, QRectF(px(xPx), px(topPx), px(widthPx), px(sizePx + 3)));
    e.expression = ExpressionKind::Custom;
    e.font = font(sizePx, bold);
    e.valueOf = [valueOf = std::move(valueOf)](const ReportContext &context) { return QVariant(valueOf(context)); };
    return e;
}

ReportElement &InvoiceReport::addPrice(ReportBand &band, double xPx, double widthPx, double topPx, bool bold)
{
    ReportElement &e = addValue(
        band, band.name + QStringLiteral("Prys"), xPx, topPx, widthPx,
        [](const ReportContext &context) {
            return formatReportNumber(MoneyFormat, context.value(QStringLiteral("Prys")).toDouble());
        },
        bold);
    e.alignment = Qt::AlignRight | Qt::AlignTop;
    // This hook does the bookkeeping: printing a price is what adds the line to the totals. A
    // hidden or second price element for the same line would therefore change the amounts. It also
    // leaves the VAT mark in m_mark for the element that follows.
    e.beforePrint = [this](ReportElement &, ReportContext &context) {
        const Money price = Money::fromDouble(context.value(QStringLiteral("Prys")).toDouble());
        const int vat = context.value(QStringLiteral("Btw")).toInt();
        // Discounts are applied to two-wheeler lines only, recognised by the band's name. Both the
        // bike band and the trade-in band start with "Tweewieler", so renaming either one would
        // drop its discounts.
        const bool bike = context.band && context.band->name.startsWith(QLatin1String("Tweewieler"));
        const Money discount = bike ? discounts.value(context.value(QStringLiteral("VolgNr")).toInt()) : Money();
        m_mark = amounts.addLine(price, vat, discount);
    };
    return e;
}

// Shows the mark left by the most recent price, so it has to be added to the band after
// addPrice(); before it, the mark of the previous line would appear.
ReportElement &InvoiceReport::addMark(ReportBand &band, double xPx, double topPx)
{
    ReportElement &e =
        addValue(band, band.name + QStringLiteral("Btw"), xPx, topPx, 32, [this](const ReportContext &) { return m_mark; });
    return e;
}

// Places a text sign and a picture, of which exactly one is visible depending on the settings. The
// picture's name is the sign's name plus "Beeld", and addTotals() relies on that to hide the pair.
void InvoiceReport::addEuro(ReportBand &band, const QString &name, double textXPx, double pictureXPx, double topPx)
{
    ReportElement &sign = addText(band, name, textXPx, topPx, 12, QStringLiteral("€"));
    ReportElement &picture = band.add(ElementType::Picture, name + QStringLiteral("Beeld"),
                                      QRectF(px(pictureXPx), px(topPx), px(10), px(15)));
    picture.picture = euroImage();
    sign.beforePrint = [this](ReportElement &e, ReportContext &) { e.visible = !settings.euroPicture; };
    picture.beforePrint = [this](ReportElement &e, ReportContext &) { e.visible = settings.euroPicture; };
}

// Builds the bands for bikes, trade-ins, parts and labour. The helper lambdas hold at by reference
// and are used only during this call; hooks that run while printing copy what they need from it,
// because at may be gone by then.
void InvoiceReport::addLineBands(const LinePositions &at)
{
    // Rows are numbered from 1: with firstRowTop 18 and rowStep 17, row 3 starts at 18 + 2 * 17 =
    // 52.
    const auto row = [&at](int n) { return at.firstRowTop + (n - 1) * at.rowStep; };
    // The heading that the priced bands share. The price goes in before the mark, as addMark()
    // requires.
    const auto priced = [this, &at](ReportBand &band, const QString &label, double labelX) {
        addText(band, band.name + QStringLiteral("Label"), labelX, 0, 120, label, true);
        addEuro(band, band.name + QStringLiteral("Euro"), at.euroTextX, at.euroPictureX, 0);
        addPrice(band, at.priceX, 86, 0);
        addMark(band, at.markX, 0);
    };
    const auto rowOf = [this, &at](ReportBand &band, const char *name, double top, const QString &label,
                                   std::function<QString(const ReportContext &)> value) {
        addText(band, QString::fromLatin1(name) + QStringLiteral("Label"), at.labelX, top, 125, label);
        addValue(band, QString::fromLatin1(name), at.valueX, top, 330, std::move(value));
    };
    const auto hasPlate = [](const ReportContext &context) { return !value(context, "Kenteken").isEmpty(); };

    ReportBand &bikes = addBand(BandType::SubDetail, QStringLiteral("TweewielerBand"), px(161));
    bikes.subDetailSource = [this](const ReportContext &) -> ReportDataSource * { return &bikeRows; };
    // This test and the one on the trade-in band are exact opposites, so a two-wheeler row prints
    // in one of the two and its price is counted once.
    bikes.beforePrint = [](ReportBand &, ReportContext &context) {
        return !SalesKinds::isTradeIn(value(context, "ArtikelSoort"));
    };
    priced(bikes, QStringLiteral("Tweewieler"), at.labelX);
    addValue(bikes, QStringLiteral("TweewielerSoort"), at.kindX, 0, 100, [](const ReportContext &context) {
        return SalesKinds::isUsed(value(context, "ArtikelSoort")) ? QStringLiteral("[Gebruikt]")
                                                                  : QStringLiteral("[Nieuw]");
    });
    rowOf(bikes, "MerkType", row(1), QStringLiteral("Merk / Type"),
          [this](const ReportContext &context) { return merkType(context); });
    rowOf(bikes, "Uitvoering", row(2), QStringLiteral("Uitvoering"), [](const ReportContext &context) {
        const QString height = value(context, "FrameHoogte");
        const int wheel = context.value(QStringLiteral("Wielmaat")).toInt();
        QString version = value(context, "Uitvoering");
        // Frame height and wheel size are added as soon as one of them is known: "Sport" with
        // height 50 and wheel 28 reads "Sport, 50, 28". A wheel size of 0 counts as not filled in.
        if (!height.isEmpty() || wheel != 0)
            version += QStringLiteral(", ") + height + QStringLiteral(", ") + (wheel ? QString::number(wheel) : QString());
        return version;
    });
    rowOf(bikes, "Soort", row(3), QStringLiteral("Soort"), [](const ReportContext &c) { return value(c, "Soort"); });
    rowOf(bikes, "Kleur", row(4), QStringLiteral("Kleur"), [](const ReportContext &c) { return value(c, "Kleur"); });
    rowOf(bikes, "FrameNr", row(5), QStringLiteral("Framenummer"), [plate = at.plateWithFrame, hasPlate](const ReportContext &c) {
        return plate && hasPlate(c) ? value(c, "Kenteken") + QLatin1Char('/') + value(c, "FrameNr")
                                                : value(c, "FrameNr");
    });
    // The label follows the same hasPlate test as the value above, so "Kent./Framenr." appears
    // exactly when both numbers are printed. It is set per row because bikes with and without a
    // plate can share one document.
    if (at.plateWithFrame)
        bikes.element(QStringLiteral("FrameNrLabel"))->beforePrint = [hasPlate](ReportElement &e, ReportContext &c) {
            e.printedText = hasPlate(c) ? QStringLiteral("Kent./Framenr.") : QStringLiteral("Framenummer");
        };
    rowOf(bikes, "SlotTag", row(6), QStringLiteral("Slotnr/Tag"), &InvoiceReport::lockText);
    rowOf(bikes, "SleutelNr", row(7), QStringLiteral("Sleutelnummer"),
          [](const ReportContext &c) { return value(c, "SleutelNr"); });
    rowOf(bikes, "Verzekering", row(8), QStringLiteral("Verz.aanvraag"),
          [](const ReportContext &c) { return value(c, "Verzekering"); });

    // The shorter block for a two-wheeler that is traded in. It hangs under the bike band and
    // reads the same current row, so it needs no source of its own.
    ReportBand &tradeIn = bikes.addChild(QStringLiteral("TweewielerInruilBand"), px(64));
    tradeIn.beforePrint = [](ReportBand &, ReportContext &context) {
        return SalesKinds::isTradeIn(value(context, "ArtikelSoort"));
    };
    priced(tradeIn, QStringLiteral("Tweewieler"), at.labelX);
    addText(tradeIn, QStringLiteral("InruilSoort"), at.kindX, 0, 100, QStringLiteral("[Inkoop]"));
    rowOf(tradeIn, "InruilMerkType", row(1), QStringLiteral("Merk / Type"),
          [this](const ReportContext &context) { return merkType(context); });
    rowOf(tradeIn, "InruilFrameNr", row(2), QStringLiteral("Framenummer"), [plate = at.plateWithFrame, hasPlate](const ReportContext &c) {
        // Unlike the bike band, a trade-in shows the plate instead of the frame number, not both;
        // the label hook below makes the same choice.
        return plate && hasPlate(c) ? value(c, "Kenteken") : value(c, "FrameNr");
    });
    if (at.plateWithFrame)
        tradeIn.element(QStringLiteral("InruilFrameNrLabel"))->beforePrint = [hasPlate](ReportElement &e,
                                                                                         ReportContext &c) {
            e.printedText = hasPlate(c) ? QStringLiteral("Kenteken") : QStringLiteral("Framenummer");
        };

    for (auto [name, rows] : {std::pair{"OnderdeelBand", &partRows}, std::pair{"WerkplaatsBand", &labourRows}}) {
        ReportBand &band = addBand(BandType::SubDetail, QString::fromLatin1(name), px(20));
        // A copy: clang 14 cannot capture a structured binding.
        band.subDetailSource = [source = rows](const ReportContext &) -> ReportDataSource * { return source; };
        const bool part = rows == &partRows;
        // A part line gets an empty label here because its group name differs per line; the hook
        // below fills it in. Labour lines all carry the same label.
        priced(band, part ? QString() : at.labourLabel, at.partLabelX);
        if (part)
            band.element(band.name + QStringLiteral("Label"))->beforePrint =
                [this, fallback = at.partLabel](ReportElement &e, ReportContext &c) {
                    // The name has to be set first and cut second, since cutToWidth() shortens the
                    // text that is in printedText at that moment.
                    e.printedText = partGroupName(c, fallback);
                    cutToWidth(e);
                };
        addValue(band, band.name + QStringLiteral("Omschrijving"), at.descriptionX, 0, at.descriptionWidth,
                 [](const ReportContext &c) { return value(c, "Omschrijving"); })
            .beforePrint = [](ReportElement &e, ReportContext &) { cutToWidth(e); };
    }
}

// Adds the four total rows, the VAT table, the closing text and the footer. Nothing is calculated
// here: the rows keep functions that read amounts when the band prints, because at layout time no
// line has been added yet.
void InvoiceReport::addTotals(ReportBand &band, const TotalsPositions &at, std::function<void()> closing)
{
    const auto money = [](Money m) { return formatReportNumber(MoneyFormat, m.toDouble()); };
    ReportElement &rule = band.addLine(QStringLiteral("TotaalStreep"), QRectF(px(at.amountX), px(11), px(86), 0));
    // The closing step hangs on the first element of the band, so that it runs before the amounts
    // below are read. Moving this line further down would let the rows above it print unclosed
    // totals.
    rule.beforePrint = [closing = std::move(closing)](ReportElement &, ReportContext &) { closing(); };

    // Label, amount and visibility are functions for the same reason: the answers depend on totals
    // known only while printing. The hooks copy these functions out of the row, because the rows
    // vector ends with this method.
    struct Row {
        const char *name;
        double top;
        std::function<QString()> label;
        std::function<Money()> amount;
        std::function<bool()> shown;
        bool bold;
    };
    const std::vector<Row> rows{
        {"Totaal", 13, [] { return QStringLiteral("Totaal"); }, [this] { return amounts.total(); },
         [] { return true; }, false},
        {"Korting", 37, [] { return QStringLiteral("Korting"); }, [this] { return -amounts.KortingTotaal; },
         [this] { return amounts.KortingTotaal != Money(); }, false},
        {"Aanbetaling", 61, [this] { return data.betaalwijze; }, [this] { return -amounts.AanbetalingBedrag; },
         [this] { return amounts.AanbetalingBedrag != Money(); }, false},
        {"TeBetalen", 88,
         [this] {
             // A negative balance, as with a trade-in worth more than the purchase, changes the
             // label only; the amount keeps its sign.
             return amounts.LopendTotaal < Money() ? QStringLiteral("Te ontvangen") : QStringLiteral("Te betalen");
         },
         [this] { return amounts.LopendTotaal; }, [] { return true; }, true},
    };
    for (const Row &r : rows) {
        const QString name = QString::fromLatin1(r.name);
        addValue(band, name + QStringLiteral("Label"), at.labelX, r.top, 200, [label = r.label](const ReportContext &) {
            return label();
        }, r.bold);
        addEuro(band, name + QStringLiteral("Euro"), at.euroTextX, at.euroPictureX, r.top);
        ReportElement &amount = addValue(band, name + QStringLiteral("Bedrag"), at.amountX, r.top, 86,
                                         [money, a = r.amount](const ReportContext &) { return money(a()); }, r.bold);
        amount.alignment = Qt::AlignRight | Qt::AlignTop;
        // The names are compared as text through string_view; comparing the bare pointers would
        // not be reliable. Total and balance are left out because they always show.
        if (r.name != std::string_view("Totaal") && r.name != std::string_view("TeBetalen"))
            for (const QString &element : {name + QStringLiteral("Label"), name + QStringLiteral("Bedrag"),
                                           name + QStringLiteral("Euro"), name + QStringLiteral("EuroBeeld")}) {
                ReportElement *e = band.element(element);
                // The euro elements already have a hook that chooses between sign and picture. It
                // is kept and run first; the new test comes after it and can only hide, so a
                // suppressed row never gets its euro back.
                auto before = e->beforePrint;
                e->beforePrint = [before, shown = r.shown](ReportElement &el, ReportContext &c) {
                    if (before)
                        before(el, c);
                    if (!shown())
                        el.visible = false;
                };
            }
    }
    band.addLine(QStringLiteral("TeBetalenStreep"), QRectF(px(at.amountX), px(86), px(86), 0));
    band.addLine(QStringLiteral("TeBetalenDubbel1"), QRectF(px(at.amountX), px(106), px(86), 0));
    band.addLine(QStringLiteral("TeBetalenDubbel2"), QRectF(px(at.amountX), px(108), px(86), 0));

    for (int i = 0; i < 3; ++i) {
        // Three rows of 17 pixels: with vatTop 120 they start at 120, 137 and 154.
        const double top = at.vatTop + 17 * i;
        const QString name = QStringLiteral("Btw%1").arg(i);
        addText(band, name + QStringLiteral("Label"), at.vatX, top, 56, QStringLiteral("BTW(%1)").arg(i));
        // The rate is right-aligned in a box that ends where the "% bedrag :" text begins, so
        // number and percent sign join up whatever the number of digits.
        ReportElement &rate = addValue(band, name + QStringLiteral("Tarief"), at.rateX, top, at.bedragX - at.rateX,
                                       [this, i](const ReportContext &) {
                                           return formatReportNumber(QStringLiteral("0.00"), settings.btw[i]);
                                       });
        rate.alignment = Qt::AlignRight | Qt::AlignTop;
        addText(band, name + QStringLiteral("Tekst"), at.bedragX, top, 100, QStringLiteral("% bedrag :"));
        addEuro(band, name + QStringLiteral("Euro"), at.vatEuroTextX, at.vatEuroPictureX, top);
        ReportElement &vat =
            addValue(band, name + QStringLiteral("Bedrag"), at.vatAmountX, top, 86, [this, i](const ReportContext &) {
                // Index 1 goes with the high base and index 2 with the low one, matching the marks
                // that addLine() gives. Row 0 always shows zero.
                const double amount = i == 1   ? InvoiceAmounts::vatOf(amounts.GrondslagHoog, settings.btw[1])
                                      : i == 2 ? InvoiceAmounts::vatOf(amounts.GrondslagLaag, settings.btw[2])
                                               : 0.0;
                return formatReportNumber(MoneyFormat, amount);
            });
        vat.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    addValue(band, QStringLiteral("SlotTekst"), at.textX, at.textTop, 600,
             [this](const ReportContext &) { return data.tekst; });
    addValue(
        band, QStringLiteral("Voetregel"), at.textX, at.footerTop, 600,
        [this](const ReportContext &) { return text(layout, "Voetregel"); }, false, at.footerSize);
}

// The three rows take their texts from functions, so the label and number follow the document's
// data as it is when the page prints. An invalid date gives an empty text.
void InvoiceReport::addNumberRows(ReportBand &band, double labelX, double colonX, double valueX,
                                  const double (&tops)[3], const QString &secondDateLabel)
{
    const std::function<QString()> labels[] = {[this] { return numberLabel(); },
                                               [] { return QStringLiteral("Datum"); },
                                               [secondDateLabel] { return secondDateLabel; }};
    const std::function<QString()> values[] = {
        [this] { return numberText(); },
        [this] { return data.factuurDatum.toString(QStringLiteral("dd-MM-yyyy")); },
        [this] { return data.afleverDatum.toString(QStringLiteral("dd-MM-yyyy")); }};
    const char *names[] = {"Nummer", "Datum", "Afleverdatum"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        addValue(band, name + QStringLiteral("Label"), labelX, tops[i], 170,
                 [label = labels[i]](const ReportContext &) { return label(); });
        addText(band, name + QStringLiteral("Dubbelepunt"), colonX, tops[i], 12, QStringLiteral(":"));
        addValue(band, name + QStringLiteral("Waarde"), valueX, tops[i], 180,
                 [value = values[i]](const ReportContext &) { return value(); });
    }
}

// Reads the running amounts at the moment of printing. The foot of one page and the head of the
// next both use it, so they show the same figure as long as no price prints in between.
void InvoiceReport::addCarried(ReportBand &band, const QString &name, const QString &label, double topPx)
{
    addText(band, name + QStringLiteral("Label"), 344, topPx, 150, label, true);
    addEuro(band, name + QStringLiteral("Euro"), 504, 517, topPx);
    ReportElement &carried = addValue(
        band, name + QStringLiteral("Bedrag"), 536, topPx, 86,
        [this](const ReportContext &) { return formatReportNumber(MoneyFormat, amounts.carried().toDouble()); }, true);
    carried.alignment = Qt::AlignRight | Qt::AlignTop;
}

// Creates the address elements at position 0,0 and the company texts empty; placeAddressBlocks()
// moves and fills them once the layout record is known. It finds them by the names composed here,
// so both methods have to build those names alike.
void InvoiceReport::addAddressBlocks(ReportBand &address)
{
    for (const char *field : {"Naam", "adres", "PC", "Plaats"})
        addText(address, QStringLiteral("Bedrijf") + QString::fromLatin1(field), 0, 0, 260, QString());
    for (const char *label : {"Tel.", "Fax", "Bank", "Giro", "Btwnr"}) {
        addText(address, QStringLiteral("BedrijfLabel") + QString::fromLatin1(label), 0, 0, 54,
                QString::fromLatin1(label));
        addText(address, QStringLiteral("BedrijfWaarde") + QString::fromLatin1(label), 0, 0, 220, QString());
    }
    addValue(address, QStringLiteral("Titel"), 0, 0, 400, [this](const ReportContext &) { return titleText(); }, true,
             21);
    // From the customer read for the document, not from the report's current row: the first page
    // header prints before any row is current, and the address belongs on every page.
    for (const char *field : {"Individu", "Adres", "PcWp"})
        addValue(address, QStringLiteral("Klant") + QString::fromLatin1(field), 0, 0, 400,
                 [this, field = QString::fromLatin1(field)](const ReportContext &) {
                     return customer.value(field).toString();
                 });
}

// Layout positions count rows of 39 pixels and columns of 10. With Bed_REG 2 the company name is
// at 39, the street at 57, postcode and town at 75, and the detail lines run from 93 in steps of
// 18.
void InvoiceReport::placeAddressBlocks(ReportBand &address)
{
    // The company block, hidden on pre-printed letterhead.
    const int r = layoutNumber("Bed_REG");
    const int k = layoutNumber("Bed_KOL");
    const auto place = [&address, r](const QString &name, double top, double left, const QString &caption) {
        ReportElement &e = *address.element(name);
        e.rect.moveTo(px(left), px(top));
        e.caption = caption;
        // A negative Bed_REG is the sign for letterhead: all company elements are hidden, while
        // the title and the customer's address still print.
        e.visible = r >= 0;
    };
    const auto companyText = [this](const char *field) { return company.value(QString::fromLatin1(field)).toString().trimmed(); };
    place(QStringLiteral("BedrijfNaam"), 39 * r - 39, 10 * k, companyText("Naam"));
    place(QStringLiteral("Bedrijfadres"), 39 * r - 21, 10 * k, companyText("adres"));
    place(QStringLiteral("BedrijfPC"), 39 * r - 3, 10 * k, companyText("PC"));
    place(QStringLiteral("BedrijfPlaats"), 39 * r - 3, 10 * k + 80, companyText("Plaats"));
    const std::pair<const char *, const char *> details[] = {
        {"Tel.", "Telefoon"}, {"Fax", "Fax"}, {"Bank", "Bank"}, {"Giro", "Giro"}, {"Btwnr", "BtwNr"}};
    for (int i = 0; i < 5; ++i) {
        const QString label = QString::fromLatin1(details[i].first);
        place(QStringLiteral("BedrijfLabel") + label, 39 * r + 15 + 18 * i, 10 * k, label);
        place(QStringLiteral("BedrijfWaarde") + label, 39 * r + 15 + 18 * i, 10 * k + 54, companyText(details[i].second));
    }

    // The title and the customer's address.
    const int a = layoutNumber("Adr_REG");
    const int c = layoutNumber("Adr_KOL");
    // With Adr_REG 3 and Adr_KOL 5 the title goes to left 50, top 78, and the three address lines
    // to tops 125, 145 and 165.
    address.element(QStringLiteral("Titel"))->rect.moveTo(px(10 * c), px(39 * a - 39));
    const std::pair<const char *, int> lines[] = {{"Individu", 8}, {"Adres", 28}, {"PcWp", 48}};
    for (const auto &[field, offset] : lines) {
        ReportElement &e = *address.element(QStringLiteral("Klant") + QString::fromLatin1(field));
        e.rect = QRectF(px(10 * c), px(39 * a + offset), px(400), px(18));
    }
}

// Prepares a new run over the pages. Printing adds to amounts, so without the reset a second run
// would start from the totals of the first, and a leftover totalsPrinted would suppress the
// transport footer. Needs the settings and layout from load(), and bands with these two names.
ReportBand &InvoiceReport::startA4Pages()
{
    amounts.reset();
    totalsPrinted = false;
    ReportBand &address = *band(QStringLiteral("AdresBand"));
    address.height = px(settings.adresBand);
    band(QStringLiteral("VrijeRuimteBand"))->height = px(freeAreaHeight());
    leftMargin = layoutNumber("Kantlijn_Links") * 10;
    return address;
}

// Makes the free area high enough to reach below the lowest shown address element. If that element
// ends at 90, the address band is 60 high and the free area 20, the free area becomes 30. It only
// grows, and it needs the elements placed and the band height set beforehand.
void InvoiceReport::growFreeAreaUnder(ReportBand &address, const std::function<bool(const ReportElement &)> &shown)
{
    double bottom = 0;
    for (const auto &e : address.elements) {
        if (shown(*e))
            bottom = std::max(bottom, e->rect.bottom());
    }
    ReportBand &free = *band(QStringLiteral("VrijeRuimteBand"));
    free.height = std::max(free.height, bottom - address.height);
}

// Adds the number block under the free area and returns it, with the transport line as its child,
// so both move down when the free area grows.
ReportBand &InvoiceReport::addDocumentBand(ReportBand &free, const QString &secondDateLabel)
{
    ReportBand &numbers = free.addChild(QStringLiteral("NummerBand"), px(72));
    addNumberRows(numbers, 40, 212, 235, {17, 32, 47}, secondDateLabel);
    addText(numbers, QStringLiteral("BladLabel"), 584, 17, 48, QStringLiteral("Blad"));
    ReportElement &page = numbers.addPageNumber(QStringLiteral("BladNummer"), QRectF(px(632), px(17), px(40), px(18)));
    page.font = font(15);
    ReportElement &phoneLabel = addText(numbers, QStringLiteral("TelefoonLabel"), 416, 47, 96, QStringLiteral("Telefoon :"));
    ReportElement &phone = addValue(numbers, QStringLiteral("TelefoonWaarde"), 512, 47, 150,
                                    [this](const ReportContext &) { return telephone(); });
    // Label and number share one hook, so they show or disappear together.
    phoneLabel.beforePrint = phone.beforePrint = [this](ReportElement &e, ReportContext &) {
        e.visible = telephoneShown();
    };

    ReportBand &transport = numbers.addChild(QStringLiteral("TransportBand"), px(21));
    // The first page has nothing to carry over, so the line starts on page 2.
    transport.beforePrint = [](ReportBand &, ReportContext &context) { return context.pageNumber > 1; };
    addCarried(transport, QStringLiteral("Transport"), QStringLiteral("Transport"), 0);
    return numbers;
}

void InvoiceReport::addTransportFooter()
{
    ReportBand &footer = addBand(BandType::PageFooter, QStringLiteral("PaginaVoetBand"), px(104));
    // Nothing is left to carry on the last page, nor once the totals are printed, even if more
    // pages follow. totalsPrinted starts as false in startA4Pages().
    footer.beforePrint = [this](ReportBand &, ReportContext &context) { return !context.lastPage && !totalsPrinted; };
    // The rule runs from 344 to 622, which is the left edge of the carried label and the right
    // edge of its amount (536 + 86).
    footer.addLine(QStringLiteral("TransporterenStreep"), QRectF(px(344), px(2), px(278), 0));
    addCarried(footer, QStringLiteral("Transporteren"), QStringLiteral("Te transporteren"), 4);
}
