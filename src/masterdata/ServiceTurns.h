#pragma once

#include <QDate>
#include <QGroupBox>

class DataGrid;
class Database;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;
class RecordNavigator;
class RepairFormFields;

// A navigator that moves the current row of a grid of read rows; after a click the grid has the
// focus, and the buttons follow the row (first and prior off on the first, next and last on the last).
void navigateRows(RecordNavigator *navigator, DataGrid *grid);

// The "Tweewielers" group at the top of a bike form: its grid of bikes and their navigator.
void addBikesBox(QWidget *form, QVBoxLayout *layout, DataGrid *&grid, RecordNavigator *&navigator);

// The "Servicebeurten" grid under a list of bikes: the turns of one frame number in date order,
// and the turn form opened on them.
class ServiceTurnsPanel : public QGroupBox
{
    Q_OBJECT
public:
    ServiceTurnsPanel(Database &db, QWidget *parent);
    // The panel under a form's list of bikes, then its buttons "  &Servicebeurt toevoegen" and
    // "&Afsluiten" at the right.
    static ServiceTurnsPanel *addBelow(QWidget *form, QVBoxLayout *layout, Database &db, QPushButton *&servicebeurt,
                                       QPushButton *&afsluiten);

    DataGrid *BeurtenDBGrid;
    RecordNavigator *BeurtenDBNavigator;

    // Reads the turns of that bike again; the same turn stays selected where it still exists.
    void showTurns(const QString &frameNr);
    bool hasTurns() const;
    QDate selectedDate() const;
    QString frameNr() const { return m_frameNr; }

    // Sets HistorieBron, shows the turn form for the bike (change: the selected turn) and reads
    // the turns again; the grid then has the focus.
    void openTurnForm(const QString &bron, bool change, const RepairFormFields *repair = nullptr);

signals:
    // Enter or a double click on a turn.
    void turnChosen();

private:
    Database &m_db;
    QStandardItemModel *m_model;
    QString m_frameNr;
};
