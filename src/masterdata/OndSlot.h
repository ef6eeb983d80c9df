#pragma once

#include "platform/ui/MaintenanceForm.h"

class Database;
class DigitsEdit;
class QLineEdit;
class Table;

// "Onderhoud sloten": the catalogue of bicycle locks, on the maintenance pattern with a key of
// brand and description (typed in capitals, found ignoring case) and no look-up.
class TOnderhoudSlotenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudSlotenForm(); // on the shared data module's connection
    explicit TOnderhoudSlotenForm(Database &database);

    Table *SlotenTable;
    QLineEdit *ZoekMerkEdit, *ZoekOmschrijvingEdit;
    QLineEdit *MerkDBEdit, *OmschrijvingDBEdit; // hidden, bound to the key
    QLineEdit *TypeDBEdit, *CodeDBEdit;
    DigitsEdit *VerzNrDBEdit;
};
