/*
 * Finds the tables whose structure lags behind the declared one and upgrades them in a single run.
 * ZoekTabellen fills the list at construction and again when the user retries an empty one. The
 * start button remakes the work folder and hands over to VoerUpdateUit, which claims sole use,
 * checks everything that could forbid the run, and only then changes tables inside one
 * transaction. Success lines are held back until the commit, so the log does not report work that
 * was undone. The live tables are reopened afterwards, whether or not the run succeeded.
 */
#include "shell/UpdTab.h"

#include "platform/db/Database.h"
#include "platform/db/LiveTables.h"
#include "platform/db/OwnObjects.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/SoleUse.h"
#include "platform/sys/Dirscan.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

using namespace FormWidgets;

namespace
{
const QString Mislukt = QStringLiteral("Gereed...maar er is een fout opgetreden.");

// The work folder of the upgrade: emptied and made anew by every run.
void MaakWerkmapOpnieuw(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return; // never a folder relative to wherever the program was started
    const QString work = QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
    // A TempUpd that is itself a link is not emptied, since that would delete files in the folder
    // it points to.
    if (QFileInfo(work).isDir() && !QFileInfo(work).isSymLink()) {
        DoorloopMap(work, QStringLiteral("*"), [](const QString &folder, const QString &entry) {
            QFile::remove(folder + entry); // a link goes, not what it points at
            return true;
        });
        // Windows refuses to remove a folder that is the current directory of a process, so the
        // program steps out of it first.
        if (QDir::current().absolutePath() == QDir(work).absolutePath())
            QDir::setCurrent(dataFolder);
        // The emptied sub-folders; a link in them goes as a link. Errors are ignored here.
        QDir(work).removeRecursively();
    }
    QDir().mkpath(work);
}
} // namespace

TUpdateTabellenForm::TUpdateTabellenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateTabellenForm"));
    setWindowTitle(QStringLiteral("Update Tabellen"));
    setHelpContext(this, 139);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Te Update tabellen"), this));
    FileListBox = named(new QListWidget(this), "FileListBox");
    layout->addWidget(FileListBox);
    layout->addWidget(new QLabel(QStringLiteral("Resultaat"), this));
    ResultaatMemo = named(new QPlainTextEdit(this), "ResultaatMemo");
    ResultaatMemo->setReadOnly(true);
    layout->addWidget(ResultaatMemo, 1);
    StartBitBtn = button("StartBitBtn", QStringLiteral("&Starten update"), this);
    layout->addWidget(StartBitBtn, 0, Qt::AlignRight);
    connect(StartBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TUpdateTabellenForm::StartBitBtnClick));

    ZoekTabellen();
}

// Rebuilds the list from scratch, so it can be called again at any time. m_tabellen and the rows
// of FileListBox keep the same order, which VoerUpdateUit uses to highlight the table it is
// working on.
void TUpdateTabellenForm::ZoekTabellen()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    m_tabellen.clear();
    FileListBox->clear();
    for (const TableDef &def : TableDefs::all()) {
        // An optional table is made when a shop is set up for it, not by an upgrade.
        if (def.optional && !db.tableExists(def.name))
            continue;
        if (SchemaUpgrade::needsUpgrade(db, def))
            m_tabellen << def.name;
    }
    FileListBox->addItems(m_tabellen);
}

void TUpdateTabellenForm::schrijf(const QString &line)
{
    ResultaatMemo->appendPlainText(line);
}

void TUpdateTabellenForm::StartBitBtnClick()
{
    MaakWerkmapOpnieuw(RovenaDataModule->RovenaDataBase->dataFolder());
    // OK searches again and Cancel gives up, so VoerUpdateUit never starts with an empty list.
    while (m_tabellen.isEmpty()) {
        if (!Prompts::okCancel(QStringLiteral("Kan geen updatetabellen vinden!!")))
            return;
        ZoekTabellen();
    }
    VoerUpdateUit();
}

// Ends a run that got past the sole-use check. The button is enabled again because after a refused
// run the form stays open for another attempt.
void TUpdateTabellenForm::klaar(bool mislukt)
{
    StartBitBtn->setEnabled(true);
    if (mislukt)
        Prompts::error(Mislukt);
    else
        Prompts::information(QStringLiteral("Update gereed !"));
}

