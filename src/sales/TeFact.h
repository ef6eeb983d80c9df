#pragma once

#include <QDialog>
#include <QString>

class Database;
class DataGrid;
class KeysetModel;
class QPushButton;

// "Nog te factureren orders": the open orders (FACTUUR Status 0) in number order, with their
// customer's name and the beginning of their memo. Open repair orders (Soort "Particulier") are
// listed only when the setting TEFAKTUREREN is "ALLES". A double click or Enter on a row picks
// that order; the opener reads OrderGekozen and the picked order's fields after the modal call.
// The grid holds a window of the orders by number, read on as it scrolls.
class TTeFactForm : public QDialog
{
    Q_OBJECT
public:
    TTeFactForm(Database &database, const QString &teFaktureren);

    bool OrderGekozen = false;
    int OrderNummer = 0;
    int Klant = 0;
    QString Soort;
    QString Memo;

    DataGrid *TeFactDBGrid;
    QPushButton *AfsluitenBitBtn;

private:
    void pick(int row);

    KeysetModel *m_model;
};
