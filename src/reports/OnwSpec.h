#pragma once

#include "reports/Specimens.h"

// "Overzicht specificaties": one line per selected specimen with its article and purchase price.
class TSpecificatiesQuickReport : public SpecimenReport
{
public:
    TSpecificatiesQuickReport(Database &db, const SpecimenSelection &selection);

    void SpecificatiesQuickReportBeforePrint();

private:
    void layOut();
};
