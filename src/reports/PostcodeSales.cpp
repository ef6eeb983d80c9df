#include "reports/PostcodeSales.h"

#include "platform/core/CsvWriter.h"
#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

#include <QDate>
#include <QMap>
#include <algorithm>

namespace
{

QString q(const char *identifier)
{
    return Database::quoteIdentifier(QString::fromLatin1(identifier));
}

QString text(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toString();
}

// A whole number as text, empty when there is none.
QString whole(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

} // namespace

QVector<QVariantMap> selectPostcodeLines(Database &db, const SalesReportSelection &selection,
                                         const std::function<void()> &step)
{
    const SalesLineFilter filter(db, selection, SalesLineFilter::upTo(SalesLineFilter::Type),
                                 SalesLineFilter::PrivateSales::PAndRepairNotes);
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, R.%3, M.%3 AS %4, R.%5, R.%6, R.%7, R.%8, R.%9, R.%10, ")
            .arg(q("FactuurNr"), q("VolgNr"), q("Merk"), q("MerkNaam"), q("Type"), q("Uitvoering"),
                 q("Soort"), q("FrameHoogte"), q("Wielmaat"))
            .arg(q("Kleur")) +
        QStringLiteral("R.%1, R.%2, G.%3, G.%4, R.%5, F.%6, F.%7, K.%8 AS %9, K.%10, K.%11 AS %12, ")
            .arg(q("InkoopPrys"), q("Prys"), q("Prijs"), q("Korting"), q("Verzekering"), q("Datum"),
                 q("Afleverdatum"), q("Nummer"), q("KlantNummer"))
            .arg(q("VoorNaam"), q("Naam"), q("KlantNaam")) +
        QStringLiteral("K.%1, K.%2, K.%3, K.%4 AS %5 FROM %6 LEFT JOIN %7 M ON M.%8 = R.%9 ")
            .arg(q("Straat"), q("Hsnr"), q("Pc"), q("Plaats"), q("KlantPlaats"),
                 SalesLineFilter::fromClause(), q("MERKEN"), q("Nummer"), q("Merk")) +
        QStringLiteral("LEFT JOIN %1 K ON K.%2 = F.%3 WHERE %4 ORDER BY R.%5, R.%6")
            .arg(q("KLANT"), q("Nummer"), q("Klant"), filter.where(), q("FactuurNr"), q("VolgNr"));
    Query rows(db);
    rows.setSql(sql);
    for (const QVariant &value : filter.params())
        rows.addBindValue(value);
    rows.open();
    const QStringList names = rows.fieldNames();
    QVector<QVariantMap> lines;
    lines.reserve(rows.recordCount());
    for (rows.first(); !rows.eof(); rows.next()) {
        if (step)
            step();
        QVariantMap line;
        for (int i = 0; i < names.size(); ++i)
            line.insert(names[i], rows.fieldValue(i));
        lines << line;
    }
    return lines;
}

QString postcodeText(const QString &postcode)
{
    if (postcode.isEmpty())
        return {};
    return postcode.left(4) + QLatin1Char(' ') + postcode.mid(4, 2);
}

QVector<QVariantMap> postcodeDetailRows(QVector<QVariantMap> lines)
{
    for (QVariantMap &line : lines) {
        const bool customer = !line.value(QStringLiteral("KlantNummer")).isNull();
        const QString pc = customer ? text(line, "Pc") : QString();
        line.insert(QStringLiteral("PostCode"), pc);
        const QString voorNaam = text(line, "VoorNaam");
        line.insert(QStringLiteral("Naam"), voorNaam.isEmpty()
                                                ? text(line, "KlantNaam")
                                                : voorNaam + QLatin1Char(' ') + text(line, "KlantNaam"));
        line.insert(QStringLiteral("Adres"), text(line, "Straat") + QLatin1Char(' ') + text(line, "Hsnr"));
        const QString plaats = text(line, "KlantPlaats");
        line.insert(QStringLiteral("PlaatsRegel"),
                    pc.isEmpty() ? plaats : postcodeText(pc) + QLatin1Char(' ') + plaats);
    }
    // Walk order within a postcode: the lines came by invoice and line.
    std::stable_sort(lines.begin(), lines.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return text(a, "PostCode") < text(b, "PostCode");
    });
    return lines;
}

