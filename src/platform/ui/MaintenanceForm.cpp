/*
 * Runs a dialog that finds, adds, changes and deletes records of one table, keyed by a number or
 * by several text parts. The constructor only builds the controls; setUp() must follow to attach a
 * table and enter Browsing, the state in which a typed key is searched. Typing moves the table's
 * cursor, and the table's recordChanged signal writes the key back into the search field, so
 * m_settingKey and m_locatingTyped keep these two directions from setting each other off. Starting
 * a new record or a change opens a record edit and leaves Browsing; saving or cancelling returns
 * to it. Saving checks first, then writes in a transaction that may run more than once.
 */
#include "platform/ui/MaintenanceForm.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/OpenEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/RecordSource.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace
{

// The controls a user tabs to, in the order the layout shows them (rows, and in a row left to right).
void collectTabStops(QLayout *layout, QList<QWidget *> &stops)
{
    // An item that is neither a layout nor a widget, such as a stretch, is skipped. Nested layouts
    // are walked in place, so their controls keep their position among the neighbours.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QLayout *inner = item->layout()) {
            collectTabStops(inner, stops);
        } else if (QWidget *widget = item->widget()) {
            // A widget that takes Tab itself is one stop and is not searched further; a panel that
            // does not is replaced by the controls in its layout.
            if (widget->focusPolicy() & Qt::TabFocus)
                stops << widget;
            else if (widget->layout())
                collectTabStops(widget->layout(), stops);
        }
    }
}

} // namespace

using FormWidgets::button;

// Builds the controls without a table, so nothing here may read a record or the settings. The data
// panel and the buttons for changing, saving, cancelling and closing exist already when this body
// runs.
MaintenanceForm::MaintenanceForm(QWidget *parent) : EditForm(parent)
{
    ZoekPanel = new QWidget(this);
    ZoekPanel->setObjectName(QStringLiteral("ZoekPanel"));
    NummerLabel = new QLabel(QStringLiteral("Nummer"), ZoekPanel);
    NummerLabel->setObjectName(QStringLiteral("NummerLabel"));
    ZoekEdit = new DigitsEdit(ZoekPanel);
    ZoekEdit->setObjectName(QStringLiteral("ZoekEdit"));
    NummerLabel->setBuddy(ZoekEdit);
    // Stays hidden and read-only; setUp() binds it to the key field when the key is a number.
    NummerDBEdit = new QLineEdit(ZoekPanel);
    NummerDBEdit->setObjectName(QStringLiteral("NummerDBEdit"));
    NummerDBEdit->setReadOnly(true);
    NummerDBEdit->hide();
    auto *searchLayout = new QHBoxLayout(ZoekPanel);
    searchLayout->addWidget(NummerLabel);
    searchLayout->addWidget(ZoekEdit);
    searchLayout->addStretch();

    auto *controlPanel = new QWidget(this);
    controlPanel->setObjectName(QStringLiteral("ControlPanel"));
    DBNavigator = new RecordNavigator(controlPanel);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    InvoegenBitBtn = button("InvoegenBitBtn", QStringLiteral("&Nieuw"), controlPanel);
    VerwijderenBitBtn = button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), controlPanel);
    ZoekenBitBtn = button("ZoekenBitBtn", QStringLiteral("&Zoeken"), controlPanel);
    auto *controlLayout = new QHBoxLayout(controlPanel);
    controlLayout->addWidget(DBNavigator);
    for (QPushButton *button : {InvoegenBitBtn, WijzigenBitBtn, VerwijderenBitBtn, OpslaanBitBtn,
                                AnnulerenBitBtn, AfsluitenBitBtn, ZoekenBitBtn})
        controlLayout->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ZoekPanel);
    // The stretch of 1 gives the data panel the extra height when the window grows.
    layout->addWidget(GegevensPanel, 1);
    layout->addWidget(controlPanel);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &MaintenanceForm::ZoekenBitBtnClick));
    connect(InvoegenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &MaintenanceForm::InvoegenBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &MaintenanceForm::VerwijderenBitBtnClick));
    // Afsluiten accepts here, as the look-ups of these forms expect.
    disconnect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    // textChanged also fires when code calls setText(), which textEdited would not.
    // ZoekenBitBtnClick() relies on that to find the chosen record, and code that must not start a
    // search raises m_settingKey first.
    connect(ZoekEdit, &QLineEdit::textChanged, this, guardedSlot(this, &MaintenanceForm::keyTyped));
    ZoekEdit->installEventFilter(this);
}

