/*
 * Supplies the service card report for the shared card print dialog. createReport() reads the
 * customer, the delivery date and the chosen layout name when it is called, so a later choice
 * takes a new report.
 */
#include "sales/AfdServ.h"

#include "sales/VerkPart.h"
#include "sales/onwserv.h"
#include "shell/ZomDatM.h"

#include <QComboBox>

TAfdrukkenServiceForm::TAfdrukkenServiceForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel)
    : CardPrintDialog("AfdrukkenServiceForm", QStringLiteral("Afdrukken servicekaart"), sale, TempTabel)
{
}

std::unique_ptr<TServiceQuickReport> TAfdrukkenServiceForm::createReport()
{
    auto report = std::make_unique<TServiceQuickReport>(*RovenaDataModule->RovenaDataBase, m_tempTabel,
                                                        CardSale{m_sale.customerNumber(), m_sale.AfleverDatum});
    report->ServiceLayoutNaam = ServiceComboBox->currentText();
    return report;
}
