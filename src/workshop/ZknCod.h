#pragma once

#include "platform/ui/LookupDialog.h"

class Database;
class Table;

// "Zoeken codering": the work codes by code, narrowed on the beginning of the description as the
// user types (case does not matter; every character typed is taken as it stands).
class TZoekenCoderingForm : public LookupDialog
{
    Q_OBJECT
public:
    TZoekenCoderingForm(); // on the shared data module's connection
    explicit TZoekenCoderingForm(Database &database);

    Table *CoderingTable;
    int GekozenCode = 0;

protected:
    void takeKey(const QVariant &key) override { GekozenCode = key.toInt(); }
    void clearKey() override { GekozenCode = 0; }
};