// The derived form's destructor has already run, so a virtual call made from here no longer
// reaches that form's overrides.
MaintenanceForm::~MaintenanceForm()
{
    endOpenEdit(this, source());
}

// Keeps a pointer to the table, which must therefore outlive its use by the form. The settings are
// copied before the rest because buildTextKey() and the bindings read them.
void MaintenanceForm::setUp(Table &table, const Settings &settings)
{
    m_table = &table;
    m_settings = settings;
    // Remembers who opened the table: done() closes it only when it was opened here, so a caller's
    // open table stays open.
    if (!table.isActive()) {
        table.open();
        m_openedTable = true;
    }
    setSource(new TableRecord(table, this));
    if (hasTextKey()) {
        buildTextKey();
    } else {
        binder().bind(NummerDBEdit, m_settings.keyField);
        // As many digits as the key can hold: every number it takes can be typed.
        if (const int k = table.findField(m_settings.keyField); k >= 0)
            ZoekEdit->fitTo(table.fieldDef(k));
    }

    if (!m_settings.zoekenButton)
        ZoekenBitBtn->hide();
    if (!m_settings.navigatorName.isEmpty())
        DBNavigator->setObjectName(m_settings.navigatorName);
    DBNavigator->drive(table);
    connect(m_table, &Dataset::recordChanged, this, guardedSlot([this] { showKeyOfRecord(); }));

    // Browsing must be entered first, because showKeyOfRecord() fills text key fields only in that
    // state. The explicit call shows the key of the record the table already stands on, since the
    // signal was connected after the table was opened.
    enterState(State::Browsing);
    showKeyOfRecord();
}

// Replaces the number field with a visible edit for each key part and a hidden one bound to the
// same field. ZoekKeyEdits keeps the order of textKey, and the methods that search, store and show
// the key pair them by index. The list must hold at least one part, and a second call would add a
// second set.
void MaintenanceForm::buildTextKey()
{
    NummerLabel->hide();
    ZoekEdit->hide();
    ZoekenBitBtn->hide();
    // The cast holds because the constructor gave ZoekPanel a QHBoxLayout.
    auto *searchLayout = static_cast<QHBoxLayout *>(ZoekPanel->layout());
    int at = 0;
    for (const KeyPart &part : m_settings.textKey) {
        auto *label = new QLabel(part.label, ZoekPanel);
        auto *edit = new QLineEdit(ZoekPanel);
        edit->setObjectName(part.editName);
        label->setBuddy(edit);
        // A field that is not found, or that has no positive size, leaves the edit at Qt's own
        // length limit.
        if (const int k = m_table->findField(part.field); k >= 0 && m_table->fieldDef(k).size > 0)
            edit->setMaxLength(m_table->fieldDef(k).size);
        if (part.upperCase)
            FormWidgets::keepUpperCase(edit);
        auto *dataEdit = new QLineEdit(ZoekPanel);
        dataEdit->setObjectName(part.dataEditName);
        dataEdit->setReadOnly(true);
        dataEdit->hide();
        binder().bind(dataEdit, part.field);
        // Inserting from position 0 keeps the parts in front of what the constructor laid out: the
        // first part takes positions 0 and 1, the second 2 and 3.
        searchLayout->insertWidget(at++, label);
        searchLayout->insertWidget(at++, edit, 1);
        ZoekKeyEdits << edit;
        KeyDBEdits << dataEdit;
    }
    // The last part completes the key: typing it finds the record; typing the others does not.
    connect(ZoekKeyEdits.last(), &QLineEdit::textChanged, this, guardedSlot(this, &MaintenanceForm::textKeyTyped));
}

QWidget *MaintenanceForm::firstKeyEdit() const
{
    return hasTextKey() ? ZoekKeyEdits.first() : static_cast<QWidget *>(ZoekEdit);
}

