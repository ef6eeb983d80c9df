#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

// For support: the files that hold the engine's locks (or, on a server, its connection and lock
// counts), this program's connection and open tables, with a server the other connections and
// what they hold, and the program's windows. Not modal, always on top.
class TSysMonForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSysMonForm(QWidget *parent = nullptr);
    ~TSysMonForm() override;

    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPlainTextEdit *Memo1;
    QTimer *Timer1;

    QAction *AutomaticItem;
    QAction *ManualItem;
    QAction *RateItem;
    QAction *RefreshItem;
    QAction *ActiveItem;
    QAction *StateItem;
    QAction *OwnerItem;
    QAction *DatabaseDirItem;
    QAction *NetDirItem;
    QAction *DatabasesItem;
    QAction *ComponentsItem;

    // Both start as the data folder and are kept for the rest of the run.
    static QString DatabaseDir;
    static QString NetDir;

    void Refresh();
    void RateItemClick();

private:
    void refreshLockBoxes();
    void listDatabases();
    void listComponents();
};

// The open monitor, if any. The main window closes it before the data module goes.
extern QPointer<TSysMonForm> SysMonForm;
void OpenSysMon();
void CloseSysMon();
