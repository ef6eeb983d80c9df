#pragma once

#include "stock/PartLookup.h"

// "Zoeken catalogi op barcode": the catalogue by the beginning of the barcode.
class TZoekenBarcodeCatalogiForm : public PartBarcodeLookup
{
    Q_OBJECT
public:
    TZoekenBarcodeCatalogiForm(); // on the shared data module's connection
    explicit TZoekenBarcodeCatalogiForm(Database &database);
};
