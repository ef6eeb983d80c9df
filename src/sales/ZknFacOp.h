#pragma once

#include "sales/InvoiceLookup.h"

// "Zoeken openstaande facturen": the invoices with the amount still open; only an invoice with
// something open (also a negative amount) can be chosen, and the look-up stays open after a refusal.
class TZoekenFactuurOpenForm : public InvoiceLookup
{
    Q_OBJECT
public:
    TZoekenFactuurOpenForm(); // on the shared data module's connection
    explicit TZoekenFactuurOpenForm(Database &database);
};
