#pragma once

#include "stock/TwoWheelerLookup.h"

// "Zoeken tweewieler op barcode": the articles in barcode order, narrowed on the beginning of the
// barcode; from the sale line a chosen article always goes on to its bikes.
class TZoekenBarcodeForm : public TwoWheelerLookup
{
    Q_OBJECT
public:
    TZoekenBarcodeForm();
};
