#pragma once

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QVariantMap>

class Database;
class Table;

// "Inkoopverklaring ten behoeve van de BTW": the customer (seller) declares to have sold the
// traded-in two-wheeler of the scratch row to the shop (buyer) without input VAT deducted on it.
// One A4 page per scratch row; the customer is found by number, bound, and an unknown one leaves
// the seller block empty.
class TInkoopVerklaringQuickReport : public Report
{
public:
    TInkoopVerklaringQuickReport(Database &db, Table &TempTabel, int customer, const QDate &delivery);

    ReportBand &DetailBand;

private:
    void layOut();
    void fill(const QVariantMap &row);
    void show(const QString &element, const QString &text);

    QVariantMap m_customer;
    QVariantMap m_company;
    QDate m_delivery;
    TableDataSource m_rows;
};
