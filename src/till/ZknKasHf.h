#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;
class QStandardItemModel;
class RecordNavigator;

// "Zoeken kassabon": the settled receipts of every till, to choose one for a copy.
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

    // The receipt numbers listed, in order.
    QList<int> listedNumbers() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveTo(int row);
    QStandardItemModel *m_model;
};
