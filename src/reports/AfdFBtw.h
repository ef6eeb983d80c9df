#pragma once

#include "reports/OnwFBtw.h"
#include "sales/PeriodReportDialog.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;

// "Factuur-Btw overzicht": the period and the kinds of lines to list of
// TFactuurBtwOverzichtQuickReport; prints or previews it. The rates BTW1 and BTW2 of the settings
// are read as the form opens; a rate that is missing or no number is named then, and the form
// runs nothing until it is put right.
class TAfdrukkenFactuurBtwOverzichtForm : public PeriodReportDialog
{
    Q_OBJECT
public:
    TAfdrukkenFactuurBtwOverzichtForm();

    QGroupBox *OptiesGroupBox;
    QCheckBox *TweewielerCheckBox;
    QCheckBox *OnderdelenCheckBox;
    QCheckBox *WerkplaatsCheckBox;

    VatOverviewSelection overviewSelection() const;

protected:
    void showEvent(QShowEvent *event) override;
    std::unique_ptr<Report> createReport() override;

private:
    // Reads BTW1 and BTW2; the problems, one per rate that cannot be used.
    QStringList readRates();

    double m_btw1 = 0;
    double m_btw2 = 0;
    QStringList m_rateProblems;
    bool m_told = false;
};
