#pragma once

#include "platform/report/ReportDataSource.h"
#include "reports/SalesLineFilter.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <functional>

class Database;
class Query;

// Rows of named columns in memory, the form the postcode reports read: cheaper to fill than a map
// per row, and the report reads it as its data source.
class PostcodeRows : public ReportDataSource
{
public:
    QStringList names;
    QVector<QVector<QVariant>> rows;

    // The column's index, ignoring case; -1 when there is none.
    int column(const QString &name) const;
    // A column filled per row by value.
    void addColumn(const QString &name, const std::function<QVariant(const QVector<QVariant> &)> &value);
    QVariant at(qsizetype row, int column) const { return column < 0 ? QVariant() : rows[row].value(column); }
    qsizetype size() const { return rows.size(); }

    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= rows.size(); }
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override { return names; }
    int recordCount() const override { return static_cast<int>(rows.size()); }

private:
    qsizetype m_row = 0;
};

// The sold two-wheelers per postcode: the lines that the sales selection keeps (all eleven steps,
// the unticked "Particulier" leaving out private sales and repair notes), each with its header,
// booking row, brand and customer, in walk order (invoice number, line). A customer that is not
// found leaves the customer's fields empty. step runs once per line read.
PostcodeRows selectPostcodeLines(Database &db, const SalesReportSelection &selection,
                                 const std::function<void()> &step = {});
// The same lines as a query, opened.
void selectPostcodeLines(Query &query, Database &db, const SalesReportSelection &selection);

// The lines as the detail report lists them: grouped by the customer's postcode ("PostCode",
// empty without a customer), then by invoice and line, with the customer's name ("Naam"), address
// ("Adres") and place ("PlaatsRegel") as printed.
PostcodeRows postcodeDetailRows(PostcodeRows lines);

// One row per 4-digit postcode ("PostCode") and brand ("Merk", "MerkNaam"), in that order: the
// number of lines ("Aantal", -1 for a line at a negative price) and the sum of their prices
// ("Bedrag").
PostcodeRows postcodeTotalRows(const PostcodeRows &lines);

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
QByteArray postcodeExport(const PostcodeRows &lines);

class Report;
class ReportBand;

// The page header of both postcode reports, heightMm high: the shop's header, the period, the
// group, subgroup, brand and type texts and the options line.
ReportBand &addPostcodePageHeader(Report &report, const SalesReportSelection &selection, double widthMm,
                                  double heightMm);

// A right-aligned total of a totals line: its name after the line's prefix, and its place.
struct TotalLabel {
    const char *name;
    double left, width;
};
// A rule across widthMm, the caption (also the labels' prefix: "Subtotaal", "Totalen") and the
// empty total labels, which the band's hook fills as it prints.
void addTotalsLine(ReportBand &band, const QString &caption, double widthMm, const QList<TotalLabel> &labels);
