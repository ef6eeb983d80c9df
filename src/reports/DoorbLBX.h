#pragma once

#include "reports/LbxTables.h"
#include "reports/PostingForm.h"

class QLineEdit;

// "Doorboeken naar LBX": posts the invoice lines to the Lbx import tables in DOORBOEKINGLBX PAD,
// in the period, year and journal typed.
class TDoorboekingLBXForm : public PostingForm
{
    Q_OBJECT
public:
    TDoorboekingLBXForm();

    QLineEdit *PeriodeEdit;
    QLineEdit *BoekjaarEdit;
    QLineEdit *DagboekEdit;

    const LbxTables::Settings &settings() const { return m_settings; }

protected:
    bool fieldsAreValid() override;
    std::unique_ptr<PostingTarget> makeTarget() override;
    std::unique_ptr<Report> makeOverview(const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                         bool trial) override;

private:
    LbxTables::Settings m_settings;
};
