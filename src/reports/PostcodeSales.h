#pragma once

#include "reports/SalesLineFilter.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <functional>

class Database;

// The sold two-wheelers per postcode: the lines that the sales selection keeps (all eleven steps,
// the unticked "Particulier" leaving out private sales and repair notes), each with its header,
// booking row, brand and customer, in walk order (invoice number, line). A customer that is not
// found leaves the customer's fields empty. step runs once per line read.
QVector<QVariantMap> selectPostcodeLines(Database &db, const SalesReportSelection &selection,
                                         const std::function<void()> &step = {});

// The lines as the detail report lists them: grouped by the customer's postcode ("PostCode",
// empty without a customer), then by invoice and line, with the customer's name ("Naam"), address
// ("Adres") and place ("PlaatsRegel") as printed.
QVector<QVariantMap> postcodeDetailRows(QVector<QVariantMap> lines);

// One row per 4-digit postcode ("PostCode") and brand ("Merk", "MerkNaam"), in that order: the
// number of lines ("Aantal", -1 for a line at a negative price) and the sum of their prices
// ("Bedrag").
QVector<QVariantMap> postcodeTotalRows(const QVector<QVariantMap> &lines);

// "1234 AB" for "1234AB"; nothing for an empty postcode.
QString postcodeText(const QString &postcode);

// The place names of the 4-digit postcodes: the place of the PLAATS row whose postcode is that
// number (the first by name when several are), empty when there is none. Read once and kept.
class PlaceNames
{
public:
    explicit PlaceNames(Database &db);
    QString of(const QString &postcode);

private:
    Database &m_db;
    QHash<int, QString> m_places;
};

// The export file's bytes: per line the invoice date, brand, type, price ("0.00" with a decimal
// comma), wheel size, and the customer's number, first name, name, street, house number, postcode
// and place, apart by ";", CR LF, Windows-1252, no header line.
QByteArray postcodeExport(const QVector<QVariantMap> &lines);

class Report;
class ReportBand;

// The page header of both postcode reports, heightMm high: the shop's header, the period, the
// group, subgroup, brand and type texts and the options line.
ReportBand &addPostcodePageHeader(Report &report, const SalesReportSelection &selection, double widthMm,
                                  double heightMm);
