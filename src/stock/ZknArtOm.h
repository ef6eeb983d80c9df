#pragma once

#include "stock/PartLookup.h"

// "Zoeken artikelen op omschrijving": the parts stock narrowed on the beginning of the description.
class TZoekenOmschrijvingArtikelenForm : public ArticleDescriptionLookup
{
    Q_OBJECT
public:
    TZoekenOmschrijvingArtikelenForm(); // on the shared data module's connection
    explicit TZoekenOmschrijvingArtikelenForm(Database &database);
};
