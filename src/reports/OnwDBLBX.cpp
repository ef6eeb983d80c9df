/*
 * Gives the shared posting overview its LBX name and title; the lines, date and trial flag pass
 * through unchanged.
 */
#include "reports/OnwDBLBX.h"

TDoorboekingLBXOverzichtQuickReport::TDoorboekingLBXOverzichtQuickReport(const QVector<InvoicePosting::Line> &lines,
                                                                         const QDate &upTo, bool trial)
    : PostingOverviewReport("DoorboekingLBXOverzichtQuickReport", QStringLiteral("Doorboeking naar LBX"), lines, upTo,
                            trial)
{
}
