#pragma once

#include "workshop/RepairOrderList.h"

// "Onderhanden werk": the open repair orders by planned ready date and time, opening on the first
// that is due today or later (the overdue ones above it), on the last when all are overdue.
class TOnderhandenWerkForm : public RepairOrderList
{
    Q_OBJECT
public:
    TOnderhandenWerkForm(Database &database, RepairOrderTarget &target);
};
