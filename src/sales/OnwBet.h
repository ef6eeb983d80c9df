#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>

class Database;

// Which invoices the payment overview lists: those dated in the period (both ends included), all
// of them or only those not paid in full.
struct PaymentOverviewSelection {
    QDate from;
    QDate to;
    bool alleenOpenstaand = true;
};

// "Betalingsoverzicht": per invoice in number order its customer, its amount before and after the
// discounts, what was paid and how, and what is still open, with the five totals. Paid in full
// means the amount paid equals the amount in cents; a missing payment row is nothing paid.
class TBetalingsOverzichtQuickReport : public Report
{
public:
    TBetalingsOverzichtQuickReport(Database &db, const PaymentOverviewSelection &selection);

    Query FactuurQuery;

    // One invoice's amounts, and the totals of those printed.
    struct Amounts {
        Money factBedrag;
        Money korting;
        Money teBetalen;
        Money betaald;
        Money openstaand;
        void add(const Amounts &other);
    };
    Amounts totaal;

private:
    void selectInvoices(const PaymentOverviewSelection &selection);
    void layOut(const PaymentOverviewSelection &selection);

    QueryDataSource m_invoices;
};
