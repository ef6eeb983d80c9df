#pragma once

#include <QDialog>

class Database;
class PasswordEdit;
class QComboBox;
struct TillContext;

// "aanmelden bediende": the cashier chooses their name and types their own password. Three wrong
// passwords are allowed; the fourth closes the dialog without a cashier.
class TAanmeldenBediendeForm : public QDialog
{
    Q_OBJECT
public:
    // The previous cashier of the context is preselected. With lockedNummer the person is fixed
    // (the name log-on asks the password of the button pressed).
    explicit TAanmeldenBediendeForm(TillContext &context, int lockedNummer = 0);

    QComboBox *BediendeComboBox;
    PasswordEdit *WachtwoordEdit;

    // Enter in the password field.
    void WachtwoordEditEnter();

private:
    TillContext &m_context;
    Database &m_db;
};
