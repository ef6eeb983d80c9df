/*
 * Builds the selection dialog of the delivery overview and turns its fields into a report. The
 * constructor adds three check boxes below the fields of the base dialog. selection() reads the
 * period and the boxes at the moment of the call, and createReport() passes the result to a new
 * report.
 */
#include "sales/AfdAfl.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QFormLayout>

TAfdrukkenAfleverOverzichtForm::TAfdrukkenAfleverOverzichtForm()
    : PeriodReportDialog("AfdrukkenAfleverOverzichtForm", QStringLiteral("Aflever overzicht"), 81)
{
    using FormWidgets::named;
    OrdersCheckBox = named(new QCheckBox(QStringLiteral("Orders")), "OrdersCheckBox");
    OrdersCheckBox->setChecked(true);
    facturenCheckBox = named(new QCheckBox(QStringLiteral("Facturen")), "facturenCheckBox");
    WerkplaatsFacturenCheckBox =
        named(new QCheckBox(QStringLiteral("Werkplaats laten zien")), "WerkplaatsFacturenCheckBox");
    for (QCheckBox *box : {OrdersCheckBox, facturenCheckBox, WerkplaatsFacturenCheckBox})
        Fields->addRow(QString(), box);
}

DeliveryOverviewSelection TAfdrukkenAfleverOverzichtForm::selection() const
{
    // Filled by position: the three booleans must keep the member order of the struct, as swapping
    // them would still compile.
    return {PeriodeVanafMaskEdit->date(), PeriodeTotEnMetMaskEdit->date(), OrdersCheckBox->isChecked(),
            facturenCheckBox->isChecked(), WerkplaatsFacturenCheckBox->isChecked()};
}

std::unique_ptr<Report> TAfdrukkenAfleverOverzichtForm::createReport()
{
    // A period that fails the check gives null, so no report is built from those dates.
    if (!periodIsValid())
        return nullptr;
    return std::make_unique<TAfleverOverzichtQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
