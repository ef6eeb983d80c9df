#pragma once

#include "stock/TwoWheelerLookup.h"

// "Zoeken tweewieler op framenummer": the bikes in stock in frame-number order, narrowed on the
// beginning of the frame number; the row chosen is the bike.
class TZoekenFrameNrForm : public TwoWheelerLookup
{
    Q_OBJECT
public:
    TZoekenFrameNrForm();
};
