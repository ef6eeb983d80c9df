/*
 * Supplies the two-wheeler count and its report to the shared overview; with no afterReport of its
 * own, it adds no step after printing.
 */
#include "stock/VoTweOv.h"

#include "shell/ZomDatM.h"
#include "stock/OnwVrTwO.h"

TVoorraadTweewielersOverzichtForm::TVoorraadTweewielersOverzichtForm()
    : StockCountOverview(StockCount::twoWheelers(), "VoorraadTweewielersOverzichtForm",
                         QStringLiteral("Overzicht voorraad tweewielers"), 41)
{
}

std::unique_ptr<StockCountReport> TVoorraadTweewielersOverzichtForm::makeReport()
{
    return std::make_unique<TVoorraadTweewielersOpnameQuickReport>(*RovenaDataModule->RovenaDataBase);
}
