/*
 * Monitor window that shows lock figures, the live table cursors and the open forms of this
 * program. Refresh drives it, called by the timer or the menu: it fills the three boxes first and
 * then rebuilds the memo from the lists that are switched on. On a PostgreSQL connection the
 * figures come from the server's own views, otherwise from the sizes of files beside the database.
 * OpenSysMon and CloseSysMon keep it to one window through a shared pointer that empties itself
 * when the window is deleted.
 */
#include "shell/sysmon.h"

#include "platform/db/Database.h"
#include "platform/db/LiveTables.h"
#include "platform/db/SoleUse.h"
#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace FormWidgets;

// A QPointer turns null by itself when the form is deleted on closing, which is how OpenSysMon
// knows it must make a new one.
QPointer<TSysMonForm> SysMonForm;
// Both folders are static, so a choice made in one window is still there when the monitor is
// opened again.
QString TSysMonForm::DatabaseDir;
QString TSysMonForm::NetDir;

namespace
{
constexpr int BlockSize = 128;
constexpr int ComponentDepth = 5;

// Gives the size in whole blocks of 128 bytes, rounded down: 4096 bytes give 32, 100 bytes give 0.
// A file that does not exist cannot be opened either and gives "Fout".
QString blocks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Fout");
    return QString::number(file.size() / BlockSize);
}

QString stateName(Table::State state)
{
    // There is no default case, so a compiler can warn when a state is added to the enum but not
    // here. Inactive leaves the switch and gets the last return.
    switch (state) {
    case Table::State::Browse:
        return QStringLiteral("dsBrowse");
    case Table::State::Edit:
        return QStringLiteral("dsEdit");
    case Table::State::Insert:
        return QStringLiteral("dsInsert");
    case Table::State::Inactive:
        break;
    }
    return QStringLiteral("dsInactive");
}

// The form a table belongs to: the window of the nearest widget among its owners.
QString ownerName(const QObject *table)
{
    // Starts at the parent, not at the table itself. The first widget met decides, even if it is
    // only a control, because window() climbs from there to its form.
    for (const QObject *o = table->parent(); o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<const QWidget *>(o)->window()->objectName();
    // No widget among the owners: the direct parent's name is used, and a table without a parent
    // gives an empty text.
    return table->parent() ? table->parent()->objectName() : QString();
}

QAction *item(QMenu *menu, const char *name, const QString &text, bool checkable = false, bool checked = false)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}
} // namespace

TSysMonForm::TSysMonForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SysMonForm"));
    setWindowTitle(QStringLiteral("Systeem monitor"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Only filled in while still empty, so a folder picked earlier is not overwritten. Without a
    // data module both stay empty.
    if (DatabaseDir.isEmpty() && RovenaDataModule)
        DatabaseDir = NetDir = RovenaDataModule->RovenaDataBase->dataFolder();

    auto *menuBar = new QMenuBar(this);
    QMenu *refreshSetting = menuBar->addMenu(QStringLiteral("Refresh setting"));
    // The group is exclusive, so checking one of the two modes unchecks the other.
    auto *mode = new QActionGroup(this);
    AutomaticItem = item(refreshSetting, "AutomaticItem", QStringLiteral("Automatic"), true);
    ManualItem = item(refreshSetting, "ManualItem", QStringLiteral("Manual"), true, true);
    mode->addAction(AutomaticItem);
    mode->addAction(ManualItem);
    RateItem = item(refreshSetting, "RateItem", QStringLiteral("Rate"));
    RefreshItem = menuBar->addAction(QStringLiteral("Refresh"));
    RefreshItem->setObjectName(QStringLiteral("RefreshItem"));
    RefreshItem->setEnabled(false);
    QMenu *view = menuBar->addMenu(QStringLiteral("View"));
    ActiveItem = item(view, "ActiveItem", QStringLiteral("Active"), true, true);
    StateItem = item(view, "StateItem", QStringLiteral("State"), true, true);
    OwnerItem = item(view, "OwnerItem", QStringLiteral("Owner"), true, true);
    QMenu *file = menuBar->addMenu(QStringLiteral("File"));
    DatabaseDirItem = item(file, "DatabaseDirItem", QStringLiteral("Database dir"));
    NetDirItem = item(file, "NetDirItem", QStringLiteral("Net dir"));
    QMenu *type = menuBar->addMenu(QStringLiteral("Type"));
    DatabasesItem = item(type, "DatabasesItem", QStringLiteral("Databases"), true, true);
    ComponentsItem = item(type, "ComponentsItem", QStringLiteral("Components"), true);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    auto *boxes = new QFormLayout;
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    // The labels must match what refreshLockBoxes puts in the same three boxes: counts for a
    // server, file blocks otherwise. Without a data module the file labels are used.
    const bool server = RovenaDataModule && RovenaDataModule->RovenaDataBase->isPostgres();
    boxes->addRow(server ? QStringLiteral("Verbindingen") : QStringLiteral("Journaal"), Edit1);
    boxes->addRow(server ? QStringLiteral("Locks") : QStringLiteral("Gedeeld geheugen"), Edit2);
    boxes->addRow(server ? QStringLiteral("Wachtend") : QStringLiteral("Aanwezigheid"), Edit3);
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setReadOnly(true);
    layout->addLayout(boxes);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only the interval is set here; choosing Automatic starts the timer.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, guardedSlot(this, &TSysMonForm::Refresh));
    connect(AutomaticItem, &QAction::triggered, this, [this] {
        Timer1->start();
        RefreshItem->setEnabled(false);
    });
    connect(ManualItem, &QAction::triggered, this, [this] {
        Timer1->stop();
        RefreshItem->setEnabled(true);
    });
    connect(RateItem, &QAction::triggered, this, guardedSlot(this, &TSysMonForm::RateItemClick));
    connect(RefreshItem, &QAction::triggered, this, guardedSlot(this, &TSysMonForm::Refresh));
    connect(DatabaseDirItem, &QAction::triggered, this, [this] {
        // An empty result means the dialog was cancelled, and the old folder is kept.
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Database dir"), DatabaseDir);
        if (!dir.isEmpty())
            DatabaseDir = dir;
    });
    connect(NetDirItem, &QAction::triggered, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Net dir"), NetDir);
        if (!dir.isEmpty())
            NetDir = dir;
    });
}

