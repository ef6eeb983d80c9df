#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>

class Database;

// Which documents the delivery overview lists: those to be delivered in the period (both ends
// included); open orders, invoices and repair notes each only when asked for.
struct DeliveryOverviewSelection {
    QDate from;
    QDate to;
    bool orders = true;
    bool facturen = false;
    bool werkplaats = false;
};

// "Aflever overzicht": per document its delivery date, "O" (open order) or "F", the customer's
// name, address, place and telephone, and below it its two-wheeler, part and labour lines.
class TAfleverOverzichtQuickReport : public Report
{
public:
    TAfleverOverzichtQuickReport(Database &db, const DeliveryOverviewSelection &selection);

    Query FactuurQuery;
    Query Rgl2wielQuery;
    Query RglOnderQuery;
    Query RglWerkpQuery;

    // "1234AB" in "Amsterdam" is "1234 AB Amsterdam"; without a postcode, the place alone.
    static QString placeLine(const QString &pc, const QString &plaats);

private:
    void selectDocuments(const DeliveryOverviewSelection &selection);
    void layOut(const DeliveryOverviewSelection &selection);

    QueryDataSource m_documents;
    QueryDataSource m_bikes;
    QueryDataSource m_parts;
    QueryDataSource m_labour;
};
