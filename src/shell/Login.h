#pragma once

#include <QDialog>
#include <QString>

class Database;
class MainMenu;
class PasswordEdit;
class QLineEdit;
class QPushButton;
class Table;

// "Aanmelden gebruiker": a staff member's log-in and password. Three failed attempts show a
// message each; the fourth closes the dialog without a log-in.
class TLoginForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxFailures = 3;

    // Works on the shared staff table: opened while the dialog exists.
    explicit TLoginForm(Table &personeelTable);
    ~TLoginForm() override;

    bool Ingelogd = false;
    QString Gebruiker; // the log-in as typed
    int Mislukt = 0;   // failed attempts in this showing

    QLineEdit *LoginEdit;
    PasswordEdit *WachtwoordEdit;
    QPushButton *OkColorBtn;

    void OkColorBtnClick();

private:
    Table *m_personeel;
    bool m_openedTable = false;
};

struct LoginResult {
    bool ingelogd = false;
    QString gebruiker;
};

// The log-in of the main window's activation: shows TLoginForm modally over the staff table and
// returns what it found. Not logged in: the caller ends the program.
LoginResult RunLogin(Table &personeelTable);
// The same over the shared data module's PersoneelTable.
LoginResult RunLogin();

// The rights rule: after a log-in, every menu item (and its button) that gebruiker has no
// TOEGANG row for is disabled; top menus and submenus never are. Only when TOEGANG has rows.
void applyAccessRights(MainMenu &menu, Database &database, const QString &gebruiker);
// The same rule for one menu item's function opened outside the menu: whether gebruiker may use
// it, always when TOEGANG has no rows.
bool hasAccessRight(Database &database, const QString &gebruiker, const QString &component);
// The same for the user logged in to the main window, on the shared data module's connection.
bool currentUserHasRight(const QString &component);
