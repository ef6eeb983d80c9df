#pragma once

#include "stock/PartLookup.h"

// "Zoeken catalogi op omschrijving": the catalogue narrowed on the beginning of the description.
class TZoekenOmschrijvingCatalogiForm : public PartDescriptionLookup
{
    Q_OBJECT
public:
    TZoekenOmschrijvingCatalogiForm(); // on the shared data module's connection
    explicit TZoekenOmschrijvingCatalogiForm(Database &database);
};
