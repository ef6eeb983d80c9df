#pragma once

#include "sales/InvoiceLookup.h"

// "Zoeken reparatienota via framenummer": the repair notes, frame number first; a note without one cannot be
// chosen.
class TZoekenFactuurFramenummerForm : public InvoiceLookup
{
    Q_OBJECT
public:
    TZoekenFactuurFramenummerForm(); // on the shared data module's connection
    explicit TZoekenFactuurFramenummerForm(Database &database);
};
