#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class DigitsEdit;
class FieldBinder;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class Table;

// The maintenance form every master-data file shares: a number field to find a record by its key,
// a data panel that is editable only while a record is being inserted or changed, a record
// navigator and the buttons Zoeken, Nieuw, Wijzigen, Verwijderen, Opslaan, Annuleren and Afsluiten.
//
// A form builds its fields into GegevensPanel, binds them through binder(), and calls setUp() with
// its table and settings; it overrides the hooks below only where it differs from the pattern.
class MaintenanceForm : public QDialog
{
    Q_OBJECT
public:
    enum class State { Browsing, Inserting, Changing };

    // What "&Wijzigen" changes.
    enum class ChangeRule {
        ShownRecord, // the record shown; an empty table asks whether to add one
        TypedKey,    // the record whose key is typed; an unknown key starts a new record with it
    };

    struct Settings {
        QString keyField = QStringLiteral("Nummer");
        QString nameField = QStringLiteral("Naam"); // named in the delete question
        QWidget *nameEdit = nullptr;                // gets the focus when a record is changed
        QString emptyKeyMessage;                    // Opslaan with an empty number field
        QString duplicateKeyMessage;                // Opslaan under a key that is taken
        ChangeRule changeRule = ChangeRule::ShownRecord;
        QString emptyTableQuestion; // ShownRecord: asked when Wijzigen finds no records
        QString noKeyMessage;       // TypedKey: Wijzigen with an empty number field
        // Nieuw proposes the highest key + 1 and puts the cursor in nameEdit.
        bool proposeNextKey = false;
    };

    explicit MaintenanceForm(QWidget *parent = nullptr);
    ~MaintenanceForm() override;

    State state() const { return state_; }

    QWidget *ZoekPanel;
    QLabel *NummerLabel;
    DigitsEdit *ZoekEdit;
    QLineEdit *NummerDBEdit; // hidden, bound to the key
    QWidget *GegevensPanel;
    RecordNavigator *DBNavigator;
    QPushButton *ZoekenBitBtn;
    QPushButton *InvoegenBitBtn;
    QPushButton *WijzigenBitBtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *OpslaanBitBtn;
    QPushButton *AnnulerenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void ZoekenBitBtnClick();
    void InvoegenBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();

    void done(int result) override;

protected:
    // Opens the table (when closed) and wires the pattern to it. Call once, at the end of the
    // form's constructor.
    void setUp(Table &table, const Settings &settings);
    Table &table() const { return *table_; }
    FieldBinder &binder() const { return *binder_; }
    const Settings &settings() const { return settings_; }

    // "&Zoeken": the form's look-up; the key chosen, or nothing.
    virtual std::optional<QString> lookUpKey() { return std::nullopt; }
    // After the buttons and the panel were set for a new state. viaChange: Wijzigen started it.
    virtual void stateEntered(State state, bool viaChange)
    {
        Q_UNUSED(state);
        Q_UNUSED(viaChange);
    }
    // Before the save's transaction, after the panel and the key went into the record: false keeps
    // the form in its state. The place for checks that show a message or ask, so that no other
    // workstation waits on the open transaction while the user reads.
    virtual bool mayPost() { return true; }
    // Inside the save's transaction, just before the record is posted: false keeps the form in its
    // state. Rows of other tables that must change with the record are written here, so they go or
    // stay with it; a DatabaseError thrown here is reported as a failing post.
    virtual bool beforePost() { return true; }
    // After the delete was confirmed, before its transaction; false keeps the record.
    virtual bool mayDelete() { return true; }
    // Inside the delete's transaction, before the record is deleted; false keeps the record.
    virtual bool beforeDelete() { return true; }
    // After the record's changes were cancelled.
    virtual void afterCancel() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBrowseButtons();
    void setEditButtons();
    void enterState(State state, bool viaChange);
    void startNew(bool viaChange);
    void showKeyOfRecord();
    void keyTyped(const QString &text);
    void updateNavigator();
    void focusZoekEdit();
    void orderTabs();
    QString keyText() const;

    Table *table_ = nullptr;
    FieldBinder *binder_ = nullptr;
    Settings settings_;
    State state_ = State::Browsing;
    bool settingKey_ = false;
    bool tabsOrdered_ = false;
};
