#pragma once

#include <QDialog>
#include <optional>

class AmountEdit;
class DigitsEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class Table;

// "Systeemgegevens": the invoice and customer counters and the hourly rate of SYSTEEM.DB, and the
// print, VAT, purchase-declaration and bookkeeping settings of rovena.ini.
//
// Other workstations take numbers while the form is open. A counter is written back only when the
// user changed it, and only when it still holds the value the form showed; otherwise the form says
// so, shows the counter as it is now and stays in edit mode.
class TSysteemgegevensForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSysteemgegevensForm(QWidget *parent = nullptr);
    ~TSysteemgegevensForm() override;

    QWidget *GegevensPanel;
    QCheckBox *FactuurCheckBox, *ServiceCheckBox, *GarantieCheckBox, *VerzekeringCheckBox;
    DigitsEdit *AantalFacturenEdit, *AantalAanvragenEdit;
    DigitsEdit *FactuurNrEdit, *KlantNrEdit;
    AmountEdit *UurTariefEdit;
    AmountEdit *Tarief0Edit, *Tarief1Edit, *Tarief2Edit;
    QComboBox *SysteemComboBox;
    AmountEdit *GrensFietsEdit, *GrensBromfietsEdit;
    DigitsEdit *AantalInkoopVerklaringenEdit;
    QLineEdit *DoorboekBestandEdit;
    QComboBox *VeldindelingComboBox;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    int AantalFacturen = 0;
    int AantalAanvragen = 0;
    int AantalInkoopVerklaringen = 0;

    bool editing() const { return m_editing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillForm();
    void setBrowseState();
    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    bool saveRecord();
    void saveSettings();

    Table *m_table;
    bool m_editing = false;
    // The counters as the form showed them, to see whether the user changed them and whether
    // someone else took a number meanwhile.
    std::optional<int> m_shownFactuurNr, m_shownKlantNr;
    bool m_shownRecord = false;
};
