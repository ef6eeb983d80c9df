/*
 * Logs a user in against the staff table and answers which menu components that user may use.
 * RunLogin shows the dialog modally and copies its outcome; the dialog looks up the log-in, has
 * the password verified and counts failures until it gives up. The functions after it turn the
 * rights stored for a user into menu settings or a yes or no for one component, comparing
 * component names without regard to case.
 */
#include "shell/Login.h"

#include "platform/db/Table.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/ui/Prompts.h"
#include "shell/MainMenuTree.h"
#include "shell/Menu.h"
#include "shell/MenuRights.h"
#include "shell/Passwords.h"
#include "shell/Toegang.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

TLoginForm::TLoginForm(Table &personeelTable) : m_personeel(&personeelTable)
{
    setWindowTitle(QStringLiteral("Aanmelden gebruiker"));
    setHelpContext(this, 145);
    auto *loginLabel = new QLabel(QStringLiteral("Login"), this);
    LoginEdit = new QLineEdit(this);
    LoginEdit->setObjectName(QStringLiteral("LoginEdit"));
    LoginEdit->setMaxLength(10);
    loginLabel->setBuddy(LoginEdit);
    auto *passwordLabel = new QLabel(QStringLiteral("Wachtwoord"), this);
    WachtwoordEdit = new PasswordEdit(this);
    WachtwoordEdit->setObjectName(QStringLiteral("WachtwoordEdit"));
    WachtwoordEdit->setMaxLength(10);
    passwordLabel->setBuddy(WachtwoordEdit);
    OkColorBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkColorBtn->setObjectName(QStringLiteral("OkColorBtn"));
    OkColorBtn->setAutoDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(loginLabel, 0, 0);
    layout->addWidget(LoginEdit, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(WachtwoordEdit, 1, 1);
    layout->addWidget(OkColorBtn, 2, 1);
    setTabOrder(LoginEdit, WachtwoordEdit);
    setTabOrder(WachtwoordEdit, OkColorBtn);
    EnterNavigation::install(this, true);
    connect(OkColorBtn, &QPushButton::clicked, this, &TLoginForm::OkColorBtnClick);

    // The caller may pass a table that is already open. m_openedTable remembers who opened it, so
    // the destructor closes it only if this form did.
    if (!m_personeel->isActive()) {
        m_personeel->open();
        m_openedTable = true;
    }
}

TLoginForm::~TLoginForm()
{
    if (m_openedTable && m_personeel->isActive())
        m_personeel->close();
}

void TLoginForm::OkColorBtnClick()
{
    const QString login = LoginEdit->text();
    QString typed = WachtwoordEdit->take();
    bool matches = false;
    try {
        // An empty log-in never logs in, whatever record has an empty one.
        if (!login.trimmed().isEmpty() &&
            m_personeel->locate(QStringLiteral("Login"), login.trimmed(), LocateOptions{true, false}))
            matches = Passwords::verify(m_personeel->field(QStringLiteral("Paswoord")).asString(), typed);
        else
            Passwords::verify(QString(), typed); // as slow as a wrong password: no hint the log-in is unknown
    } catch (const DatabaseError &error) {
        // matches is still false here, so an attempt that ends in a database error counts as a
        // failed one.
        Prompts::error(error.message());
    }
    // Placed after the try block so that it runs for a right password, a wrong one and a database
    // error alike.
    Passwords::wipe(typed);
    if (matches) {
        Ingelogd = true;
        Gebruiker = login;
        accept();
        return;
    }
    ++Mislukt;
    // The count is raised before this test, so MaxFailures failures still get another chance: with
    // a limit of 3 the fourth failure closes the dialog.
    if (Mislukt > MaxFailures) {
        Ingelogd = false;
        reject();
        return;
    }
    // One message whether the log-in or the password was wrong: it does not tell which log-ins exist.
    Prompts::information(QStringLiteral("Login en/of wachtwoord niet goed; opnieuw aanmelden !"));
    LoginEdit->setFocus(Qt::OtherFocusReason);
    LoginEdit->selectAll();
}

LoginResult RunLogin(Table &personeelTable)
{
    auto form = ModalForms::create<TLoginForm>(personeelTable);
    ModalForms::show(form.get());
    // The outcome is copied while the form still exists; it is destroyed when this function
    // returns.
    LoginResult result;
    result.ingelogd = form->Ingelogd;
    // The name is passed on only after a successful log-in, so a caller does not get the name of a
    // failed attempt.
    if (result.ingelogd)
        result.gebruiker = form->Gebruiker;
    return result;
}

LoginResult RunLogin()
{
    // The form opens this table and closes it again in its destructor, which has run by the time
    // personeel is destroyed.
    Table personeel(*RovenaDataModule->RovenaDataBase, QStringLiteral("PERSONL"));
    return RunLogin(personeel);
}

void applyAccessRights(MainMenu &menu, Database &database, const QString &gebruiker)
{
    // Lower case on both sides, here and in the lookup below, makes the match independent of case;
    // a set keeps it quick for a large menu.
    QSet<QString> granted;
    for (const QString &right : AccessRights::rightsOf(database, gebruiker))
        granted.insert(right.toLower());
    applyMenuRights(menu,
                    [&granted](const QString &component) { return granted.contains(component.toLower()); });
}

bool hasAccessRight(Database &database, const QString &gebruiker, const QString &component)
{
    // As long as no rights are recorded at all, everything is allowed. Once there are some, a
    // component missing from the user's list is refused.
    if (!AccessRights::anyRights(database))
        return true;
    const QStringList rights = AccessRights::rightsOf(database, gebruiker);
    return rights.contains(component, Qt::CaseInsensitive);
}

bool currentUserHasRight(const QString &component)
{
    // Without a main menu there is no user yet, and the question is put for an empty name.
    return hasAccessRight(*RovenaDataModule->RovenaDataBase, Hoofdmenu ? Hoofdmenu->Gebruiker : QString(), component);
}