void TUpdateTabellenForm::VoerUpdateUit()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Held until the function returns, so it covers the checks, the transaction and the reopening
    // of the tables. When it is refused, nothing has been changed or disabled yet.
    SoleUse sole(*RovenaDataModule->Presence);
    if (!sole.acquired()) {
        Prompts::warning(SoleUse::refusedMessage());
        return;
    }

    StartBitBtn->setEnabled(false);
    schrijf(QStringLiteral("Start met update"));
    schrijf(QString(75, u'*'));
    schrijf(QString(75, u' '));
    // Optional so that the busy cursor can be ended early, before a closing message waits for the
    // user.
    std::optional<HourGlass> hourGlass(std::in_place);

    bool mislukt = false;
    // A data folder from elsewhere may bring code that the rebuilt tables would carry on.
    try {
        const QStringList foreign = OwnObjects::foreign(db);
        if (!foreign.isEmpty()) {
            Prompts::warning(OwnObjects::refusal(QStringLiteral("De database"), foreign,
                                                 QStringLiteral("de tabellen worden niet bijgewerkt.")));
            mislukt = true;
        }
    } catch (const DatabaseError &) {
        mislukt = true;
    }
    // The loop goes on after a hit, so one run names each table with foreign keys. A missing table
    // is skipped because it will be created, not converted. A table that cannot be examined also
    // blocks the run.
    for (const QString &name : m_tabellen) {
        try {
            if (db.tableExists(name) && SchemaUpgrade::hasForeignKeys(db, name)) {
                Prompts::warning(QStringLiteral("Tabel %1 bevat referential integreties\ren kan niet geconverteerd "
                                                "worden.\rAls u deze tabel alsnog wilt converteren zult u\reerst "
                                                "deze check moeten verwijderen in de DBD")
                                     .arg(name));
                mislukt = true;
            }
        } catch (const DatabaseError &) {
            mislukt = true;
        }
    }
    // Nothing has been written at this point, so there is nothing to undo. Unlike the end of the
    // function, this exit does not close the form.
    if (mislukt) {
        hourGlass.reset();
        klaar(true);
        return;
    }

    // Success lines wait here because a later table can still fail and take the earlier ones back
    // with it: if the third of three fails, the first two are undone as well.
    QStringList gelukt;
    {
        // The inner block ends the transaction before the tables are reopened. Leaving it without
        // a commit drops the changes, which is what the message about unchanged tables relies on.
        Transaction tx(db);
        for (int i = 0; i < m_tabellen.size() && !mislukt; ++i) {
            const QString &name = m_tabellen[i];
            FileListBox->setCurrentRow(i);
            // Lets the selected row repaint during the long run, while mouse and keyboard input is
            // held back so that the user cannot interfere halfway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The names come from TableDefs::all(), so a definition is expected for each and the
            // pointer is used without a check.
            const TableDef *def = TableDefs::find(name);
            try {
                if (db.tableExists(name)) {
                    SchemaUpgrade::upgrade(db, *def);
                    gelukt << QStringLiteral("Update van tabel %1 is successvol!").arg(name);
                } else {
                    db.createTable(*def);
                    gelukt << QStringLiteral("Nieuwe tabel: %1 is toegevoegd!").arg(name);
                }
            } catch (const DatabaseError &e) {
                schrijf(QStringLiteral("Update %1 is mislukt!!!").arg(name));
                schrijf(QStringLiteral("Foutmelding: %1").arg(e.message()));
                mislukt = true;
            }
        }
        // The commit itself can fail too. It then counts as a failed run, and the success lines
        // are not shown.
        if (!mislukt) {
            try {
                tx.commit();
            } catch (const DatabaseError &e) {
                schrijf(QStringLiteral("Foutmelding: %1").arg(e.message()));
                mislukt = true;
            }
        }
    }
    if (mislukt)
        schrijf(QStringLiteral("Er is niets gewijzigd: alle tabellen hebben hun oude structuur en al hun "
                               "gegevens behouden."));
    else
        for (const QString &line : gelukt)
            schrijf(line);
    // The running program goes on with the new structures.
    LiveTables::reopen(db);

    schrijf(QString(44, u' '));
    schrijf(QStringLiteral("Einde update"));
    schrijf(QString(50, u'='));
    hourGlass.reset();
    klaar(mislukt);
    accept();
}
