#pragma once

#include "insurance/InsurerRows.h"

// "Onderhoud risicogebied 1": the insurer's postcode ranges of risk region 1 (four-digit postcode numbers,
// both ends included).
class TOnderhoudRisico1Form : public InsurerRowsForm
{
    Q_OBJECT
public:
    explicit TOnderhoudRisico1Form(int insurer); // on the shared data module's connection
    TOnderhoudRisico1Form(Database &database, int insurer);
};
