#pragma once

#include <QDialog>

class DataGrid;
class KeysetModel;
class QPushButton;
class RecordNavigator;

// "Zoeken kassabon": the settled receipts of every till, to choose one for a copy. The grid holds
// a window of them by number, opening on the last, so a year of receipts opens as quickly as a day.
class TZoekenKassaHoofdForm : public QDialog
{
    Q_OBJECT
public:
    TZoekenKassaHoofdForm();

    bool Geselecteerd = false;
    int GekozenBonnummer = 0;

    DataGrid *KassaHfdDBGrid;
    RecordNavigator *KassaHfdDBNavigator;
    QPushButton *SelecterenBitBtn, *AfsluitenBitBtn;

    void SelecterenBitBtnClick();
    void AfsluitenBitBtnClick();

    // The receipt numbers the grid holds (its window of the list), in order.
    QList<int> listedNumbers() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveTo(int row);
    int numberAt(int row) const;
    KeysetModel *m_model;
};
