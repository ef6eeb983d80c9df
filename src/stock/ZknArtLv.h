#pragma once

#include "stock/PartLookup.h"

// "Zoeken artikelen per leverancier": the parts stock of one supplier, narrowed on the beginning of the
// description.
class TZoekenLeverancierArtikelenForm : public ArticleDescriptionLookup
{
    Q_OBJECT
public:
    TZoekenLeverancierArtikelenForm(); // on the shared data module's connection
    explicit TZoekenLeverancierArtikelenForm(Database &database);
};
