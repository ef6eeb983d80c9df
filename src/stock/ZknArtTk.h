#pragma once

#include "stock/PartLookup.h"

// "Zoeken artkel op tekst": the parts stock by words anywhere in the description.
class TZoekenTekstArtikelenForm : public PartWordLookup
{
    Q_OBJECT
public:
    TZoekenTekstArtikelenForm(); // on the shared data module's connection
    explicit TZoekenTekstArtikelenForm(Database &database);
};
