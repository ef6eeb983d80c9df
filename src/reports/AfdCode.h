#pragma once

#include "platform/report/ReportSelectionDialog.h"

class DigitsEdit;

// "Codering overzicht": the range of work codes (either bound may stay empty) of
// TOverzichtCoderingQuickReport; prints or previews it.
class TAfdrukkenCoderingOverzichtForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    TAfdrukkenCoderingOverzichtForm();

    DigitsEdit *CodeVanEdit;
    DigitsEdit *CodeTotEdit;
    QPushButton *SluitenBitBtn;

protected:
    std::unique_ptr<Report> createReport() override;
};
