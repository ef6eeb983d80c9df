#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

class Database;

// What the cash journal lists: the receipts dated from..to (both included), in the order "Datum"
// (date, then number) or "Bonnummer"; with the filter "Kontant" or "Pin" only the receipts whose
// first payment kind is exactly that.
struct CashJournalSelection {
    QDate from, to;
    QString fromText, toText; // as the form shows them
    QString volgorde = QStringLiteral("Datum");
    QString afrekenWijze = QStringLiteral("Alle");
};

// "Kassa journaal": every receipt of the period of every status with its lines, then the settled
// takings ("Afgerekend" only): their total and a grid by VAT class (code 0 and any unknown code,
// 2 low, 1 high) and payment class (the first payment kind "Kontant", "Pin", anything else). A
// receipt paid with several kinds counts wholly under its first.
class TKassaJournaalQuickReport : public Report
{
public:
    TKassaJournaalQuickReport(Database &db, const CashJournalSelection &selection);

    // One bound, ordered query: each receipt with its cashier's name and its lines.
    Query RowsQuery;
    bool isEmpty() const { return RowsQuery.isEmpty(); }

    enum VatClass { Nul, Laag, Hoog };
    enum PaymentClass { Kontant, Pin, Anders };
    Money afgerekend;
    Money grid[3][3]; // [payment class][VAT class]

private:
    void selectRows(const CashJournalSelection &selection);
    void layOut(const CashJournalSelection &selection);

    QueryDataSource m_rows;
};
