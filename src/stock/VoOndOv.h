#pragma once

#include "stock/StockCountOverview.h"

class QCheckBox;

// "Overzicht voorraad onderdelen": prints the parts counts beside the stock and, when asked, sets
// every article's stock to its count (0 when not counted) and empties the counts.
class TVoorraadOnderdelenOverzichtForm : public StockCountOverview
{
    Q_OBJECT
public:
    TVoorraadOnderdelenOverzichtForm();

    QCheckBox *AanpassenCheckBox;

protected:
    std::unique_ptr<StockCountReport> makeReport() override;
    void afterReport() override;
};
