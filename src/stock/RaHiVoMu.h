#pragma once

#include <QDialog>
#include <QString>

class DataGrid;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class Table;
class TableModel;

// "Raadplegen voorraadmutaties": the stock mutations of one article in time order, read-only. The
// opener sets the article's key, description and stock in the public fields before the modal call;
// the form reads no other form.
class TRaadplegenVoMutForm : public QDialog
{
    Q_OBJECT
public:
    TRaadplegenVoMutForm();

    QString ArtikelCode;
    QString LevKey;
    QString Omschrijving;
    QString Voorraad;

    Table *VomutTable;
    QLineEdit *OmschrijvingEdit;
    QLineEdit *VoorraadEdit;
    DataGrid *VoMutDBGrid;
    RecordNavigator *VomutDBNavigator;
    QPushButton *AfsluitenBitBtn;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void showArticle();

    TableModel *m_model = nullptr;
};
