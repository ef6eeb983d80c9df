#pragma once

#include "stock/TwoWheelerLookup.h"

// "Zoeken tweewieler op type": the articles in type order, narrowed on the beginning of the type;
// from the sale line an article in stock goes on to its bikes.
class TZoekenTypeForm : public TwoWheelerLookup
{
    Q_OBJECT
public:
    TZoekenTypeForm();
};
