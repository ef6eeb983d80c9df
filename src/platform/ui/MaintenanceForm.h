#pragma once

#include "platform/ui/EditForm.h"

#include <QString>
#include <optional>

class DigitsEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class Table;

// The maintenance form every master-data file shares: a number field to find a record by its key,
// a data panel that is editable only while a record is being inserted or changed, a record
// navigator and the buttons Zoeken, Nieuw, Wijzigen, Verwijderen, Opslaan, Annuleren and Afsluiten.
//
// The edit base with a key search and a navigator. A form makes its own cursor, builds its fields
// into GegevensPanel, binds them through binder() and calls setUp() with its table and settings, in
// any order; it overrides the hooks below only where it differs from the pattern.
class MaintenanceForm : public EditForm
{
    Q_OBJECT
public:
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

    QWidget *ZoekPanel;
    QLabel *NummerLabel;
    DigitsEdit *ZoekEdit;
    QLineEdit *NummerDBEdit; // hidden, bound to the key
    RecordNavigator *DBNavigator;
    QPushButton *ZoekenBitBtn;
    QPushButton *InvoegenBitBtn;
    QPushButton *VerwijderenBitBtn;

    void ZoekenBitBtnClick();
    void InvoegenBitBtnClick();
    void WijzigenBitBtnClick() override;
    void VerwijderenBitBtnClick();
    void OpslaanBitBtnClick() override;
    void AnnulerenBitBtnClick() override;

    void done(int result) override;

protected:
    // Opens the table (when closed; it is then closed with the form) and wires the pattern to it.
    // Call once.
    void setUp(Table &table, const Settings &settings);
    Table &table() const { return *m_table; }
    const Settings &settings() const { return m_settings; }

    // "&Zoeken": the form's look-up; the key chosen, or nothing.
    virtual std::optional<QString> lookUpKey() { return std::nullopt; }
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
    void showButtons(bool editing) override;
    void startNew(bool viaChange);
    void showKeyOfRecord();
    void keyTyped(const QString &text);
    void updateNavigator();
    void focusZoekEdit();
    void orderTabs();
    QString keyText() const;

    Table *m_table = nullptr;
    Settings m_settings;
    bool m_openedTable = false;
    bool m_settingKey = false;
    bool m_tabsOrdered = false;
};
