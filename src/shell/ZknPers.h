#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken personeel": the staff by number, narrowed on the name as the user types.
class TZoekenPersoneelForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenPersoneelForm(); // on the shared data module's connection
    explicit TZoekenPersoneelForm(Database &database);

    Table *PersoneelTable;
    QLineEdit *PersoneelZoekveldEdit;
};
