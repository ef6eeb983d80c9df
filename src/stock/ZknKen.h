#pragma once

#include "stock/TwoWheelerLookup.h"

// "Zoeken tweewieler op kenteken": the bikes in stock in licence-plate order, narrowed on the
// beginning of the plate; the row chosen is the bike.
class TZoekenKentekenForm : public TwoWheelerLookup
{
    Q_OBJECT
public:
    TZoekenKentekenForm();
};
