#pragma once

#include "reports/ButtonClosedDialog.h"

class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

// "Onderhoud brieven": the letters folder as a folder tree and the files of the folder chosen; a
// new letter, opening a letter in the word processor, deleting one. Closes only through
// "&Afsluiten".
class TOnderhoudBrievenForm : public ButtonClosedDialog
{
    Q_OBJECT
public:
    explicit TOnderhoudBrievenForm(QWidget *parent = nullptr);

    QTreeView *BrievenDirectoryListBox;
    QListWidget *BrievenFileListBox;
    QPushButton *NieuwBitBtn;
    QPushButton *WijzigenBitbtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *AfsluitenBitBtn;

    // The folder shown, inside the letters folder.
    QString folder() const { return m_folder; }
    void KiesMap(const QString &folder);
    void NieuwBitBtnClick();
    void WijzigenBitbtnClick();
    void VerwijderenBitBtnClick();

private:
    void readFiles();
    // The file selected, with its path; empty (after saying so) when none is.
    QString selectedLetter();

    QFileSystemModel *m_folders;
    QString m_folder;
};
