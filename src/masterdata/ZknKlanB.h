#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken klant op barcode": the customers by their own barcode.
class TZoekenKlantenBarcodeForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenBarcodeForm(); // on the shared data module's connection
    explicit TZoekenKlantenBarcodeForm(Database &database);
};