// The number field becomes read-only, so it can still take focus and have its text selected; text
// key edits are disabled altogether.
void MaintenanceForm::setKeyEditable(bool editable)
{
    if (hasTextKey()) {
        for (QLineEdit *edit : ZoekKeyEdits)
            edit->setEnabled(editable);
    } else {
        ZoekEdit->setReadOnly(!editable);
    }
}

// Moves the cursor to the record with the typed key parts, trimmed just as storeKey() trims them
// before storing. Database errors pass on to the caller.
bool MaintenanceForm::findTypedTextKey()
{
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < m_settings.textKey.size(); ++i) {
        fields << m_settings.textKey[i].field;
        values << ZoekKeyEdits[i]->text().trimmed();
    }
    // The edits keep what was typed; the record found shows in the panel.
    m_locatingTyped = true;
    // The flag must drop on failure too; left up, it would stop the key edits from following the
    // record from then on.
    bool found = false;
    try {
        found = m_table->locate(fields, values, LocateOptions{true, false});
    } catch (...) {
        m_locatingTyped = false;
        throw;
    }
    m_locatingTyped = false;
    return found;
}

// Searches while browsing, once the last part has text. A database error is reported and ends the
// attempt without calling typedKeyLocated().
void MaintenanceForm::textKeyTyped()
{
    if (m_settingKey || state() != State::Browsing || !m_table || !m_table->isActive() ||
        ZoekKeyEdits.last()->text().isEmpty())
        return;
    bool found = false;
    try {
        found = findTypedTextKey();
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return;
    }
    typedKeyLocated(found);
}

void MaintenanceForm::typedKeyLocated(bool found)
{
    if (!found)
        for (QLineEdit *edit : m_settings.blankWhenNotFound)
            edit->clear();
}

// Describes a key of two parts that share one empty message. The first part is turned into
// capitals and carries the label; the second stays as typed and has an empty label, so the pair
// reads as one field.
QList<MaintenanceForm::KeyPart> MaintenanceForm::articleKey(const QString &articleField, const QString &emptyMessage)
{
    return {{QStringLiteral("LevKey"), QStringLiteral("Artikel"), QStringLiteral("ZoekEditLev"),
             QStringLiteral("LevKeyDBEdit"), emptyMessage, true},
            {articleField, QString(), QStringLiteral("ZoekEditArt"), QStringLiteral("ArtikelDBEdit"), emptyMessage,
             false}};
}

void MaintenanceForm::orderTabs()
{
    // Forms build their fields after the base made its buttons, so the creation order would put
    // the fields behind the buttons: Tab goes from the number field through the data panel as it
    // is laid out, then along the buttons.
    QList<QWidget *> stops;
    if (hasTextKey())
        for (QLineEdit *edit : ZoekKeyEdits)
            stops << edit;
    else
        stops << ZoekEdit;
    if (GegevensPanel->layout())
        collectTabStops(GegevensPanel->layout(), stops);
    // Buttons that are hidden can stay in the chain, as Qt passes over them when the user tabs.
    stops << InvoegenBitBtn << WijzigenBitBtn << VerwijderenBitBtn << OpslaanBitBtn << AnnulerenBitBtn
          << AfsluitenBitBtn << ZoekenBitBtn;
    // setTabOrder() places the second widget right behind the first, so the pairs must go from
    // front to back: A to B, then B to C.
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
}

void MaintenanceForm::showEvent(QShowEvent *event)
{
    if (!m_tabsOrdered) {
        // Qt keeps no tab order for fields that take no focus, so the order is set while they do.
        setPanelTakesInput(true);
        orderTabs();
        m_tabsOrdered = true;
    }
    EditForm::showEvent(event);
    // When the form is shown again with a record still open, the key and the focus are left as
    // they are.
    if (!m_table || state() != State::Browsing)
        return;
    // Clearing does not start a search, because keyTyped() ignores an empty text.
    if (m_table->isEmpty() && !hasTextKey())
        ZoekEdit->clear();
    setKeyEditable(true);
    ZoekEdit->setEnabled(true);
    focusZoekEdit();
}

