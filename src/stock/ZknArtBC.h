#pragma once

#include "stock/PartLookup.h"

// "Zoeken artikelen op barcode": the parts stock by the beginning of the barcode.
class TZoekenBarcodeArtikelenForm : public PartBarcodeLookup
{
    Q_OBJECT
public:
    TZoekenBarcodeArtikelenForm(); // on the shared data module's connection
    explicit TZoekenBarcodeArtikelenForm(Database &database);
};
