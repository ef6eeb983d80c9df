/*
 * Adds a choice of warranty layout to the shared card print dialog and makes the combined service
 * and warranty report, handed back as its base type. Both layout names are read from their boxes
 * when createReport() is called.
 */
#include "sales/AfdServG.h"

#include "platform/ui/FormWidgets.h"
#include "sales/VerkPart.h"
#include "sales/onwservg.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFormLayout>

TAfdrukkenServiceGarantieForm::TAfdrukkenServiceGarantieForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel)
    : CardPrintDialog("AfdrukkenServiceGarantieForm", QStringLiteral("Afdrukken service-/garantiekaart"), sale,
                      TempTabel)
{
    GarantieComboBox = FormWidgets::named(new QComboBox, "GarantieComboBox");
    fillLayouts(GarantieComboBox, true);
    // Rows count from 0, so this becomes the fifth. The place depends on the rows the base dialog
    // added before.
    Fields->insertRow(4, QStringLiteral("Garantiekaart"), GarantieComboBox);
}

std::unique_ptr<TServiceQuickReport> TAfdrukkenServiceGarantieForm::createReport()
{
    auto report = std::make_unique<TServiceGarantieQuickReport>(
        *RovenaDataModule->RovenaDataBase, m_tempTabel, CardSale{m_sale.customerNumber(), m_sale.AfleverDatum});
    report->ServiceLayoutNaam = ServiceComboBox->currentText();
    report->GarantieLayoutNaam = GarantieComboBox->currentText();
    return report;
}
