#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// Brings the tables in the database to the structures this release declares: a missing table is
// made, a table whose structure differs is rebuilt with its rows. The whole run is one
// transaction under sole use, so a failure anywhere leaves every table as it was.
class TUpdateTabellenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdateTabellenForm(QWidget *parent = nullptr);

    QListWidget *FileListBox;
    QPlainTextEdit *ResultaatMemo;
    QPushButton *StartBitBtn;

    // The declared tables that are missing or differ, read again.
    void ZoekTabellen();
    void StartBitBtnClick();

private:
    void VoerUpdateUit();
    void schrijf(const QString &line);
    void klaar(bool mislukt);
    QStringList m_tabellen;
};
