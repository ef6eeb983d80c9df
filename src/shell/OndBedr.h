#pragma once

#include <QDialog>

class DigitsEdit;
class FieldBinder;
class QLineEdit;
class QPushButton;
class Table;

// "Bedrijfsgegevens": the one record of BEDRIJF.DB (name, address, accounts, VAT number) that every
// printed document shows. The record is only changed here, never inserted or deleted.
class TOnderhoudBedrijfsgegevensForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOnderhoudBedrijfsgegevensForm(QWidget *parent = nullptr);
    ~TOnderhoudBedrijfsgegevensForm() override;

    QWidget *GegevensPanel;
    QLineEdit *NaamDBEdit, *ContactpersoonDBEdit, *StraatDBEdit, *HsnrDBEdit, *PostcodeDBEdit, *PlaatsDBEdit,
        *TelefoonDBEdit, *FaxDBEdit, *BtwNrDBEdit;
    DigitsEdit *BankDBEdit, *GiroDBEdit;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    bool editing() const { return m_editing; }

private:
    void setBrowseState();
    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    bool accountsFit();

    Table *m_table;
    FieldBinder *m_binder;
    bool m_editing = false;
};
