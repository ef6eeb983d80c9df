/*
 * Keeps the access rights in TOEGANG and lets them be edited as a list of ticked menu items. The
 * AccessRights functions turn the main menu into list lines, read and rewrite a user's rows, and
 * judge whether a change would lock everyone out of staff maintenance. The form fills its list
 * from rightLines once, ticks the stored rights at each show, and on saving runs the checks before
 * it replaces the rows in one transaction. ToegangLogin and ToegangNaam have to be set before the
 * form is shown.
 */
#include "shell/Toegang.h"

#include "platform/core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "shell/MainMenuTree.h"
#include "shell/ZomDatM.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace
{

// Surrounding spaces and case do not count, so " Jan" and "jan" are one user. The comparison is
// done here rather than in SQL, which is why the readers below fetch the whole table and filter
// it.
bool sameUser(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The stored spellings of a user's name in TOEGANG (normally one).
QStringList storedUsers(Database &db, const QString &login)
{
    // replaceRights deletes by exact text, so it needs each spelling that counts as this user,
    // such as "Jan" and "JAN".
    QStringList users;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT DISTINCT \"User\" FROM \"TOEGANG\"")))
        if (sameUser(row.value(0).toString(), login))
            users << row.value(0).toString();
    return users;
}

QString withoutAccelerators(const char *caption)
{
    return VervangScheiding(QString::fromUtf8(caption), QLatin1Char('&'), QString());
}

} // namespace

namespace AccessRights
{

QList<RightLine> rightLines()
{
    QList<RightLine> lines;
    // The captions last seen at levels 1 and 2. They carry over to the deeper entries that follow,
    // so the result depends on the menu entries coming in order, parents before children.
    QString top, submenu;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        if (entry.isSeparator())
            continue;
        const QString caption = withoutAccelerators(entry.caption);
        if (entry.level == 1) {
            top = caption;
        } else if (entry.level == 2 && entry.kind == MenuEntryKind::Submenu) {
            // A submenu gets no line of its own; its caption becomes the middle part of its items'
            // lines. With top "A" and submenu "B", a level 3 item "C" reads "A/B/C", while a level
            // 2 item "D" reads "A/D".
            submenu = caption;
        } else if (entry.level == 2) {
            lines.append({top + QLatin1Char('/') + caption, QString::fromLatin1(entry.component)});
        } else if (entry.level == 3) {
            lines.append({top + QLatin1Char('/') + submenu + QLatin1Char('/') + caption,
                          QString::fromLatin1(entry.component)});
        }
    }
    return lines;
}

QStringList rightsOf(Database &db, const QString &login)
{
    QStringList rights;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"User\", \"ProgNaam\" FROM \"TOEGANG\"")))
        if (sameUser(row.value(0).toString(), login))
            rights << row.value(1).toString();
    return rights;
}

bool anyRights(Database &db)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"TOEGANG\"")).toInt() > 0;
}

bool staffRightHolderRemains(Database &db, const QString &login, const QStringList &newRights)
{
    // Judges the situation after the change without writing anything: first the new rights of
    // login, then the stored rows of the other users. A holder counts only when a staff record
    // carries the same log-in name, so rows of a user without such a record do not help.
    const QString staffRight = QString::fromLatin1(StaffRightComponent);
    QSet<QString> logins; // who can log in: a staff record with a log-in
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Login\" FROM \"PERSONL\"")))
        if (!row.value(0).toString().trimmed().isEmpty())
            logins.insert(row.value(0).toString().trimmed().toLower());

    // Tracks whether TOEGANG would still hold rows after the change. A blank login adds none,
    // whatever newRights contains.
    bool rowsLeft = !login.trimmed().isEmpty() && !newRights.isEmpty();
    if (rowsLeft && logins.contains(login.trimmed().toLower()))
        for (const QString &right : newRights)
            if (right.compare(staffRight, Qt::CaseInsensitive) == 0)
                return true;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"User\", \"ProgNaam\" FROM \"TOEGANG\""))) {
        const QString user = row.value(0).toString();
        // The stored rows of login are about to be replaced, so they must not count as remaining
        // rights.
        if (sameUser(user, login))
            continue;
        rowsLeft = true;
        if (row.value(1).toString().compare(staffRight, Qt::CaseInsensitive) == 0 &&
            logins.contains(user.trimmed().toLower()))
            return true;
    }
    // Reached when no holder was found. With no rows left the log-in is off and the answer is
    // true; if another user still has a row for some other right, the log-in stays on with nobody
    // to maintain it, and the answer is false.
    return !rowsLeft;
}

void replaceRights(Database &db, const QString &login, const QStringList &newRights)
{
    // All spellings go first, and the new rows are then written under login exactly as passed. An
    // empty newRights therefore just removes the user's rights.
    for (const QString &user : storedUsers(db, login))
        db.exec(QStringLiteral("DELETE FROM \"TOEGANG\" WHERE \"User\" = ?"), {user});
    // A right that occurs twice gets one row. moveRights relies on this when it joins two lists
    // that may overlap.
    QSet<QString> written;
    for (const QString &right : newRights) {
        if (written.contains(right))
            continue;
        written.insert(right);
        db.exec(QStringLiteral("INSERT INTO \"TOEGANG\" (\"User\", \"ProgNaam\") VALUES (?, ?)"),
                {login, right});
    }
}

void moveRights(Database &db, const QString &oldLogin, const QString &newLogin)
{
    // Read before the deletion below, which would otherwise lose the rights. When there are none,
    // the rows of newLogin stay untouched.
    const QStringList rights = rightsOf(db, oldLogin);
    if (rights.isEmpty())
        return;
    replaceRights(db, oldLogin, {});
    // The old rows are already gone here. If the names differ only in case, rightsOf(newLogin)
    // finds nothing and the saved rights return under the new spelling; if newLogin had rights of
    // its own, both sets are merged.
    replaceRights(db, newLogin, rights + rightsOf(db, newLogin));
}

