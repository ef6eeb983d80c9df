/*
 * Fits the shared parts list dialog to one report: the base supplies the choices through
 * selection(), and createReport() hands them to a new report.
 */
#include "stock/AfdBesOn.h"

#include "shell/ZomDatM.h"
#include "stock/OnwBesOn.h"

TAfdrukkenBesteladviesOnderdelenForm::TAfdrukkenBesteladviesOnderdelenForm()
    : PartsListDialog("AfdrukkenBesteladviesOnderdelenForm", QStringLiteral("Besteladvies onderdelen"), 115)
{
}

std::unique_ptr<Report> TAfdrukkenBesteladviesOnderdelenForm::createReport()
{
    return std::make_unique<TBestelAdviesOnderdelenQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
