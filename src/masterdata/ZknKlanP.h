#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken klant op postcode": the customers by postcode.
class TZoekenKlantenPostcodeForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenPostcodeForm(); // on the shared data module's connection
    explicit TZoekenKlantenPostcodeForm(Database &database);
};