bool onlyRightsLeft(Database &db, const QString &login)
{
    const int rows = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"TOEGANG\"")).toInt();
    // rightsOf gives one entry per row, duplicates included, so the two counts are comparable. An
    // empty table gives false: there is nothing left to lose.
    return rows > 0 && rows == static_cast<int>(rightsOf(db, login).size());
}

bool confirmNoRightsLeft()
{
    return Prompts::yesNo(
        QStringLiteral("Er blijven geen toegangsrechten meer over: het programma vraagt dan "
                       "op geen enkele werkplek meer om aan te melden en elk menu-item is "
                       "open.\n\nWilt u doorgaan?"));
}

QString noHolderMessage()
{
    return QStringLiteral("Niet opgeslagen: dan heeft niemand met een login-naam nog het recht "
                          "\"Personeel gegevens\", en kan niemand de toegangsrechten meer wijzigen.");
}

} // namespace AccessRights

TToegangsrechtenForm::TToegangsrechtenForm() : TToegangsrechtenForm(*RovenaDataModule->RovenaDataBase) {}

// The form keeps a pointer to the database without owning it, so the database must outlive the
// form.
TToegangsrechtenForm::TToegangsrechtenForm(Database &database) : m_database(&database)
{
    setWindowTitle(QStringLiteral("Toegangsrechten"));
    auto *medewerker = new QLabel(QStringLiteral("Medewerker"), this);
    LoginEdit = new QLineEdit(this);
    LoginEdit->setObjectName(QStringLiteral("LoginEdit"));
    LoginEdit->setReadOnly(true);
    ProgrammaCheckListBox = new QListWidget(this);
    ProgrammaCheckListBox->setObjectName(QStringLiteral("ProgrammaCheckListBox"));
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default unless told otherwise; this keeps Enter from
        // pressing one of them.
        b->setAutoDefault(false);
        return b;
    };
    AllesBitBtn = button("AllesBitBtn", QStringLiteral("&Alles"));
    NietsBitBtn = button("NietsBitBtn", QStringLiteral("&Niets"));
    OpslaanBitBtn = button("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));

    auto *side = new QVBoxLayout;
    side->addWidget(AllesBitBtn);
    side->addWidget(NietsBitBtn);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(ProgrammaCheckListBox, 1);
    middle->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OpslaanBitBtn);
    bottom->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(medewerker);
    layout->addWidget(LoginEdit);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // List rows and ProgNamen grow together, so row i stands for component ProgNamen[i]. Loading
    // and saving both depend on that, so the list must not be sorted or changed on its own.
    for (const AccessRights::RightLine &line : AccessRights::rightLines()) {
        auto *item = new QListWidgetItem(line.caption, ProgrammaCheckListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        ProgNamen << line.component;
    }
    // Every line readable without scrolling sideways, and a good part of the list at once.
    ProgrammaCheckListBox->setMinimumWidth(ProgrammaCheckListBox->sizeHintForColumn(0) +
                                           ProgrammaCheckListBox->verticalScrollBar()->sizeHint().width() +
                                           2 * ProgrammaCheckListBox->frameWidth());
    ProgrammaCheckListBox->setMinimumHeight(20 * ProgrammaCheckListBox->sizeHintForRow(0));

    connect(AllesBitBtn, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(NietsBitBtn, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TToegangsrechtenForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The name and ticks are read at show time because the caller sets the public fields after
// construction. Unsaved ticks are dropped when the form is shown again.
void TToegangsrechtenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LoginEdit->setText(ToegangNaam);
    RechtenBepalen();
}

void TToegangsrechtenForm::checkAll(bool checked)
{
    for (int i = 0; i < ProgrammaCheckListBox->count(); ++i)
        ProgrammaCheckListBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TToegangsrechtenForm::RechtenBepalen()
{
    // Clears the ticks of a previously shown user first, as the loop below only sets ticks.
    checkAll(false);
    try {
        for (const QString &right : AccessRights::rightsOf(*m_database, ToegangLogin))
            for (int i = 0; i < ProgNamen.size(); ++i)
                if (ProgNamen[i] == right)
                    ProgrammaCheckListBox->item(i)->setCheckState(Qt::Checked);
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
}

void TToegangsrechtenForm::OpslaanBitBtnClick()
{
    if (ToegangLogin.trimmed().isEmpty()) {
        Prompts::information(QStringLiteral("Toegangsrechten kunnen alleen worden gegeven aan een opgeslagen "
                                            "medewerker met een login-naam."));
        return;
    }
    QStringList checked;
    for (int i = 0; i < ProgrammaCheckListBox->count(); ++i)
        if (ProgrammaCheckListBox->item(i)->checkState() == Qt::Checked)
            checked << ProgNamen[i];
    try {
        // Checked first because it refuses outright. It accepts an empty TOEGANG, so that case is
        // left to the question that follows.
        if (!AccessRights::staffRightHolderRemains(*m_database, ToegangLogin, checked)) {
            Prompts::error(AccessRights::noHolderMessage());
            return;
        }
        // The question appears only when nothing is ticked and this user owns the last rows.
        // Answering no leaves the form open with its ticks.
        if (checked.isEmpty() && AccessRights::onlyRightsLeft(*m_database, ToegangLogin) &&
            !AccessRights::confirmNoRightsLeft())
            return;
        // Deleting and inserting belong together: a failure halfway must not leave the user with
        // part of the rights. The form closes only after this has succeeded.
        m_database->runTransaction([&] { AccessRights::replaceRights(*m_database, ToegangLogin, checked); });
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return;
    }
    accept();
}
