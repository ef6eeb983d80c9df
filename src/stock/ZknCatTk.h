#pragma once

#include "stock/PartLookup.h"

// "Zoeken catalogi op tekst": the catalogue by words anywhere in the description.
class TZoekenTekstCatalogiForm : public PartWordLookup
{
    Q_OBJECT
public:
    TZoekenTekstCatalogiForm(); // on the shared data module's connection
    explicit TZoekenTekstCatalogiForm(Database &database);
};
