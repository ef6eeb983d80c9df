#pragma once

#include <QDialog>

class DataGrid;
class Database;
class QPushButton;
class QRadioButton;
class ScratchListGrid;

// "Leveringen inboeken": every open two-wheeler order line, sorted by delivery week or by article
// number. "&Boeken" books what arrived for the current line: the article's stock, its placeholder
// bikes and the line's delivered count, in one transaction. Lines are changed and deleted here too.
// The list is worked out into a scratch table of this workstation and rebuilt after every action.
class TLeveringenForm : public QDialog
{
    Q_OBJECT
public:
    TLeveringenForm();

    QRadioButton *LeverweekRadioButton, *ArtikelnummerRadioButton;
    DataGrid *LeveringenDBGrid;
    QPushButton *BoekenBitBtn, *WijzigenBitBtn, *VerwijderenBitBtn, *AfsluitenBitBtn;

    // Builds the list anew in the order chosen (VulLeveringen).
    void VulLeveringen();
    void BoekenBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderenBitBtnClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database *m_db;
    ScratchListGrid *m_list;
    bool m_shown = false;
};
