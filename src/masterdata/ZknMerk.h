#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken Merk": the brands in name order, narrowed on the beginning of the name as the user
// types (case does not matter; every character typed is taken as it stands).
class TZoekenMerkenForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenMerkenForm(); // on the shared data module's connection
    explicit TZoekenMerkenForm(Database &database);

    Table *MerkTable;
};
