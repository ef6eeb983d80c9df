#pragma once

#include "platform/ui/RecordEditForm.h"

#include <optional>

class AmountEdit;
class DigitsEdit;
class FieldBinder;
class IniRecord;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Systeemgegevens": the invoice and customer counters and the hourly rate of SYSTEEM.DB, and the
// print, VAT, purchase-declaration and bookkeeping settings of rovena.ini.
//
// Other workstations take numbers while the form is open. A counter is written back only when the
// user changed it, and only when it still holds the value the form showed; otherwise the form says
// so, shows the counter as it is now and stays in edit mode.
class TSysteemgegevensForm : public RecordEditForm
{
    Q_OBJECT
public:
    explicit TSysteemgegevensForm(QWidget *parent = nullptr);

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

    int AantalFacturen = 0;
    int AantalAanvragen = 0;
    int AantalInkoopVerklaringen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool mayChange() override;
    bool save() override;
    void saveWhileBrowsing() override;
    void cancelled(bool wasEditing) override;

private:
    void fillForm();
    void reload();
    bool saveRecord();
    void saveSettings();

    // The settings of rovena.ini, bound as the record is by the base's binder.
    IniRecord *m_settings;
    FieldBinder *m_settingsBinder;
    QString m_factuurAantal, m_polisAantal, m_inkoopAantal; // their names in m_settings

    // The counters as the form showed them, to see whether the user changed them and whether
    // someone else took a number meanwhile.
    std::optional<int> m_shownFactuurNr, m_shownKlantNr;
    bool m_shownRecord = false;
};
