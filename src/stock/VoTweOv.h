#pragma once

#include "stock/StockCountOverview.h"

// "Overzicht voorraad tweewielers": prints the two-wheeler counts beside the stock; it changes
// nothing.
class TVoorraadTweewielersOverzichtForm : public StockCountOverview
{
    Q_OBJECT
public:
    TVoorraadTweewielersOverzichtForm();

protected:
    std::unique_ptr<StockCountReport> makeReport() override;
};