// QDialog's accept() and reject() both end here. The open edit is cancelled before the table may
// be closed.
void MaintenanceForm::done(int result)
{
    // The close box may end the form while a record is open: nothing half-typed is written.
    if (m_table && m_table->isActive()) {
        m_table->cancel();
        if (m_openedTable)
            m_table->close();
    }
    QDialog::done(result);
}

// Leaving the number field drops a number that was typed but led nowhere: with record 12 current
// and 99 typed, the field returns to 12 and a blanked panel is filled again. While inserting, the
// typed number is the new key and must stay. Qt has already moved focusWidget() to the next
// control when FocusOut arrives, which is what makes the button test work.
bool MaintenanceForm::eventFilter(QObject *watched, QEvent *event)
{
    // The number typed is what Wijzigen works on: going from the field to that button keeps it.
    if (!hasTextKey() && watched == ZoekEdit && event->type() == QEvent::FocusOut &&
        state() != State::Inserting &&
        QApplication::focusWidget() != WijzigenBitBtn) {
        showKeyOfRecord();
        showPanelAgain();
    }
    return QDialog::eventFilter(watched, event);
}

// Gives an empty text for a closed table, a null key, or an empty table that is merely browsing.
// An empty table with a record being inserted is still read, as that record has fields.
QString MaintenanceForm::keyText() const
{
    if (!m_table || !m_table->isActive() || (m_table->isEmpty() && m_table->state() == Table::State::Browse))
        return QString();
    const Field key = m_table->field(m_settings.keyField);
    return key.isNull() ? QString() : key.asString();
}

void MaintenanceForm::showKeyOfRecord()
{
    if (!m_table)
        return;
    // Without this flag, filling the fields would start a search from keyTyped() or
    // textKeyTyped().
    m_settingKey = true;
    if (hasTextKey()) {
        // While a record is being typed its key is in the search edits already.
        if (!m_locatingTyped && state() == State::Browsing && m_table->isActive() && !m_table->isEmpty())
            for (int i = 0; i < ZoekKeyEdits.size(); ++i)
                ZoekKeyEdits[i]->setText(m_table->field(m_settings.textKey[i].field).asString());
    } else {
        ZoekEdit->setText(keyText());
    }
    m_settingKey = false;
}

