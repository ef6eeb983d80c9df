#pragma once

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class Database;
class Table;

// What a card prints besides the scratch row: the sale's customer and its delivery date.
struct CardSale {
    int customer = 0;
    QDate delivery;
};

// "SERVICEKAART": one A4 page per row of the sale's scratch table, with the shop (unless the
// layout says no), the customer, the two-wheeler and five service boxes: the delivery service and
// four turns, each with its price and the date it is due (a moped's turns: at a mileage). The
// layout is looked up by ServiceLayoutNaam as each card prints, so a layout changed or deleted
// after the dialog opened prints as it is stored then.
class TServiceQuickReport : public Report
{
public:
    TServiceQuickReport(Database &db, Table &TempTabel, const CardSale &sale);

    QString ServiceLayoutNaam;
    ReportBand &DetailBand;

protected:
    // Before each card: the service part from the layout and the row.
    virtual void fillCard(const QVariantMap &row);
    // The service part's frame-number caption and value (prefix "" or the warranty part's "G").
    void showFrameNumber(const QString &prefix, const QVariantMap &row);
    // The customer and two-wheeler of a part.
    void addSaleFields(const QString &prefix, double top);
    void showSaleFields(const QString &prefix, const QVariantMap &row);
    void show(const QString &element, const QString &text);

    Database &m_db;
    CardSale m_sale;

private:
    void addServicePart();
    void prepareOutput();
    void showBicycleCard(const QVariantList &months);
    void showMopedCard(const QVariantList &months);

    QVariantMap m_customer;
    QVariantMap m_company;
    TableDataSource m_rows;
};
