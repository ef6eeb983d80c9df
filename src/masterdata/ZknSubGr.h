#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken subgroep": the subgroups by number, narrowed on the beginning of the name as the
// user types (case does not matter; every character typed is taken as it stands).
class TZoekenSubGroepenForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenSubGroepenForm(); // on the shared data module's connection
    explicit TZoekenSubGroepenForm(Database &database);

    Table *SubGroepTable;
};
