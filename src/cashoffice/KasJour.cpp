/*
 * Collects the choices for the cash journal and hands them to the report as one
 * CashJournalSelection. createReport() checks the period first, builds the report from
 * selection(), and returns null when the period is wrong or the report is empty.
 */
#include "cashoffice/KasJour.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFormLayout>

TAfdrukkenKassaJournaalForm *AfdrukkenKassaJournaalForm = nullptr;

TAfdrukkenKassaJournaalForm::TAfdrukkenKassaJournaalForm()
    : CashPeriodDialog("AfdrukkenKassaJournaalForm", QStringLiteral("Kassa journaal"), 0)
{
    VolgordeComboBox = FormWidgets::named(new QComboBox, "VolgordeComboBox");
    VolgordeComboBox->addItems({QStringLiteral("Datum"), QStringLiteral("Bonnummer")});
    Fields->addRow(QStringLiteral("Volgorde"), VolgordeComboBox);
    AfrekenWijzeComboBox = FormWidgets::named(new QComboBox, "AfrekenWijzeComboBox");
    AfrekenWijzeComboBox->addItems(
        {QStringLiteral("Alle"), QStringLiteral("Kontant"), QStringLiteral("Pin")});
    Fields->addRow(QStringLiteral("Afrekenwijze"), AfrekenWijzeComboBox);
}

CashJournalSelection TAfdrukkenKassaJournaalForm::selection() const
{
    // The values are matched by position: first the two dates, then the same two as typed text,
    // then order and payment filter. Swapping two of the same type would still compile.
    return {vanaf(),
            totEnMet(),
            PeriodeVanafMaskEdit->text(),
            PeriodeTotEnMetMaskEdit->text(),
            VolgordeComboBox->currentText(),
            AfrekenWijzeComboBox->currentText()};
}

std::unique_ptr<Report> TAfdrukkenKassaJournaalForm::createReport()
{
    if (!periodChecked())
        return nullptr;
    auto report = std::make_unique<TKassaJournaalQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
    // A period without receipts prints nothing at all.
    if (report->isEmpty())
        return nullptr;
    return report;
}
