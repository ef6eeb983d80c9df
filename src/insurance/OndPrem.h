#pragma once

#include "insurance/InsurerRows.h"

// "Onderhoud premies": the insurer's premium bands per premium table, by table and upper bound of the insured
// value: the premium in risk region 1, 2 and elsewhere.
class TOnderhoudPremieForm : public InsurerRowsForm
{
    Q_OBJECT
public:
    explicit TOnderhoudPremieForm(int insurer); // on the shared data module's connection
    TOnderhoudPremieForm(Database &database, int insurer);
};
