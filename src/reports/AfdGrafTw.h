#pragma once

#include "reports/OnwGrafTw.h"
#include "reports/SalesReportForm.h"

class QButtonGroup;
class QGroupBox;

// "Verkoopgrafiek": the period, kinds, chart kind and basis of TVerkoopGrafiekTweeWielersQuickReport;
// prints or previews it.
class TAfdrukkenverkoopGrafiektweewielerForm : public SalesReportForm
{
    Q_OBJECT
public:
    TAfdrukkenverkoopGrafiektweewielerForm();

    QGroupBox *SoortGrafiekRadioGroup;
    QGroupBox *RelatieRadioGroup;

    SalesGraphKind soortGrafiek() const;
    SalesGraphBasis relatie() const;

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    std::unique_ptr<Report> createReport() override;

private:
    QButtonGroup *m_soort;
    QButtonGroup *m_relatie;
};
