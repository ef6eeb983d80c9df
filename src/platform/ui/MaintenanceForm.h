#pragma once

#include "platform/ui/EditForm.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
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
//
// The key of a record being changed stays as stored: the number field is read-only meanwhile, so a
// number typed over cannot renumber the record and orphan what refers to it.
//
// A table keyed by text fields (the lock catalogue: brand and description) names them in
// Settings::textKey: the search panel then holds one edit per part in place of the number field
// and "&Zoeken", and a record is found by all parts, ignoring case, whenever the last part is
// typed. While browsing the edits follow the current record (navigator, look-ups); "&Nieuw" empties
// them for the new key; while changing they are off, so the record keeps the key it is stored under.
//
// The stock articles are keyed by supplier key and article number: articleKey() gives that key of
// two search edits, ZoekEditLev (upper case) and ZoekEditArt (as typed), for textKey.
class MaintenanceForm : public EditForm
{
    Q_OBJECT
public:
    // What "&Wijzigen" changes.
    enum class ChangeRule {
        ShownRecord, // the record shown; an empty table asks whether to add one
        TypedKey,    // the record whose key is typed; an unknown key starts a new record with it
        ExistingKey, // the record whose key is typed; an unknown key gives unknownKeyMessage
    };

    // One part of a text key: its field, the search edit it is typed into, the hidden edit bound to
    // it, and the message of a save with the part left empty.
    struct KeyPart {
        QString field;
        QString label;
        QString editName;
        QString dataEditName;
        QString emptyMessage;
        bool upperCase = true; // what is typed shows in capitals
    };

    // The article key: ZoekEditLev over LevKey (upper case, labelled "Artikel") and ZoekEditArt over
    // articleField (as typed), both with emptyMessage for a save that leaves one empty. The hidden
    // data edits are LevKeyDBEdit and ArtikelDBEdit.
    static QList<KeyPart> articleKey(const QString &articleField, const QString &emptyMessage);

    struct Settings {
        QString keyField = QStringLiteral("Nummer");
        QString nameField = QStringLiteral("Naam"); // named in the delete question
        QWidget *nameEdit = nullptr;                // gets the focus when a record is changed
        QString emptyKeyMessage;                    // Opslaan with an empty number field
        QString duplicateKeyMessage;                // Opslaan under a key that is taken
        bool duplicateKeyAsNotice = false;          // that message in a notice box, not an error box
        ChangeRule changeRule = ChangeRule::ShownRecord;
        QString emptyTableQuestion; // ShownRecord: asked when Wijzigen finds no records
        QString noKeyMessage;       // TypedKey: Wijzigen with an empty number field
        // Nieuw proposes the highest key + 1 and puts the cursor in nameEdit.
        bool proposeNextKey = false;
        // The key of text fields, in key order; empty for a number key in ZoekEdit.
        QList<KeyPart> textKey;
        // ExistingKey: Wijzigen or Verwijderen with a typed key that names no record.
        QString unknownKeyMessage;
        // Typing a text key that names no record blanks these edits on screen.
        QList<QLineEdit *> blankWhenNotFound;

        // Nieuw takes the new record's number from here (a counter that hands every number out
        // once) and puts the cursor in nameEdit; a DatabaseError it throws is shown and the form
        // stays browsing.
        std::function<qint64()> takeNewKey;
        // Typing a number that names no record blanks the whole data panel on screen (the record
        // itself is untouched); leaving the number field shows the current record again.
        bool blankPanelWhenNotFound = false;
        // The form's own look-up buttons replace "&Zoeken"; they, and any other widget listed,
        // work only while browsing, as Nieuw and the navigator do.
        bool zoekenButton = true;
        QList<QWidget *> browseOnlyWidgets;
        // The delete question for the record shown (by default "Wilt U <name> verwijderen ?") and
        // a second question asked after a Yes to it (none when empty).
        std::function<QString()> deleteQuestion;
        QString deleteSecondQuestion;
        // The navigator's object name, when the form names its own.
        QString navigatorName;
        // Counts that other roads move too (a stock that sales and deliveries change). A record
        // being changed saves each as the user's change on top of the count as stored under the
        // row's lock at the save, so what another workstation booked meanwhile stays counted; a
        // new record saves what was typed. Settings such as a minimum stay absolute.
        QStringList sharedCounts;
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
    // A text key's search edits and hidden data edits, in key order (empty for a number key).
    QList<QLineEdit *> ZoekKeyEdits;
    QList<QLineEdit *> KeyDBEdits;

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
    // Why the record shown cannot be deleted, or nothing. Asked before the delete questions (the
    // message is shown and nothing asked, so no one answers questions only to be refused) and
    // again inside the delete's transaction, for a row another workstation wrote meanwhile.
    virtual std::optional<QString> deleteRefusal() { return std::nullopt; }
    // After the delete was confirmed, before its transaction; false keeps the record.
    virtual bool mayDelete() { return true; }
    // Inside the delete's transaction, before the record is deleted; false keeps the record.
    virtual bool beforeDelete() { return true; }
    // After the record's changes were cancelled.
    virtual void afterCancel() {}
    // A text key was typed while browsing: found tells whether it names a record (which is now the
    // current one). By default a key that names none blanks Settings::blankWhenNotFound.
    virtual void typedKeyLocated(bool found);
    // The panel blanked for an unknown number shows the current record again: the form's widgets
    // that are not bound follow.
    virtual void panelShownAgain() {}
    // The message of a save refused as a duplicate key; by default the settings' one.
    virtual QString duplicateKeyMessage() { return m_settings.duplicateKeyMessage; }

    // A shared count (Settings::sharedCounts) of the record as stored now; locked: under the row's
    // lock, inside the save's transaction.
    int storedCount(const QString &field, bool locked) const;
    // What the save gives a shared count when stored is the count stored now: stored moved by what
    // the user changed since "&Wijzigen"; while not changing, the record's value.
    int countToSave(const QString &field, int stored) const;
    // The record's count now stands for stored: a form that put a value of its own in it (a
    // refused count set back) moves from there.
    void rebaseCount(const QString &field, int stored);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showButtons(bool editing) override;
    // False when no number could be taken for the new record (after its message).
    bool startNew(bool viaChange);
    void blankPanel();
    void showPanelAgain();
    void startChange();
    // Inside the save's transaction: every shared count becomes its countToSave under the row's lock.
    void saveSharedCounts();
    // The typed key into the record being inserted; false (after its message) when it is missing.
    bool storeKey();
    // The record as the delete question names it.
    QString recordName() const;
    void showKeyOfRecord();
    void keyTyped(const QString &text);
    void textKeyTyped();
    bool hasTextKey() const { return !m_settings.textKey.isEmpty(); }
    void buildTextKey();
    // The text key typed names a record: it becomes the current one.
    bool findTypedTextKey();
    QWidget *firstKeyEdit() const;
    void setKeyEditable(bool editable);
    void focusZoekEdit();
    void orderTabs();
    QString keyText() const;

    Table *m_table = nullptr;
    Settings m_settings;
    bool m_openedTable = false;
    bool m_settingKey = false;
    bool m_locatingTyped = false;
    bool m_tabsOrdered = false;
    bool m_panelBlanked = false;
    // While changing: the record's shared counts as "&Wijzigen" found them.
    QHash<QString, int> m_countBases;
};
