/*
 * Gives the shared posting overview its ADM name and title; the lines, date and trial flag pass
 * through unchanged.
 */
#include "reports/OnwDBADM.h"

TDoorboekingADMOverzichtQuickReport::TDoorboekingADMOverzichtQuickReport(const QVector<InvoicePosting::Line> &lines,
                                                                         const QDate &upTo, bool trial)
    : PostingOverviewReport("DoorboekingADMOverzichtQuickReport", QStringLiteral("Doorboeking naar ADM"), lines, upTo,
                            trial)
{
}
