#pragma once

#include "insurance/InsurerRows.h"

// "Onderhoud risicogebied 2": the insurer's postcode ranges of risk region 2 (four-digit postcode numbers,
// both ends included).
class TOnderhoudRisico2Form : public InsurerRowsForm
{
    Q_OBJECT
public:
    explicit TOnderhoudRisico2Form(int insurer); // on the shared data module's connection
    TOnderhoudRisico2Form(Database &database, int insurer);
};
