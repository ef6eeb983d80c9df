#pragma once

#include "sales/InvoiceReport.h"
#include "workshop/RepairTicket.h"

// The repair document on the shop's A4 stationery: the shop block and the customer's address where
// the layout record puts them, the title and number of the document kind, the part lines (labelled
// with their booking row's group) and the labour lines with their VAT mark, carried totals between
// pages, the total to pay or to receive and the VAT per code. No logo.
//
// A "Nota" that has no invoice number yet (the preview before finishing) says so: it prints its
// order number under "Klantnr./Ordernr.".
class TWerkplaatsFaktuurA4QuickReport : public InvoiceReport
{
public:
    // data.documentNumber: the number the rows are under; data.afleverDatum is the repair date.
    TWerkplaatsFaktuurA4QuickReport(Database &db, InvoiceData data, RepairTicket::Kind kind);

    QString titleText() const override;
    QString numberLabel() const override;
    QString numberText() const override;

    // How many A4 copies the kind prints: Factuur_Aantal for a "Nota" (below 1 or no whole number:
    // one), else one.
    static int copies(RepairTicket::Kind kind);

protected:
    bool telephoneShown() const override;

private:
    void buildTotals();
    void startPrint();
    bool isNota() const;

    RepairTicket::Kind m_kind;
};
