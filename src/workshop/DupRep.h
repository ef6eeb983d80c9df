#pragma once

#include "sales/InvoicePicker.h"

// "Duplicaat/wijzigen reparatienota": shows the repair note found in the repair form to reprint it
// or change its lines. Opened from the menu and from the customer's history, so it checks the
// user's right itself.
class TDuplicaatReparatieForm : public InvoicePicker
{
    Q_OBJECT
public:
    TDuplicaatReparatieForm();

    bool Doorgeboekt = false; // a booking row of the note shown is posted

    void DoorgaanBitButtonClick() override;
};

// Shows the duplicate picker on that repair note (the customer's history hands it over).
void openRepairNoteCopy(const QString &documentNumber);
