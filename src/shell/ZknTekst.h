#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken Tekst": the invoice texts by number, narrowed on the beginning of the text as the user
// types (case does not matter; every character typed is taken as it stands).
class TZoekenTekstenForm : public NumberLookupDialog
{
    Q_OBJECT
public:
    TZoekenTekstenForm(); // on the shared data module's connection
    explicit TZoekenTekstenForm(Database &database);

    Table *TekstenTable;
    QLineEdit *TekstenZoekveldEdit;
};
