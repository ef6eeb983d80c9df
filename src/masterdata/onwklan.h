#pragma once

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QString>
#include <optional>

class Database;
class Table;

// Which customers the list prints, and in which order. Every bound is included; a missing one
// leaves that end open.
struct CustomerListSelection {
    enum class Order { Number, Name, Postcode };
    std::optional<qlonglong> numberFrom;
    std::optional<qlonglong> numberTo;
    QString postcodeFrom; // compared as text
    QString postcodeTo;   // a postcode that begins with it is within: "1234" takes in "1234 AB"
    Order order = Order::Number;
};

// "Klanten overzicht": the selected customers, one line each, A4 landscape, on the printer of
// DiversenPrinter. The report reads its own KLANT cursor, open while the report exists.
class TKlantenOverzichtQuickReport : public Report
{
public:
    TKlantenOverzichtQuickReport(Database &db, const CustomerListSelection &selection);
    ~TKlantenOverzichtQuickReport() override;

    Table *KlantTable;

private:
    void layOut();

    std::unique_ptr<Table> m_table;
    std::unique_ptr<TableDataSource> m_rows;
};
