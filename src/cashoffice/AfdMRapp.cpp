/*
 * Builds the monthly cash report form from a month list and a year, both preset to today, which
 * chosenPeriod() combines into one period.
 */
#include "cashoffice/AfdMRapp.h"

#include <QComboBox>
#include <QGroupBox>

TAfdrukkenMaandRapportForm *AfdrukkenMaandRapportForm = nullptr;

TAfdrukkenMaandRapportForm::TAfdrukkenMaandRapportForm()
    : PeriodCashReportForm("AfdrukkenMaandRapportForm", QStringLiteral("Kassa maandrapport"))
{
    MaandComboBox = new QComboBox(SelectieGroupBox);
    MaandComboBox->setObjectName(QStringLiteral("MaandComboBox"));
    MaandComboBox->addItems({QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                             QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"),
                             QStringLiteral("Juli"), QStringLiteral("Augustus"), QStringLiteral("September"),
                             QStringLiteral("Oktober"), QStringLiteral("November"),
                             QStringLiteral("December")});
    // QDate counts months from 1 and the list from 0, so in March, month 3, index 2 is selected.
    MaandComboBox->setCurrentIndex(CashReportText::now().date().month() - 1);
    addSelection(QStringLiteral("Maand"), MaandComboBox);
    addYear(CashReportText::now().date().year());
}

std::optional<CashPeriod::Period> TAfdrukkenMaandRapportForm::chosenPeriod()
{
    const std::optional<int> year = checkedYear();
    if (!year)
        return std::nullopt;
    // Index 2 becomes month 3 again, which holds only while the list keeps all twelve months in
    // calendar order.
    return CashPeriod::month(*year, MaandComboBox->currentIndex() + 1, MaandComboBox->currentText());
}
