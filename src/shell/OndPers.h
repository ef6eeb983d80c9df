#pragma once

#include "platform/ui/MaintenanceForm.h"

class AmountEdit;
class Database;
class DateEdit;
class PasswordEdit;
class QLineEdit;
class QPushButton;
class Table;

// "Personeel": the staff file, on the maintenance pattern; "&Toegang" opens the access rights of
// the staff member shown.
class TOnderhoudPersoneelForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudPersoneelForm(); // on the shared data module's connection
    explicit TOnderhoudPersoneelForm(Database &database);

    Table *PersoneelTable;
    QLineEdit *NaamDBEdit, *StraatDBEdit, *HsnrDBEdit, *PcDBEdit, *PlaatsDBEdit, *TelefoonDBEdit;
    DateEdit *IndienstDBEdit, *GeboorteDatumDBEdit;
    AmountEdit *TariefDBEdit;
    QLineEdit *SOFINummerDBEdit, *OpmerkingDBEdit, *LoginDBEdit;
    PasswordEdit *PaswoordEdit; // never shows the stored value
    QPushButton *ToegangBitBtn;

    void ToegangBitBtnClick();

protected:
    std::optional<QString> lookUpKey() override;
    void stateEntered(State state, bool viaChange) override;
    bool mayPost() override;
    bool beforePost() override;
    bool mayDelete() override;
    bool beforeDelete() override;
    void afterCancel() override;

private:
    bool loginEmptied() const;
    // Whether the rights of login may go: somebody keeps the staff right, and a log-in that would
    // be switched off everywhere is confirmed first. Shows or asks why not.
    bool mayDropRightsOf(const QString &login);

    Database *m_database;
    QString m_savedLogin; // the Login of the record being changed, as stored
    qint64 m_savedNummer = 0;
};
