#pragma once

#include "RepairFixture.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "workshop/RepairFinishing.h"

#include <utility>
#include <vector>

// Repair documents written as the repair form and its line dialogs write them: Gazelle Orange C7
// repaired by Piet (7), the lines with their booking rows, finished as notes where asked.
template <class Engine> class RepairNoteFixture : public RepairFixture<Engine>
{
protected:
    struct NoteLine {
        SalesDocuments::LineKind kind = SalesDocuments::LineKind::Labour;
        double price = 0;
        int vat = 1;
        int group = 0; // the booking row's Groep
    };

    // An open repair order of customer 1001 under a new order number, which it returns.
    int repairOrder(const std::vector<NoteLine> &lines)
    {
        Database &db = this->db();
        Transaction tx(db);
        const int number = SalesNumbers::takeOrderNumber(db);
        SalesDocuments::HeaderContext context;
        context.customer = 1001;
        context.hourlyRate = Money::fromDouble(42.5);
        SalesDocuments::RepairHeader bike;
        bike.mechanic = 7;
        bike.merk = QStringLiteral("Gazelle");
        bike.type = QStringLiteral("Orange C7");
        bike.frameNr = QStringLiteral("GZ2019A1187");
        bike.kenteken = QStringLiteral("D-123-BB");
        bike.datumGereed = QDate(2026, 12, 18);
        context.repair = bike;
        int sequence = 0;
        for (const NoteLine &l : lines) {
            SalesDocuments::Line line = repairLine(l.kind, l.kind == SalesDocuments::LineKind::Part ? 2 : 3, l.price);
            line.sequence = ++sequence;
            line.booking.customer = 1001;
            line.booking.vat = l.vat;
            line.booking.group = l.group;
            line.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("Regel %1").arg(sequence)},
                           {QStringLiteral("Prys"), l.price},
                           {QStringLiteral("Btw"), l.vat}};
            SalesDocuments::insertLine(db, number, line);
        }
        SalesDocuments::rewriteHeader(db, number, context);
        tx.commit();
        return number;
    }
    // A finished repair note (repair number "R1"); returns its invoice number.
    int repairNote(const std::vector<NoteLine> &lines)
    {
        RepairFinishing::Finish finish;
        finish.orderNumber = repairOrder(lines);
        finish.invoiceNow = true;
        finish.datum = QDate(2026, 12, 16);
        finish.afleverdatum = QDate(2026, 12, 18);
        finish.reparatieNr = QStringLiteral("R1");
        return RepairFinishing::commit(this->db(), finish);
    }
    int rows(const QString &table, const QString &where, const QVariantList &params = {})
    {
        return this->value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), params).toInt();
    }
};

// Every text an element prints, with the page it prints on (from 1).
inline std::vector<std::pair<int, QString>> printedOn(const ReportDocument &document, const QString &element)
{
    std::vector<std::pair<int, QString>> found;
    for (size_t p = 0; p < document.pages.size(); ++p)
        for (const ReportItem &item : document.pages[p].items)
            if (item.name == element)
                found.emplace_back(int(p) + 1, item.text);
    return found;
}
