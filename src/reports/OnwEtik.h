#pragma once

#include "reports/Specimens.h"

// The specimens on sheet labels of 93.9 x 38.1 mm, two across an A4 page: article, brand, type,
// version, frame number (the licence plate instead when the bike has one) and sales price.
class TEtikettenQuickReport : public SpecimenReport
{
public:
    TEtikettenQuickReport(Database &db, const SpecimenSelection &selection);

    void EtikettenQuickReportBeforePrint();
    bool DetailQRBandBeforePrint(ReportBand &band, const ReportContext &context);

private:
    void layOut();
};
