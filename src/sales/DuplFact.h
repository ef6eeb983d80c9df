#pragma once

#include "sales/InvoicePicker.h"

// "Duplicaat/wijzigen factuur": reprints or changes the invoice shown in the sales order form. Opened
// from the menu and from the customer's history, so it checks the user's right itself.
class TDuplicaatFactuurForm : public InvoicePicker
{
    Q_OBJECT
public:
    TDuplicaatFactuurForm();

    bool Doorgeboekt = false; // a booking row of the invoice shown is posted

    void DoorgaanBitButtonClick() override;
};

// Shows the duplicate picker on that invoice number (the customer's history hands it over).
void openInvoiceCopy(const QString &documentNumber);
