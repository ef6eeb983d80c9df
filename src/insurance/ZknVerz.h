#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken verzekeraar": the insurers by number, narrowed on the beginning of the name as the user
// types (case does not matter; every character typed is taken as it stands).
class TZoekenVerzekeraarForm : public LookupDialog
{
    Q_OBJECT
public:
    TZoekenVerzekeraarForm(); // on the shared data module's connection
    explicit TZoekenVerzekeraarForm(Database &database);

    Table *VerzekerTable;
    int GekozenVerzekeraar = 0;

protected:
    void takeKey(const QVariant &key) override { GekozenVerzekeraar = key.toInt(); }
    void clearKey() override { GekozenVerzekeraar = 0; }
};