TSysMonForm::~TSysMonForm()
{
    // Timer1 is a child and is deleted only after this body, so it still exists here.
    Timer1->stop();
}

void TSysMonForm::RateItemClick()
{
    const std::optional<QString> value =
        Prompts::inputBox(QStringLiteral("Rate"), QStringLiteral("Value (ms):"), QString::number(Timer1->interval()));
    if (!value)
        return;
    bool ok = false;
    // Text around which only spaces stand, such as " 250 ", is accepted. "abc", "0", "-5" and a
    // number too large for an int are refused, and the old interval stays.
    const int ms = value->trimmed().toInt(&ok);
    if (!ok || ms <= 0) {
        Prompts::error(QStringLiteral("\"%1\" is geen geldige waarde: geef een positief geheel aantal milliseconden "
                                      "op.\rDe verversing blijft op %2 ms.")
                           .arg(*value)
                           .arg(Timer1->interval()));
        return;
    }
    // A running timer goes on at the new rate at once; a stopped one stays stopped and uses it
    // when started.
    Timer1->setInterval(ms);
}

void TSysMonForm::refreshLockBoxes()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    if (db.isPostgres()) {
        // One row with three counts: connections to this database, locks granted in it and locks
        // still waited for. The program's own connection is counted too, so the first is at least
        // 1. The join on the database leaves out locks that PostgreSQL does not tie to one, such
        // as those on transaction ids.
        const QList<SqlRow> rows = db.select(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()), "
            "(SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
            "WHERE d.datname = current_database() AND l.granted), "
            "(SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
            "WHERE d.datname = current_database() AND NOT l.granted)"));
        // value() returns an empty default when the row is absent, so an empty result blanks the
        // box instead of reading past the end.
        Edit1->setText(rows.value(0).value(0).toString());
        Edit2->setText(rows.value(0).value(1).toString());
        Edit3->setText(rows.value(0).value(2).toString());
        return;
    }
    const QDir dbDir(DatabaseDir);
    const QString journal = dbDir.filePath(QStringLiteral("rovena.sqlite-journal"));
    const QString wal = dbDir.filePath(QStringLiteral("rovena.sqlite-wal"));
    // SQLite uses either a write-ahead log or a rollback journal; the log is shown if it exists,
    // otherwise the journal.
    Edit1->setText(blocks(QFile::exists(wal) ? wal : journal));
    Edit2->setText(blocks(dbDir.filePath(QStringLiteral("rovena.sqlite-shm"))));
    Edit3->setText(blocks(PresenceClaim::presenceFile(NetDir)));
}

