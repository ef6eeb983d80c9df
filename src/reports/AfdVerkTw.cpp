/*
 * Lets the user pick which two-wheeler sales to list and turns that choice into the overview
 * report. The constructor adds this form's own fields to the shared sales form. createReport()
 * then checks the selection, looks for two-wheeler lines and hands the report the shared selection
 * extended with the order and the customer option.
 */
#include "reports/AfdVerkTw.h"

#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QComboBox>

TAfdrukkenverkoopoverzichttweewielerForm::TAfdrukkenverkoopoverzichttweewielerForm()
    : SalesReportForm("AfdrukkenverkoopoverzichttweewielerForm", QStringLiteral("Afdrukken verkoopoverzicht tweewielers"),
                      83, Kinds{})
{
    FormCreate();
}

void TAfdrukkenverkoopoverzichttweewielerForm::FormCreate()
{
    addGroupFields(1, true);
    addBrandAndTypeFields();
    // The Rai code is not kept with the lines: the list stays at "Alle" and disabled (its Tag is 0).
    RaiComboBox = addComboBox("RaiComboBox", QStringLiteral("Rai code"));
    RaiComboBox->setProperty("Tag", 0);
    RaiComboBox->addItem(Alle);
    VolgordeComboBox = addComboBox("VolgordeComboBox", QStringLiteral("Volgorde"));
    // The first item added to an empty combo box becomes current, so the order starts at
    // "Merk/Type". The visible text itself goes into the selection, so renaming an item changes
    // what the report receives.
    VolgordeComboBox->addItems({QStringLiteral("Merk/Type"), QStringLiteral("Verkoopdatum")});
    KlantGegevensCheckBox = addOption("KlantGegevensCheckBox", QStringLiteral("Klantgegevens afdrukken"), false);
    ComboBoxenUitschakelen(this, false);
}

TwoWheelerSalesOverviewSelection TAfdrukkenverkoopoverzichttweewielerForm::overviewSelection() const
{
    return {selection(), VolgordeComboBox->currentText(), KlantGegevensCheckBox->isChecked()};
}

std::unique_ptr<Report> TAfdrukkenverkoopoverzichttweewielerForm::createReport()
{
    // A null result means there is no report to print.
    if (!selectionIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Without any two-wheeler line the overview prints nothing at all.
    if (!anyTwoWheelerLines(db))
        return nullptr;
    return std::make_unique<TVerkoopOverzichtTweeWielersQuickReport>(db, overviewSelection());
}
