#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken groep": the groups by number, narrowed on the beginning of the name as the user
// types (case does not matter; every character typed is taken as it stands).
class TZoekenGroepenForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenGroepenForm(); // on the shared data module's connection
    explicit TZoekenGroepenForm(Database &database);

    Table *GroepTable;
};
