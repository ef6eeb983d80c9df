#pragma once

#include "stock/PartLookup.h"

// "Zoeken catalogi per leverancier": the catalogue of one supplier, narrowed on the beginning of the
// description.
class TZoekenLeverancierCatalogiForm : public PartDescriptionLookup
{
    Q_OBJECT
public:
    TZoekenLeverancierCatalogiForm(); // on the shared data module's connection
    explicit TZoekenLeverancierCatalogiForm(Database &database);
};
