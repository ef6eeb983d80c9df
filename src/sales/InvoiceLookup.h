#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class Database;
class DataGrid;
class KeysetModel;
class QPushButton;
class RecordNavigator;

// What the invoice look-ups share: the invoices (Status above 0) of one query with the customer's
// name, address and place and the amount paid, in number order with the cursor on the highest;
// the navigator, " &Selecteren" (the default button, also Enter and a double click in the grid) and
// "&Afsluiten". The opener reads Geselecteerd and GekozenFactuur right after the modal call. A
// member gives its caption, its filter, the column it shows first and what it checks on selection.
// The grid holds a window of the invoices, read by number: opening on the highest, the navigator's
// first and last and scrolling cost the same over a hundred invoices or a hundred thousand.
class InvoiceLookup : public QDialog
{
    Q_OBJECT
public:
    ~InvoiceLookup() override;

    bool Geselecteerd = false;
    int GekozenFactuur = 0;

    DataGrid *FactuurDBGrid;
    RecordNavigator *FactuurDBNavigator;
    QPushButton *SelecterenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void SelecterenBitBtnClick();
    void reject() override;

    // The invoice numbers the grid holds (its window of the list), in its order.
    QList<int> listedNumbers() const;

protected:
    // The column before the number: none, the frame number or the licence plate.
    enum class Lead { None, FrameNr, Kenteken };
    struct Settings {
        const char *objectName;
        QString caption;
        int helpTopic = 0;
        Lead lead = Lead::None;
        bool repairNotesOnly = false; // only documents of Soort "Particulier"
        int klant = 0;                // only this customer's; 0: every customer
        bool openOnly = false;        // shows Openstaand in place of Bedrag; only an open invoice is chosen
    };
    InvoiceLookup(Database &db, const Settings &settings);

    void showEvent(QShowEvent *event) override;

private:
    struct Row {
        int number;
        QString lead;
        qint64 openCents;
    };
    Row rowOf(const QList<QVariant> &values) const;
    void moveTo(int row);
    void showPosition();

    Database &m_db;
    Settings m_settings;
    KeysetModel *m_model;
};
