#pragma once

#include "workshop/RepairOrderList.h"

// "Zoeken op reparatienummer": the open repair orders by repair number, opening on the first.
class TZoekenOpRepNrForm : public RepairOrderList
{
    Q_OBJECT
public:
    TZoekenOpRepNrForm(Database &database, RepairOrderTarget &target);
};
