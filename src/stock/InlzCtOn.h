#pragma once

#include "stock/CatalogueRun.h"

#include <QString>

class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class Table;

// Reads the wholesalers' catalogues the user ticks into the parts catalogue. Each catalogue in the
// parts catalogue folder is a definition <name>.ini, whose supplier name chooses the reader, and
// the article file <name>.txt.
class TInlezenCatalogiOnderdelenForm : public CatalogueImportDialog
{
    Q_OBJECT
public:
    explicit TInlezenCatalogiOnderdelenForm(QWidget *parent = nullptr);

    QListWidget *OnderdeelCheckListBox;
    QListWidget *FileListBox; // hidden: the definitions, item i belongs to check-list item i
    QPushButton *InlezenBitBtn;
    QPushButton *SluitenBitBtn;
    QProgressBar *InlezenProgressBar;
    QStatusBar *LeverancierStatusBar;

    void InlezenBitBtnClick();

protected:
    // The suppliers, and the catalogues of the folder listed unticked.
    void FormCreate();
    void FormClose(QCloseEvent *event) override;

private:
    void InlezenCatalogi(const QString &catalogue, CatalogueRunReport &report);

    Table *LeveranTable;
    QString m_folder;
    QString m_definition;
    QString m_articleFile;
    QString m_supplier;
};
