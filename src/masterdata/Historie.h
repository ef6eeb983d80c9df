#pragma once

#include <QDialog>
#include <QString>

class DataGrid;
class QPushButton;
class RecordNavigator;
class Table;
class TableModel;
class TOnderhoudKlantGegevensForm;

// "Historie per factuur": every order, invoice and repair note of the customer shown in the customer
// form, in document-number order, with the two-wheeler, part and labour lines of the document under
// the cursor; "  &Kopie factuur" opens the copy of that document. Read-only.
class THistorischForm : public QDialog
{
    Q_OBJECT
public:
    // Reads the customer form's number field and its current customer once, when made.
    explicit THistorischForm(TOnderhoudKlantGegevensForm &klantForm);

    Table *FactuurTable;
    Table *FactrglTable;
    Table *Rgl2wielTable;
    Table *RglOnderTable;
    Table *RglWerkpTable;
    Table *MerkenTable;
    Table *PersoneelTable; // Nummer and Naam only: the mechanic's name

    DataGrid *FactuurDBGrid;
    RecordNavigator *FactuurDBNavigator;
    DataGrid *Order2WielerDBGrid;
    DataGrid *RglOnderDBGrid;
    DataGrid *RglWerkpDBGrid;
    QPushButton *KopieFactuurBitBtn;
    QPushButton *AfsluitenBitBtn;

    void KopieFactuurBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QList<Table *> m_tables; // in the order they open
};
