#pragma once

#include "workshop/RepairOrderTarget.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class Database;
class DataGrid;
class KeysetModel;
class QPushButton;

// The lists of open repair orders (FACTUUR Status 0, Soort "Particulier") with the customer's name
// ("ONBEKENDE KLANT" when the customer is gone), the mechanic's name and the beginning of the memo
// in red. A double click or Enter on a row hands that order to the target and closes the list;
// "&Afsluiten" or Escape closes it without a choice. A member gives its caption, its order, its
// columns and the row it opens on. The grid holds a window of the orders, read in the list's order
// from where it opens, so a long list costs no more to open than a short one.
class RepairOrderList : public QDialog
{
    Q_OBJECT
public:
    ~RepairOrderList() override;

    DataGrid *FactuurDBGrid;
    QPushButton *AfsluitenBitBtn;

    // The order numbers the grid holds (its window of the list), in its order.
    QList<int> listedNumbers() const;

protected:
    enum class Order { Planning, ReparatieNummer };
    enum class Column { Nummer, Gereed, Tijd, Monteur, Klantnaam, ReparatieNr, Bedrag };
    enum class Start { FirstDueToday, First };
    struct Settings {
        const char *objectName;
        QString caption;
        Order order;
        Start start;
        RepairOrderLookup lookup;
        // The columns in the member's order; the memo, in red, is always the last.
        QList<Column> columns;
        QString memoHeading;
    };
    RepairOrderList(Database &database, RepairOrderTarget &target, const Settings &settings);

    void showEvent(QShowEvent *event) override;

private:
    ChosenRepairOrder orderAt(int row) const;
    void choose(int row);

    Database &m_db;
    RepairOrderTarget &m_target;
    Settings m_settings;
    KeysetModel *m_model;
};