QVector<QVariantMap> postcodeTotalRows(const QVector<QVariantMap> &lines)
{
    struct Total {
        QString merkNaam;
        int aantal = 0;
        Money bedrag;
    };
    QMap<std::pair<QString, qint64>, Total> totals;
    for (const QVariantMap &line : lines) {
        const bool customer = !line.value(QStringLiteral("KlantNummer")).isNull();
        const QString postcode = customer ? text(line, "Pc").left(4).toUpper() : QString();
        Total &total = totals[{postcode, line.value(QStringLiteral("Merk")).toLongLong()}];
        total.merkNaam = text(line, "MerkNaam");
        const Money prys = Money::fromDouble(line.value(QStringLiteral("Prys")).toDouble());
        total.aantal += prys.cents() >= 0 ? 1 : -1;
        total.bedrag += prys;
    }
    QVector<QVariantMap> rows;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        rows << QVariantMap{{QStringLiteral("PostCode"), it.key().first},
                            {QStringLiteral("Merk"), it.key().second},
                            {QStringLiteral("MerkNaam"), it->merkNaam},
                            {QStringLiteral("Aantal"), it->aantal},
                            {QStringLiteral("Bedrag"), it->bedrag.toDouble()}};
    return rows;
}

PlaceNames::PlaceNames(Database &db) : m_db(db)
{
    // Each postcode's first place by name: the later rows of a postcode leave it as it is.
    m_db.forEachRow(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2").arg(q("Postcode"), q("Plaats"), q("PLAATS")),
        {}, [this](const SqlRow &row) {
            const int postcode = row.value(0).toInt();
            if (!m_places.contains(postcode))
                m_places.insert(postcode, row.value(1).toString());
        });
}

QString PlaceNames::of(const QString &postcode)
{
    bool number = false;
    const int digits = postcode.left(4).toInt(&number);
    return m_places.value(number ? digits : 0);
}

QByteArray postcodeExport(const QVector<QVariantMap> &lines)
{
    CsvWriter csv(QLatin1Char(';'), CsvWriter::Quoting::WhenNeeded);
    for (const QVariantMap &line : lines) {
        const bool customer = !line.value(QStringLiteral("KlantNummer")).isNull();
        QStringList fields{
            line.value(QStringLiteral("Datum")).toDate().toString(QStringLiteral("dd-MM-yyyy")),
            text(line, "MerkNaam"), text(line, "Type"),
            formatReportNumber(QStringLiteral("0.00"), line.value(QStringLiteral("Prys")).toDouble()),
            whole(line.value(QStringLiteral("Wielmaat")))};
        if (customer)
            fields << whole(line.value(QStringLiteral("KlantNummer"))) << text(line, "VoorNaam")
                   << text(line, "KlantNaam") << text(line, "Straat") << text(line, "Hsnr")
                   << text(line, "Pc") << text(line, "KlantPlaats");
        else
            fields << QString() << QString() << QString() << QString() << QString() << QString() << QString();
        csv.addRow(fields);
    }
    return csv.bytes();
}

ReportBand &addPostcodePageHeader(Report &report, const SalesReportSelection &s, double widthMm,
                                  double heightMm)
{
    ReportBand &header = addShopPageHeader(report, report.title, widthMm, heightMm);
    const double quarter = widthMm / 4;
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(s.fromText, s.toText), 0, 120}});
    addColumnLabels(header, ShopPageHeaderTop + 5,
                    {{"GroepQRLabel", QStringLiteral("Groep: ") + s.groepText, 0, quarter},
                     {"SubgroepQRLabel", QStringLiteral("Subgroep: ") + s.subGroepText, quarter, quarter},
                     {"MerkQRLabel", QStringLiteral("Merk: ") + s.merkText, 2 * quarter, quarter},
                     {"TypeQRLabel", QStringLiteral("Type: ") + s.type, 3 * quarter, quarter}});
    addColumnLabels(header, ShopPageHeaderTop + 10,
                    {{"OptiesQRLabel", QStringLiteral("Opties: ") + salesOptionsLine(s), 0, widthMm}});
    return header;
}
