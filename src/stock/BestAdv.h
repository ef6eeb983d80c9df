#pragma once

#include <QDialog>

class DataGrid;
class Database;
class QComboBox;
class QProgressBar;
class QPushButton;
class ScratchListGrid;

// "Besteladvies": the two-wheeler articles (of one brand, or of all) whose stock, counting what is
// on order, has fallen below their minimum, with the quantity to order; an advice line becomes an
// order line through "Naar in bestelling overboeken". The advice is worked out into a scratch
// table of this workstation, anew on every brand choice and after every order.
class TBesteladviesForm : public QDialog
{
    Q_OBJECT
public:
    TBesteladviesForm();

    QComboBox *MerkComboBox;
    DataGrid *AdviesDBGrid;
    QProgressBar *TweewielerProgressBar;
    QPushButton *BestellenBitBtn, *AfsluitenBitBtn;

    // Builds the advice for the brand chosen.
    void MerkComboBoxChange();
    // "&Bestellen", a double click or Enter in the grid.
    void BestellenBitBtnClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database *m_db;
    ScratchListGrid *m_list;
    QString m_builtFor; // the brand text the advice was last built for
    bool m_shown = false;
};
