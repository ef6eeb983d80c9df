#pragma once

#include <QDialog>
#include <QString>

class DataGrid;
class Database;
class QPushButton;
class RecordNavigator;
class RepairFormFields;
class ServiceTurnsPanel;
class Table;
struct TableDef;

// "Historie verkochte tweewielers": the bikes of the repair form's customer, bought or brought in
// for repair, with their service turns; choosing one hands its brand, type, frame number and plate
// back to the repair form.
class TKlantTweewielerForm : public QDialog
{
    Q_OBJECT
public:
    TKlantTweewielerForm(Database &db, const RepairFormFields &repair);
    ~TKlantTweewielerForm() override;

    // The list of bikes, a scratch table of this connection.
    static TableDef scratchDefinition();

    bool BeurtWijzigen = false;
    bool Geselecteerd = false;
    QString GekozenMerk, GekozenType, GekozenFrameNr, GekozenKenteken;

    Table *TempHiTwTable;
    DataGrid *TweewielersDBGrid;
    RecordNavigator *TweewielersDBNavigator;
    ServiceTurnsPanel *Servicebeurten;
    QPushButton *ServicebeurtBitBtn;
    QPushButton *AfsluitenBitBtn;

    void TweewielersDBGridChoose();
    void ServicebeurtBitBtnClick();
    void BeurtenDBGridChoose();

protected:
    void done(int result) override;

private:
    void fill();
    void bikeChanged();
    void closeScratch();
    // The list again after a step that may have outlived the connection it was made on: made again
    // from the tables when it went with a lost one (the user told), else read again.
    void refreshList();

    Database &m_db;
    const RepairFormFields &m_repair;
    quint64 m_builtOn = 0; // the connection the list was made on
};
