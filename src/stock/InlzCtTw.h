#pragma once

#include "stock/CatalogueRun.h"

#include <QString>
#include <QVector>

class ImportRow;
class QListWidget;
class QPushButton;
class TAscii2DB;
class Table;

// "Inlezen catalogi tweewielers": reads the ticked catalogues of the two-wheeler catalogue folder
// into the two-wheeler articles, adding new models and refreshing known ones. Each catalogue keeps
// its rejected lines in <base>-Fout.txt; one message before the closing one names every catalogue
// that was not read whole.
class TInlezenTweeWielerCatalogieForm : public CatalogueImportDialog
{
    Q_OBJECT
public:
    explicit TInlezenTweeWielerCatalogieForm(QWidget *parent = nullptr);

    QListWidget *TweewielCheckListBox;
    QPushButton *InlezenBitBtn;
    QPushButton *SluitenBitBtn;
    TAscii2DB *InlezenCatTw;

    void InlezenBitBtnClick();
    void InlezenCatTwPrePost(TAscii2DB &sender, ImportRow &row, bool &okToPost);

private:
    // false ends the run.
    bool InlezenCatalogus(int row, CatalogueRunReport &report);

    Table *TweeWielersTable;
    Table *MerkenTable;
    Table *LeveranTable;
    QString m_folder;
    int m_modelJaar = 0;
    QString m_merk;
    int m_merkNr = 0;
    int m_leverancierNr = 0;
    QVector<int> m_prePostFields;
};
