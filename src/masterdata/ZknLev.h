#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken Leverancier": the suppliers in name order, narrowed on the beginning of the name as
// the user types (case does not matter; every character typed is taken as it stands).
class TZoekenLeverancierForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenLeverancierForm(); // on the shared data module's connection
    explicit TZoekenLeverancierForm(Database &database);

    Table *LeverancierTable;
};
