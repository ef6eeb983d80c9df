/*
 * Prints the customer list: the constructor turns a selection into an index and filters on its own
 * KLANT table, opens it, wraps it in a data source and then lays out the bands. The page header
 * carries the shop name, title, date, page number and column captions, and the detail band repeats
 * for each row. Both bands take their column positions from one list, so captions and values stay
 * aligned. The name column has no field of its own and is composed by printedName.
 */
#include "masterdata/onwklan.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "shell/Menu.h"

#include <QDate>
#include <tuple>

namespace
{
// The name column: the first name and one blank, without leading blanks, then the surname.
QVariant printedName(const ReportContext &context)
{
    // The blank is added before the leading blanks are skipped, so a missing first name leaves
    // none behind: "" and "Smit" give "Smit", while "  An" and "Smit" give "An Smit".
    QString name = context.value(QStringLiteral("VoorNaam")).toString() + QLatin1Char(' ');
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char(' '))
        ++start;
    return name.mid(start) + context.value(QStringLiteral("Naam")).toString();
}
} // namespace

TKlantenOverzichtQuickReport::TKlantenOverzichtQuickReport(Database &db, const CustomerListSelection &selection)
    : m_table(std::make_unique<Table>(db, QStringLiteral("KLANT")))
{
    KlantTable = m_table.get();
    name = QStringLiteral("KlantenOverzichtQuickReport");
    title = QStringLiteral("Klanten overzicht");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;

    switch (selection.order) {
    case CustomerListSelection::Order::Number:
        // No index is chosen here, so the list relies on the order the table has by itself.
        break;
    case CustomerListSelection::Order::Name:
        KlantTable->setIndexFields({QStringLiteral("Naam")});
        break;
    case CustomerListSelection::Order::Postcode:
        // The number as second field settles the order of customers who share a postcode.
        KlantTable->setIndexFields({QStringLiteral("Pc"), QStringLiteral("Nummer")});
        break;
    }
    const QString number = QStringLiteral("Nummer"), postcode = QStringLiteral("Pc");
    // The test is whether a bound was given, not its value, so a bound of 0 is applied as well.
    if (selection.numberFrom)
        KlantTable->addFilter(number, Table::FilterOp::GreaterOrEqual, *selection.numberFrom);
    if (selection.numberTo)
        KlantTable->addFilter(number, Table::FilterOp::LessOrEqual, *selection.numberTo);
    if (!selection.postcodeFrom.isEmpty())
        KlantTable->addFilter(postcode, Table::FilterOp::GreaterOrEqual, selection.postcodeFrom);
    if (!selection.postcodeTo.isEmpty()) {
        // Every postcode that begins with the bound is within it; one as long as the field is that
        // postcode alone.
        const int size = db.tableDef(QStringLiteral("KLANT"))->field(postcode)->size;
        // With "1234" as bound the limit becomes "1234" followed by U+FFFF, which sorts after the
        // characters of a real postcode: "1234 AB" lies below it and is printed, "1235" does not.
        if (selection.postcodeTo.size() < size)
            KlantTable->addFilter(postcode, Table::FilterOp::Less, selection.postcodeTo + QChar(0xFFFF));
        else
            KlantTable->addFilter(postcode, Table::FilterOp::LessOrEqual, selection.postcodeTo);
    }
    // The order and the filters are in place before the table is opened, so the first row read
    // already belongs to the selection.
    KlantTable->open();
    // The source reads from the table, and as the later member it is destroyed first.
    m_rows = std::make_unique<TableDataSource>(*KlantTable);
    dataSource = m_rows.get();
    layOut();
}

// Defined here because the header only declares Table, and unique_ptr needs the whole type to
// delete it.
TKlantenOverzichtQuickReport::~TKlantenOverzichtQuickReport() = default;

void TKlantenOverzichtQuickReport::layOut()
{
    ReportBand &header = addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 24);
    header.addLabel(QStringLiteral("WinkelnaamQRLabel"), QRectF(0, 0, 150, 6), Hoofdmenu ? Hoofdmenu->Winkelnaam : QString());
    header.addLabel(QStringLiteral("TitelQRLabel"), QRectF(0, 7, 150, 8), title).font.setPointSize(14);
    header.addLabel(QStringLiteral("DatumQRLabel"), QRectF(200, 0, 20, 5), QStringLiteral("Datum"));
    header.addLabel(QStringLiteral("DatumQRSysData"), QRectF(222, 0, 40, 5),
                    QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    header.addLabel(QStringLiteral("BladnrQRLabel"), QRectF(200, 6, 20, 5), QStringLiteral("Bladnr."));
    header.addPageNumber(QStringLiteral("BladnrQRSysData"), QRectF(222, 6, 20, 5));

    // Element name, caption, field, left and width in mm.
    const QList<std::tuple<const char *, const char *, const char *, double, double>> columns = {
        {"Nummer", "Nummer", "Nummer", 0, 15},        {"Naam", "Naam", nullptr, 16, 62},
        {"Adres", "Adres", "Straat", 79, 45},         {"Hsnr", "Hsnr", "Hsnr", 125, 13},
        {"Pc", "Pc", "Pc", 139, 15},                  {"Plaats", "Plaats", "Plaats", 155, 38},
        {"Telefoon", "Telefoon", "Telefoon", 194, 23}, {"Fax", "Fax", "Fax", 218, 23},
        {"Rekeningnummer", "Rekeningnummer", "Rekeningnummer", 242, 35}};
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    // Each column starts 1 mm after the one before ends, and the last ends at 242 + 35 = 277 mm,
    // the length of the line under the captions. A changed width means moving the columns to its
    // right.
    for (const auto &[element, caption, field, left, width] : columns) {
        const QString name = QString::fromLatin1(element);
        // The captions take 18 to 23 mm of the 24 mm header, just above the line at 23.5.
        header.addLabel(name + QStringLiteral("Titel"), QRectF(left, 18, width, 5), QString::fromLatin1(caption));
        // A null field marks the column that printedName fills.
        if (field) {
            detail.addField(name + QStringLiteral("QRDBText"), QRectF(left, 0, width, 5), QString::fromLatin1(field));
        } else {
            ReportElement &e = detail.add(ElementType::Expression, name + QStringLiteral("QRExpr"), QRectF(left, 0, width, 5));
            e.expression = ExpressionKind::Custom;
            e.valueOf = printedName;
        }
    }
    header.addLine(QStringLiteral("KopQRShape"), QRectF(0, 23.5, 277, 0));
}
