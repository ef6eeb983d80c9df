/*
 * Extends the repair list form, set up for RepairList::History, with an option for part lines and
 * supplies the report to print. listSelection takes the base's selection and adds the check box;
 * makeReport builds the report from the selection it is handed.
 */
#include "reports/AfdHiRep.h"

#include "platform/ui/FormWidgets.h"
#include "reports/OnwHiRep.h"
#include "reports/SalesReportForm.h"

#include <QCheckBox>
#include <QVBoxLayout>

TAfdrukkenHistorischeReparatiesForm::TAfdrukkenHistorischeReparatiesForm()
    : RepairListForm("AfdrukkenHistorischeReparatiesForm", QStringLiteral("Historisch overzicht reparatie "),
                     6, RepairList::History, {QStringLiteral("Datum"), QStringLiteral("Monteur/Datum")})
{
    // A new QCheckBox is unchecked, so part lines are left out until the user asks for them.
    OnderdelenCheckBox =
        FormWidgets::named(new QCheckBox(QStringLiteral("Onderdelen afdrukken")), "OnderdelenCheckBox");
    SelectionLayout->addWidget(OnderdelenCheckBox);
    ComboBoxenUitschakelen(this, false);
}

RepairListSelection TAfdrukkenHistorischeReparatiesForm::listSelection() const
{
    RepairListSelection s = RepairListForm::listSelection();
    s.onderdelen = OnderdelenCheckBox->isChecked();
    return s;
}

std::unique_ptr<Report> TAfdrukkenHistorischeReparatiesForm::makeReport(Database &db,
                                                                        const RepairListSelection &selection)
{
    return std::make_unique<THistorischOverzichtReparatiesQuickReport>(db, selection);
}
