/*
 * Asks for a period and whether only open invoices count, and makes the payment overview from the
 * answers. createReport() checks the period before it reads the selection, and gives null when the
 * period is not valid.
 */
#include "sales/BetOver.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

TBetalingsOverzichtForm::TBetalingsOverzichtForm()
    : PeriodReportDialog("BetalingsOverzichtForm", QStringLiteral("Betalingsoverzicht"), 85)
{
    // With this start date the proposed period also takes in old invoices, unless the user narrows
    // it.
    PeriodeVanafMaskEdit->setText(QStringLiteral("01-01-1980"));
    useUitvoerComboBox();
    KeuzeCheckBox =
        FormWidgets::named(new QCheckBox(QStringLiteral("alleen openstaande facturen")), "KeuzeCheckBox");
    KeuzeCheckBox->setChecked(true);
    // Made without a parent; adding it to SelectionLayout below places it in the dialog.
    auto *options = new QGroupBox(QStringLiteral("Opties"));
    (new QVBoxLayout(options))->addWidget(KeuzeCheckBox);
    SelectionLayout->addWidget(options);
}

PaymentOverviewSelection TBetalingsOverzichtForm::selection() const
{
    return {PeriodeVanafMaskEdit->date(), PeriodeTotEnMetMaskEdit->date(), KeuzeCheckBox->isChecked()};
}

std::unique_ptr<Report> TBetalingsOverzichtForm::createReport()
{
    if (!periodIsValid())
        return nullptr;
    return std::make_unique<TBetalingsOverzichtQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