// Searches at each change of the text: typing 125 looks for 1, then 12, then 125, and the cursor
// moves along with the keys that exist. A number without a record may blank the panel until a
// later digit finds one.
void MaintenanceForm::keyTyped(const QString &text)
{
    if (m_settingKey || state() != State::Browsing || text.isEmpty() || !m_table || !m_table->isActive())
        return;
    const QString typed = text;
    try {
        if (m_table->findKey({typed}))
            showPanelAgain();
        else if (m_settings.blankPanelWhenNotFound)
            blankPanel();
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    // Finding the record shows its key, which is what was typed; keep the cursor where it was.
    if (ZoekEdit->text() != typed) {
        // Putting the typed text back must not count as typing, or it would search a second time.
        m_settingKey = true;
        ZoekEdit->setText(typed);
        m_settingKey = false;
    }
}

// Empties line edits, check boxes and memos at any depth in the panel; other kinds of control keep
// what they show. The flag records that the panel no longer matches the current record.
void MaintenanceForm::blankPanel()
{
    for (QWidget *w : GegevensPanel->findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->clear();
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            box->setChecked(false);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->clear();
    }
    m_panelBlanked = true;
}

// Reloads only after blankPanel(), and lowers the flag at once, so callers may call it freely
// without overwriting a panel that is in use. panelShownAgain() runs after the load, when the
// bound controls are filled.
void MaintenanceForm::showPanelAgain()
{
    if (!std::exchange(m_panelBlanked, false))
        return;
    binder().load();
    panelShownAgain();
}

void MaintenanceForm::focusZoekEdit()
{
    firstKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void MaintenanceForm::showButtons(bool editing)
{
    // Moving to, adding, deleting or looking up another record is closed off while one is being
    // edited.
    for (QWidget *w : {static_cast<QWidget *>(InvoegenBitBtn), static_cast<QWidget *>(VerwijderenBitBtn),
                       static_cast<QWidget *>(ZoekenBitBtn), static_cast<QWidget *>(DBNavigator)})
        w->setEnabled(!editing);
    for (QWidget *w : m_settings.browseOnlyWidgets)
        w->setEnabled(!editing);
    EditForm::showButtons(editing);
    if (!editing)
        ZoekEdit->setEnabled(true);
    // The state decides here, not the argument: during an insert `editing` is true as well, yet
    // the key has to be typed. Only a change locks it.
    setKeyEditable(state() != State::Changing);
}

// Returns false when no new key could be taken; nothing has been inserted by then, so the form is
// still browsing. When both key settings are given, takeNewKey wins.
bool MaintenanceForm::startNew(bool viaChange)
{
    QString proposed;
    if (m_settings.takeNewKey) {
        try {
            proposed = QString::number(m_settings.takeNewKey());
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
            return false;
        }
    } else if (m_settings.proposeNextKey) {
        // The proposal is one more than the key of the last record in the table's current order:
        // 41 gives 42, an empty table gives 1.
        m_table->last();
        proposed =
            QString::number(m_table->isEmpty() ? 1 : m_table->field(m_settings.keyField).asLargeInt() + 1);
    }
    m_table->insert();
    if (hasTextKey()) {
        m_settingKey = true;
        for (QLineEdit *edit : ZoekKeyEdits)
            edit->clear();
        m_settingKey = false;
    }
    // The form is still in Browsing at this point, so without the flag the proposed number would
    // be searched for while the new record is open.
    if (!proposed.isEmpty()) {
        m_settingKey = true;
        ZoekEdit->setText(proposed);
        m_settingKey = false;
    }
    showPanelAgain();
    enterState(State::Inserting, viaChange);
    // With the number supplied, the user goes straight on to the name; otherwise the key has to be
    // typed first.
    if ((m_settings.proposeNextKey || m_settings.takeNewKey) && m_settings.nameEdit)
        m_settings.nameEdit->setFocus(Qt::OtherFocusReason);
    else
        focusZoekEdit();
    return true;
}

// Setting the text without m_settingKey makes keyTyped() find the chosen record. Without a choice
// the field stays as it was.
void MaintenanceForm::ZoekenBitBtnClick()
{
    if (const std::optional<QString> key = lookUpKey())
        ZoekEdit->setText(*key);
    focusZoekEdit();
}

void MaintenanceForm::InvoegenBitBtnClick()
{
    startNew(false);
}

// The rule decides what is changed: the record under the cursor, a typed key that must exist, or,
// for the remaining rule, a typed number that becomes a new record when it is unknown.
void MaintenanceForm::WijzigenBitBtnClick()
{
    if (m_settings.changeRule == ChangeRule::ShownRecord) {
        if (m_table->isEmpty()) {
            // The buttons stand as in editing while the question is open, although the state is
            // still Browsing; a refusal or a failed startNew() sets them back.
            showButtons(true);
            if (!Prompts::yesNo(m_settings.emptyTableQuestion)) {
                showButtons(false);
                return;
            }
            // Kept because startNew() may put a proposed number in the field. It goes back
            // afterwards without a search, since the state is then Inserting.
            const QString typed = ZoekEdit->text();
            if (!startNew(true)) {
                showButtons(false);
                return;
            }
            if (!typed.isEmpty())
                ZoekEdit->setText(typed);
            return;
        }
        startChange();
        return;
    }

    if (m_settings.changeRule == ChangeRule::ExistingKey) {
        bool found = false;
        try {
            found = hasTextKey() ? findTypedTextKey() : m_table->findKey({ZoekEdit->text()});
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
            return;
        }
        if (!found) {
            Prompts::information(m_settings.unknownKeyMessage);
            focusZoekEdit();
            return;
        }
        startChange();
        return;
    }

    if (m_table->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    const QString typed = ZoekEdit->text();
    if (typed.isEmpty()) {
        Prompts::information(m_settings.noKeyMessage);
        return;
    }
    // An existing number is changed. An unknown one, say 57, starts a new record that gets 57 as
    // its key instead of any number startNew() proposed.
    if (m_table->findKey({typed})) {
        startChange();
        return;
    }
    if (!startNew(true))
        return;
    m_settingKey = true;
    ZoekEdit->setText(typed);
    m_settingKey = false;
    if (m_settings.nameEdit)
        m_settings.nameEdit->setFocus(Qt::OtherFocusReason);
}

// Expects the cursor on the record to change; the callers check or search for it first.
void MaintenanceForm::startChange()
{
    m_table->edit();
    // The counts are noted before the user can type, so that countToSave() can later tell how far
    // the user moved them.
    m_countBases.clear();
    for (const QString &count : m_settings.sharedCounts)
        m_countBases.insert(count, m_table->field(count).asInteger());
    showPanelAgain();
    enterState(State::Changing, true);
    // The number field shows the key being changed, not what was typed last.
    showKeyOfRecord();
    if (m_settings.nameEdit)
        m_settings.nameEdit->setFocus(Qt::OtherFocusReason);
}

// A text key is searched again first, so the record deleted is the one typed. Once the questions
// are answered yes and mayDelete() agrees, the table is reread even when the deletion fails or is
// stopped, and the cursor goes to the first record.
void MaintenanceForm::VerwijderenBitBtnClick()
{
    if (m_table->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
    } else if (hasTextKey() && !findTypedTextKey()) {
        Prompts::information(m_settings.unknownKeyMessage);
    } else if (const std::optional<QString> refusal = deleteRefusal()) {
        Prompts::error(*refusal);
    } else if (Prompts::yesNo(m_settings.deleteQuestion
                                  ? m_settings.deleteQuestion()
                                  : QStringLiteral("Wilt U ") + recordName() + QStringLiteral(" verwijderen ?")) &&
               (m_settings.deleteSecondQuestion.isEmpty() || Prompts::yesNo(m_settings.deleteSecondQuestion))) {
        try {
            if (!mayDelete()) {
                ZoekEdit->selectAll();
                return;
            }
            // Run once more when the server breaks it off for a conflict; a step that stops undoes
            // what it wrote.
            struct Stopped {};
            try {
                // deleteRefusal() is asked again here because the data may have changed while the
                // questions were on screen. This block can run twice, so beforeDelete() must bear
                // repeating; mayDelete() stays outside and is asked once.
                m_table->database().runTransaction([&] {
                    if (const std::optional<QString> refusal = deleteRefusal())
                        throw DatabaseError(*refusal);
                    if (!beforeDelete())
                        throw Stopped{};
                    m_table->deleteRecord();
                });
            } catch (const Stopped &) {
            }
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
        }
        m_table->refresh();
        if (!m_table->isEmpty())
            m_table->first();
        showKeyOfRecord();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(firstKeyEdit()))
        edit->selectAll();
}

// Names the record in the delete question: the name field for a number key, or the parts joined,
// such as ABC/123, for a text key.
QString MaintenanceForm::recordName() const
{
    if (!hasTextKey())
        return m_table->field(m_settings.nameField).asString();
    QStringList parts;
    for (const KeyPart &part : m_settings.textKey)
        parts << m_table->field(part.field).asString();
    return parts.join(QLatin1Char('/'));
}

// The checks run before the transaction, and one that fails leaves the record open with what the
// user typed. The counts are then locked and adjusted, beforePost() does its work, and the post
// comes last.
void MaintenanceForm::OpslaanBitBtnClick()
{
    if (state() == State::Browsing)
        return;
    if (!storeValues())
        return;
    if (!storeKey())
        return;
    try {
        if (!mayPost())
            return;
        // Run once more when the server breaks it off for a conflict, which comes before the post has
        // gone through (a write waits, a commit does not): the record is still as the user typed it.
        // A step that stops undoes what it wrote.
        struct Stopped {};
        try {
            m_table->database().runTransaction([&] {
                saveSharedCounts();
                if (!beforePost())
                    throw Stopped{};
                m_table->post();
            });
        } catch (const Stopped &) {
            return;
        }
    } catch (const KeyViolation &) {
        // The record stays open after a duplicate key, with the focus on the key so that another
        // can be typed.
        if (m_settings.duplicateKeyAsNotice)
            Prompts::information(duplicateKeyMessage());
        else
            Prompts::error(duplicateKeyMessage());
        focusZoekEdit();
        return;
    } catch (const OperationAborted &) {
        return;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        // A post that went through belongs to a transaction that did not: show what is stored.
        if (m_table->state() == Table::State::Browse) {
            m_table->refresh();
            enterState(State::Browsing, false);
            focusZoekEdit();
        }
        return;
    }
    enterState(State::Browsing, false);
    showKeyOfRecord();
    focusZoekEdit();
}

// Reads the count straight from the database, past the values held in the open record, with a null
// count read as 0. The row is found by the record's primary key, which storeKey() leaves unchanged
// during a change. With `locked`, the database's own locking clause is added to the query.
int MaintenanceForm::storedCount(const QString &field, bool locked) const
{
    Database &db = m_table->database();
    const TableDef *def = db.tableDef(m_table->tableName());
    QStringList where;
    QVariantList values;
    for (const QString &key : def ? def->primaryKey : QStringList()) {
        where << Database::quoteIdentifier(key) + QStringLiteral(" = ?");
        values << m_table->field(key).value();
    }
    // Without a key there would be no condition, and the count could come from some other row.
    if (where.isEmpty())
        throw DatabaseError(QStringLiteral("A shared count needs the table's key: %1").arg(m_table->tableName()));
    return db.selectValue(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE %3")
                                  .arg(Database::quoteIdentifier(field),
                                       Database::quoteIdentifier(m_table->tableName()),
                                       where.join(QStringLiteral(" AND "))) +
                              (locked ? db.forUpdate() : QString()),
                          values)
        .toInt();
}

// Applies the user's difference to the stored count instead of overwriting it: begun at 10, typed
// as 12 and meanwhile stored as 15, it becomes 15 + 12 - 10 = 17. A new record, or a field without
// a noted base, keeps the value shown.
int MaintenanceForm::countToSave(const QString &field, int stored) const
{
    const int shown = m_table->field(field).asInteger();
    const auto base = m_countBases.constFind(field);
    if (state() != State::Changing || base == m_countBases.cend())
        return shown;
    return stored + shown - *base;
}

void MaintenanceForm::rebaseCount(const QString &field, int stored)
{
    if (m_countBases.contains(field))
        m_countBases[field] = stored;
}

void MaintenanceForm::saveSharedCounts()
{
    if (state() != State::Changing)
        return;
    for (const QString &count : m_settings.sharedCounts) {
        // The new value is worked out before the base moves. After 17 is set with base 15, a
        // repeat that finds 16 stored gives 16 + 17 - 15 = 18, so the user's 2 is added once.
        const int stored = storedCount(count, true);
        m_table->field(count).setValue(countToSave(count, stored));
        // A save that fails after this leaves the record moving the stored count as before.
        rebaseCount(count, stored);
    }
}

// Copies the key from the search fields into the new record and returns false, with a message and
// the focus on the field, when it cannot be used.
bool MaintenanceForm::storeKey()
{
    // A record being changed keeps the key it was stored under.
    if (state() == State::Changing)
        return true;
    if (hasTextKey()) {
        for (int i = 0; i < m_settings.textKey.size(); ++i) {
            // Trimming makes a part of nothing but spaces count as empty.
            const QString value = ZoekKeyEdits[i]->text().trimmed();
            if (value.isEmpty()) {
                Prompts::information(m_settings.textKey[i].emptyMessage);
                ZoekKeyEdits[i]->setFocus(Qt::OtherFocusReason);
                return false;
            }
            m_table->field(m_settings.textKey[i].field).setValue(value);
        }
        return true;
    }
    const QString key = ZoekEdit->text();
    if (key.isEmpty()) {
        Prompts::information(m_settings.emptyKeyMessage);
        focusZoekEdit();
        return false;
    }
    if (const QString tooLarge = ZoekEdit->rangeMessage(); !tooLarge.isEmpty()) {
        Prompts::error(tooLarge);
        focusZoekEdit();
        return false;
    }
    m_table->field(m_settings.keyField).setValue(key);
    return true;
}

// Browsing is entered before the key is shown, as text key fields are filled only in that state.
// Without an open edit, this just moves the focus to the key.
void MaintenanceForm::AnnulerenBitBtnClick()
{
    if (state() != State::Browsing) {
        m_table->cancel();
        afterCancel();
        enterState(State::Browsing, false);
        showKeyOfRecord();
    }
    focusZoekEdit();
}
