#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken klant op telefoonnummer": the customers by telephone number.
class TZoekenKlantenTelefoonForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenTelefoonForm(); // on the shared data module's connection
    explicit TZoekenKlantenTelefoonForm(Database &database);
};
