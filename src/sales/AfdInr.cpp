/*
 * Asks for a period and a sort order and makes the trade-in overview from them and the VAT rate in
 * the settings. createReport() checks the period first and the rate second, and gives null at the
 * first that fails.
 */
#include "sales/AfdInr.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFormLayout>

TAfdrukkenInruilOverzichtForm::TAfdrukkenInruilOverzichtForm()
    : PeriodReportDialog("AfdrukkenInruilOverzichtForm", QStringLiteral("Inruiloverzicht"), 84)
{
    VolgordeComboBox = FormWidgets::named(new QComboBox, "VolgordeComboBox");
    VolgordeComboBox->addItems(
        {QStringLiteral("Framenummer"), QStringLiteral("Verkoopdatum"), QStringLiteral("Kenteken")});
    Fields->addRow(QStringLiteral("Volgorde"), VolgordeComboBox);
}

TradeInOverviewSelection TAfdrukkenInruilOverzichtForm::selection() const
{
    // The order travels as the visible text of the box, so rewording an item in the constructor
    // changes what the report receives.
    return {PeriodeVanafMaskEdit->date(), PeriodeTotEnMetMaskEdit->date(), VolgordeComboBox->currentText()};
}

std::unique_ptr<Report> TAfdrukkenInruilOverzichtForm::createReport()
{
    if (!periodIsValid())
        return nullptr;
    // The margin's VAT needs the high rate: a rate that is no number stops the list before it runs.
    const QString rate = RovenaSettings().read(RovenaIni::Btw1);
    const std::optional<double> btw = DutchFormat::parseAmount(rate);
    // Tests whether there is a value, not the value itself: a rate that parses to 0 goes through
    // to the report.
    if (!btw) {
        Prompts::error(QStringLiteral("Het hoge BTW-tarief (BTW1) in de instellingen is geen getal: \"%1\".").arg(rate));
        return nullptr;
    }
    return std::make_unique<TInruilOverzichtQuickReport>(*RovenaDataModule->RovenaDataBase, selection(), *btw);
}
