#pragma once

#include "insurance/InsurerRows.h"

// "Onderhoud dekkingen": the insurer's coverages: each names the premium table it is priced from and the
// codes the policy documents and the policy file carry.
class TOnderhoudDekkingForm : public InsurerRowsForm
{
    Q_OBJECT
public:
    explicit TOnderhoudDekkingForm(int insurer); // on the shared data module's connection
    TOnderhoudDekkingForm(Database &database, int insurer);
};
