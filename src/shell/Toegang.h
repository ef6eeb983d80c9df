#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QLineEdit;
class QListWidget;
class QPushButton;

// The menu item whose right lets a user maintain the staff and their access rights.
inline constexpr const char *StaffRightComponent = "Personeelgegevens1";

// The rules around TOEGANG, one row per user and granted menu item, shared by the staff form, the
// rights form and the log-in. Users are compared ignoring case, as the log-in does.
namespace AccessRights
{

// One line of the rights list: "Menu/Item" or "Menu/Submenu/Item" without '&', and the component
// name the right is stored under. In menu order.
struct RightLine {
    QString caption;
    QString component;
};
QList<RightLine> rightLines();

// The rights of a user.
QStringList rightsOf(Database &db, const QString &login);
bool anyRights(Database &db);
// Whether, with the rows of login replaced by newRights, somebody who can log in still holds the
// right to maintain staff and rights, or no rights are left at all (the log-in is then off).
bool staffRightHolderRemains(Database &db, const QString &login, const QStringList &newRights);
// Replaces the rows of login by newRights. Run inside the caller's transaction.
void replaceRights(Database &db, const QString &login, const QStringList &newRights);
// The rows of oldLogin move to newLogin. Run inside the caller's transaction.
void moveRights(Database &db, const QString &oldLogin, const QString &newLogin);

// Whether every TOEGANG row belongs to login: without them the log-in is off on every workstation.
bool onlyRightsLeft(Database &db, const QString &login);
// Asks whether to go on when no rights would be left; true to go on.
bool confirmNoRightsLeft();

// The message of a save that would leave nobody able to maintain staff and rights.
QString noHolderMessage();

} // namespace AccessRights

// "Toegangsrechten": the menu items one staff member may use.
class TToegangsrechtenForm : public QDialog
{
    Q_OBJECT
public:
    TToegangsrechtenForm(); // on the shared data module's connection
    explicit TToegangsrechtenForm(Database &database);

    QString ToegangLogin;  // the staff member's Login
    QString ToegangNaam;   // the staff member's Naam
    QStringList ProgNamen; // per line of the list, the component name it stands for

    QLineEdit *LoginEdit;
    QListWidget *ProgrammaCheckListBox;
    QPushButton *AllesBitBtn;
    QPushButton *NietsBitBtn;
    QPushButton *OpslaanBitBtn;
    QPushButton *AnnulerenBitBtn;

    void RechtenBepalen();
    void OpslaanBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void checkAll(bool checked);

    Database *m_database;
};
