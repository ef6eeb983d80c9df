#pragma once

#include "reports/AdmFile.h"
#include "reports/PostingForm.h"

// "Doorboeking naar ADM": posts the invoice lines to the ADM file of DOORBOEKING BESTAND.
class TDoorboekingADMForm : public PostingForm
{
    Q_OBJECT
public:
    TDoorboekingADMForm();

    const AdmFile::Settings &settings() const { return m_settings; }

protected:
    bool fieldsAreValid() override;
    std::unique_ptr<PostingTarget> makeTarget() override;
    std::unique_ptr<Report> makeOverview(const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                         bool trial) override;

private:
    AdmFile::Settings m_settings;
};