void TSysMonForm::listDatabases()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    Memo1->appendPlainText(QStringLiteral("Databases"));
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(QStringLiteral("Rovena"));
    Memo1->appendPlainText(QString());
    // With all three view items on, an open KLANT cursor that is browsing gives "KLANT :  -Active
    // -dsBrowse -" followed by the name of its form.
    for (const Table *t : LiveTables::of(db)) {
        QString line = t->tableName() + QStringLiteral(" : ");
        if (ActiveItem->isChecked())
            line += t->isActive() ? QStringLiteral(" -Active") : QStringLiteral(" -Inactive");
        if (StateItem->isChecked())
            line += QStringLiteral(" -") + stateName(t->state());
        if (OwnerItem->isChecked())
            line += QStringLiteral(" -") + ownerName(t);
        Memo1->appendPlainText(line);
    }
    Memo1->appendPlainText(QString());
    if (!db.isPostgres())
        return;
    // Who else is in, and what they hold.
    Memo1->appendPlainText(QStringLiteral("Andere verbindingen"));
    Memo1->appendPlainText(QString());
    // One row for each other session on this database; pg_backend_pid() drops the program's own.
    // DISTINCT is needed because a session can hold several kinds of lock on one table, and
    // relkind 'r' keeps indexes out of the list. A connection without a client address shows as
    // "lokaal".
    const QList<SqlRow> others = db.select(QStringLiteral(
        "SELECT a.pid, COALESCE(host(a.client_addr), 'lokaal'), a.application_name, COALESCE(a.state, ''), "
        "COALESCE((SELECT string_agg(DISTINCT c.relname, ', ') FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
        "WHERE l.pid = a.pid AND c.relkind = 'r'), '') "
        "FROM pg_stat_activity a WHERE a.datname = current_database() AND a.pid <> pg_backend_pid() "
        "ORDER BY a.pid"));
    for (const SqlRow &r : others) {
        // All four texts go in through one arg call, so a percent sign in an application name is
        // not read as a placeholder.
        QString line = QStringLiteral("%1 : %2 -%3 -%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                              r[3].toString());
        if (!r[4].toString().isEmpty())
            line += QStringLiteral(" -tabellen: ") + r[4].toString();
        Memo1->appendPlainText(line);
    }
    Memo1->appendPlainText(QString());
}

void TSysMonForm::listComponents()
{
    Memo1->appendPlainText(QStringLiteral("Components"));
    Memo1->appendPlainText(QString());
    // A std::function, because a lambda has no name by which it could call itself.
    std::function<void(const QObject *, int)> walk = [&](const QObject *o, int level) {
        // A form is a window of its own; menus and tooltips are windows too, but no forms.
        const auto *w = o->isWidgetType() ? static_cast<const QWidget *>(o) : nullptr;
        if (w && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            Memo1->appendPlainText(QString::number(level) + QString(2 * level, u' ') + o->objectName() +
                                   QStringLiteral(" : ") + QString::fromLatin1(o->metaObject()->className()));
        // Every object on the way counts as a level, printed or not. Roots are level 1 and the
        // children of level 4 are the last visited, so a form deeper than 5 is not found this way.
        if (level < ComponentDepth)
            for (const QObject *child : o->children())
                walk(child, level + 1);
    };
    // A dialog with a parent is itself a top-level widget, so it can appear at level 1 and again,
    // further indented, below its parent.
    for (const QWidget *w : QApplication::topLevelWidgets())
        walk(w, 1);
}

void TSysMonForm::Refresh()
{
    // The methods called below use the data module without a check, so this test has to stay in
    // front of them.
    if (!isVisible() || !RovenaDataModule)
        return;
    // Done before the memo is cleared, so an exception from the server query leaves the previous
    // list on screen.
    refreshLockBoxes();
    Memo1->clear();
    // The two list items are not in a group: with both checked the lists appear one below the
    // other, with neither the memo stays empty.
    if (DatabasesItem->isChecked())
        listDatabases();
    if (ComponentsItem->isChecked())
        listComponents();
}

void OpenSysMon()
{
    // Made without a parent, so it belongs to no other form; closing it deletes it.
    if (!SysMonForm)
        SysMonForm = new TSysMonForm;
    SysMonForm->show();
    SysMonForm->raise();
}

void CloseSysMon()
{
    if (!SysMonForm)
        return;
    SysMonForm->Timer1->stop();
    // Deleted directly, because a close would only schedule the deletion for the event loop. After
    // this the pointer is null, and a second call returns at the test above.
    delete SysMonForm.data();
}
