#pragma once

#include "stock/CatalogueRun.h"

#include <QString>

class QFileSystemModel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;

// Reads the wholesaler Kruitbosch's ordering-system export Artikelen.txt from its export folder
// into the parts catalogue, under the key "KRU". The folder is kept in the settings file.
class TInlezenKruitboschForm : public CatalogueImportDialog
{
    Q_OBJECT
public:
    explicit TInlezenKruitboschForm(QWidget *parent = nullptr);

    QTreeView *DirectoryListBox1;
    QListWidget *FileListBox; // the export files of the chosen folder
    QPushButton *StartBitBtn;
    QPushButton *SluitenBitBtn;
    QProgressBar *InlezenProgressBar;

    // The folder chosen in the folder view.
    QString map() const { return m_folder; }
    void KiesMap(const QString &folder);
    void StartBitBtnClick();

private:
    QFileSystemModel *m_folders;
    QString m_folder;
};
