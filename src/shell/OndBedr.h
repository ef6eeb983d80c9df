#pragma once

#include "platform/ui/RecordEditForm.h"

class DigitsEdit;
class QLineEdit;

// "Bedrijfsgegevens": the one record of BEDRIJF.DB (name, address, accounts, VAT number) that every
// printed document shows. The record is only changed here, never inserted or deleted.
class TOnderhoudBedrijfsgegevensForm : public RecordEditForm
{
    Q_OBJECT
public:
    explicit TOnderhoudBedrijfsgegevensForm(QWidget *parent = nullptr);

    QLineEdit *NaamDBEdit, *ContactpersoonDBEdit, *StraatDBEdit, *HsnrDBEdit, *PostcodeDBEdit, *PlaatsDBEdit,
        *TelefoonDBEdit, *FaxDBEdit, *BtwNrDBEdit;
    DigitsEdit *BankDBEdit, *GiroDBEdit;

protected:
    bool mayChange() override;
    bool save() override;

private:
    bool accountsFit();
};
