#pragma once

#include "cashoffice/CashPeriodDialog.h"
#include "cashoffice/OnwKasJnpas.h"

class QComboBox;

// "Kassa journaal": the period, order and payment filter of the cash journal; previews or prints it.
class TAfdrukkenKassaJournaalForm : public CashPeriodDialog
{
    Q_OBJECT
public:
    TAfdrukkenKassaJournaalForm();

    QComboBox *VolgordeComboBox;
    QComboBox *AfrekenWijzeComboBox;

    CashJournalSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;
};

extern TAfdrukkenKassaJournaalForm *AfdrukkenKassaJournaalForm;
