#pragma once

#include <QDialog>
#include <QString>

class DataGrid;
class QPushButton;
class Table;

// "In bestelling": the open order lines of one article, read-only.
class TInBestellingForm : public QDialog
{
    Q_OBJECT
public:
    TInBestellingForm(const QString &levKey, const QString &artikelNr);

    Table *BestelTable;
    DataGrid *BestelDBGrid;
    QPushButton *OkBitBtn;
};
