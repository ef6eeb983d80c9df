#pragma once

#include "reports/ButtonClosedDialog.h"

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Onderhoud brieven": the letters folder as a folder tree and the files of the folder chosen; a
// new letter, opening a letter in the word processor, deleting one. Closes only through
// "&Afsluiten".
class TOnderhoudBrievenForm : public ButtonClosedDialog
{
    Q_OBJECT
public:
    explicit TOnderhoudBrievenForm(QWidget *parent = nullptr);

    QTreeWidget *BrievenDirectoryListBox;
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
    // The folder and the folders under it, links left out (they may lead out or round).
    void addFolders(QTreeWidgetItem *item, const QString &folder);
    void readFiles();
    // The file selected, with its path; empty (after saying so) when none is.
    QString selectedLetter();

    QString m_folder;
};
