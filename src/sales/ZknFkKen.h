#pragma once

#include "sales/InvoiceLookup.h"

// "Zoeken reparatienota via kenteken": the repair notes, licence plate first; a note without one cannot be
// chosen.
class TZoekenFactuurKentekenForm : public InvoiceLookup
{
    Q_OBJECT
public:
    TZoekenFactuurKentekenForm(); // on the shared data module's connection
    explicit TZoekenFactuurKentekenForm(Database &database);
};
