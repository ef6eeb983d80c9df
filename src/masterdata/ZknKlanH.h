#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken op kenteken": the sold bikes by licence plate. A bike on an open order is refused; the invoice of
// the line chosen is handed back in GekozenFactuur.
class TZoekenKlantenKentekenForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenKentekenForm(); // on the shared data module's connection
    explicit TZoekenKlantenKentekenForm(Database &database);
};
