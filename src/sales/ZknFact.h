#pragma once

#include "sales/InvoiceLookup.h"

// "Zoeken op factuurnummer": the invoices, or the repair notes alone while a repair-note picker is
// open (InvoerModus "DuplicaatRep" or "CreditRep"); with filterKlant other than 0 only that
// customer's.
class TZoekenFactuurForm : public InvoiceLookup
{
    Q_OBJECT
public:
    explicit TZoekenFactuurForm(int filterKlant = 0); // on the shared data module's connection
    TZoekenFactuurForm(Database &database, int filterKlant);
};
