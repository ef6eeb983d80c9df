#include "platform/ui/MaintenanceForm.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/RecordSource.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The controls a user tabs to, in the order the layout shows them (rows, and in a row left to right).
void collectTabStops(QLayout *layout, QList<QWidget *> &stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QLayout *inner = item->layout()) {
            collectTabStops(inner, stops);
        } else if (QWidget *widget = item->widget()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                stops << widget;
            else if (widget->layout())
                collectTabStops(widget->layout(), stops);
        }
    }
}

} // namespace

using FormWidgets::button;

MaintenanceForm::MaintenanceForm(QWidget *parent) : EditForm(parent)
{
    ZoekPanel = new QWidget(this);
    ZoekPanel->setObjectName(QStringLiteral("ZoekPanel"));
    NummerLabel = new QLabel(QStringLiteral("Nummer"), ZoekPanel);
    NummerLabel->setObjectName(QStringLiteral("NummerLabel"));
    ZoekEdit = new DigitsEdit(ZoekPanel);
    ZoekEdit->setObjectName(QStringLiteral("ZoekEdit"));
    NummerLabel->setBuddy(ZoekEdit);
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
    layout->addWidget(GegevensPanel, 1);
    layout->addWidget(controlPanel);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &MaintenanceForm::ZoekenBitBtnClick);
    connect(InvoegenBitBtn, &QPushButton::clicked, this, &MaintenanceForm::InvoegenBitBtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &MaintenanceForm::VerwijderenBitBtnClick);
    // Afsluiten accepts here, as the look-ups of these forms expect.
    disconnect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ZoekEdit, &QLineEdit::textChanged, this, &MaintenanceForm::keyTyped);
    ZoekEdit->installEventFilter(this);
}

MaintenanceForm::~MaintenanceForm() = default;

void MaintenanceForm::setUp(Table &table, const Settings &settings)
{
    table_ = &table;
    settings_ = settings;
    if (!table.isActive()) {
        table.open();
        openedTable_ = true;
    }
    setSource(new TableRecord(table, this));
    if (hasTextKey()) {
        buildTextKey();
    } else {
        binder().bind(NummerDBEdit, settings_.keyField);
        // As many digits as the key can hold: every number it takes can be typed.
        if (const int k = table.findField(settings_.keyField); k >= 0)
            ZoekEdit->fitTo(table.fieldDef(k));
    }

    connect(DBNavigator, &RecordNavigator::firstClicked, this, [this] { table_->first(); });
    connect(DBNavigator, &RecordNavigator::priorClicked, this, [this] { table_->prior(); });
    connect(DBNavigator, &RecordNavigator::nextClicked, this, [this] { table_->next(); });
    connect(DBNavigator, &RecordNavigator::lastClicked, this, [this] { table_->last(); });
    connect(table_, &Dataset::recordChanged, this, [this] {
        showKeyOfRecord();
        updateNavigator();
    });

    enterState(State::Browsing);
    showKeyOfRecord();
    updateNavigator();
}

void MaintenanceForm::buildTextKey()
{
    NummerLabel->hide();
    ZoekEdit->hide();
    ZoekenBitBtn->hide();
    auto *searchLayout = static_cast<QHBoxLayout *>(ZoekPanel->layout());
    int at = 0;
    for (const KeyPart &part : settings_.textKey) {
        auto *label = new QLabel(part.label, ZoekPanel);
        auto *edit = new QLineEdit(ZoekPanel);
        edit->setObjectName(part.editName);
        label->setBuddy(edit);
        if (const int k = table_->findField(part.field); k >= 0 && table_->fieldDef(k).size > 0)
            edit->setMaxLength(table_->fieldDef(k).size);
        FormWidgets::keepUpperCase(edit);
        auto *dataEdit = new QLineEdit(ZoekPanel);
        dataEdit->setObjectName(part.dataEditName);
        dataEdit->setReadOnly(true);
        dataEdit->hide();
        binder().bind(dataEdit, part.field);
        searchLayout->insertWidget(at++, label);
        searchLayout->insertWidget(at++, edit, 1);
        ZoekKeyEdits << edit;
        KeyDBEdits << dataEdit;
    }
    // The last part completes the key: typing it finds the record; typing the others does not.
    connect(ZoekKeyEdits.last(), &QLineEdit::textChanged, this, &MaintenanceForm::textKeyTyped);
}

QWidget *MaintenanceForm::firstKeyEdit() const
{
    return hasTextKey() ? ZoekKeyEdits.first() : static_cast<QWidget *>(ZoekEdit);
}

void MaintenanceForm::setKeyEditable(bool editable)
{
    if (hasTextKey()) {
        for (QLineEdit *edit : ZoekKeyEdits)
            edit->setEnabled(editable);
    } else {
        ZoekEdit->setReadOnly(!editable);
    }
}

bool MaintenanceForm::findTypedTextKey()
{
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < settings_.textKey.size(); ++i) {
        fields << settings_.textKey[i].field;
        values << ZoekKeyEdits[i]->text().trimmed();
    }
    // The edits keep what was typed; the record found shows in the panel.
    locatingTyped_ = true;
    bool found = false;
    try {
        found = table_->locate(fields, values, LocateOptions{true, false});
    } catch (...) {
        locatingTyped_ = false;
        throw;
    }
    locatingTyped_ = false;
    return found;
}

void MaintenanceForm::textKeyTyped()
{
    if (settingKey_ || state() != State::Browsing || !table_ || !table_->isActive() ||
        ZoekKeyEdits.last()->text().isEmpty())
        return;
    try {
        if (!findTypedTextKey())
            for (QLineEdit *edit : settings_.blankWhenNotFound)
                edit->clear();
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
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
    stops << InvoegenBitBtn << WijzigenBitBtn << VerwijderenBitBtn << OpslaanBitBtn << AnnulerenBitBtn
          << AfsluitenBitBtn << ZoekenBitBtn;
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
}

void MaintenanceForm::showEvent(QShowEvent *event)
{
    if (!tabsOrdered_) {
        // Qt keeps no tab order for fields that take no focus, so the order is set while they do.
        setPanelTakesInput(true);
        orderTabs();
        tabsOrdered_ = true;
    }
    EditForm::showEvent(event);
    if (!table_ || state() != State::Browsing)
        return;
    if (table_->isEmpty() && !hasTextKey())
        ZoekEdit->clear();
    setKeyEditable(true);
    ZoekEdit->setEnabled(true);
    focusZoekEdit();
}

void MaintenanceForm::done(int result)
{
    // The close box may end the form while a record is open: nothing half-typed is written.
    if (table_ && table_->isActive()) {
        table_->cancel();
        if (openedTable_)
            table_->close();
    }
    QDialog::done(result);
}

bool MaintenanceForm::eventFilter(QObject *watched, QEvent *event)
{
    // The number typed is what Wijzigen works on: going from the field to that button keeps it.
    if (!hasTextKey() && watched == ZoekEdit && event->type() == QEvent::FocusOut &&
        state() != State::Inserting &&
        QApplication::focusWidget() != WijzigenBitBtn)
        showKeyOfRecord();
    return QDialog::eventFilter(watched, event);
}

QString MaintenanceForm::keyText() const
{
    if (!table_ || !table_->isActive() || (table_->isEmpty() && table_->state() == Table::State::Browse))
        return QString();
    const Field key = table_->field(settings_.keyField);
    return key.isNull() ? QString() : key.asString();
}

void MaintenanceForm::showKeyOfRecord()
{
    if (!table_)
        return;
    settingKey_ = true;
    if (hasTextKey()) {
        // While a record is being typed its key is in the search edits already.
        if (!locatingTyped_ && state() == State::Browsing && table_->isActive() && !table_->isEmpty())
            for (int i = 0; i < ZoekKeyEdits.size(); ++i)
                ZoekKeyEdits[i]->setText(table_->field(settings_.textKey[i].field).asString());
    } else {
        ZoekEdit->setText(keyText());
    }
    settingKey_ = false;
}

void MaintenanceForm::keyTyped(const QString &text)
{
    if (settingKey_ || state() != State::Browsing || text.isEmpty() || !table_ || !table_->isActive())
        return;
    const QString typed = text;
    try {
        table_->findKey({typed});
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    // Finding the record shows its key, which is what was typed; keep the cursor where it was.
    if (ZoekEdit->text() != typed) {
        settingKey_ = true;
        ZoekEdit->setText(typed);
        settingKey_ = false;
    }
}

void MaintenanceForm::updateNavigator()
{
    if (!table_ || !table_->isActive())
        return;
    DBNavigator->setPosition(table_->bof(), table_->eof());
}

void MaintenanceForm::focusZoekEdit()
{
    firstKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void MaintenanceForm::showButtons(bool editing)
{
    for (QWidget *w : {static_cast<QWidget *>(InvoegenBitBtn), static_cast<QWidget *>(VerwijderenBitBtn),
                       static_cast<QWidget *>(ZoekenBitBtn), static_cast<QWidget *>(DBNavigator)})
        w->setEnabled(!editing);
    EditForm::showButtons(editing);
    if (!editing)
        ZoekEdit->setEnabled(true);
    setKeyEditable(state() != State::Changing);
}

void MaintenanceForm::startNew(bool viaChange)
{
    QString proposed;
    if (settings_.proposeNextKey) {
        table_->last();
        proposed =
            QString::number(table_->isEmpty() ? 1 : table_->field(settings_.keyField).asLargeInt() + 1);
    }
    table_->insert();
    if (hasTextKey()) {
        settingKey_ = true;
        for (QLineEdit *edit : ZoekKeyEdits)
            edit->clear();
        settingKey_ = false;
    }
    if (!proposed.isEmpty()) {
        settingKey_ = true;
        ZoekEdit->setText(proposed);
        settingKey_ = false;
    }
    enterState(State::Inserting, viaChange);
    if (settings_.proposeNextKey && settings_.nameEdit)
        settings_.nameEdit->setFocus(Qt::OtherFocusReason);
    else
        focusZoekEdit();
}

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

void MaintenanceForm::WijzigenBitBtnClick()
{
    if (settings_.changeRule == ChangeRule::ShownRecord) {
        if (table_->isEmpty()) {
            showButtons(true);
            if (!Prompts::yesNo(settings_.emptyTableQuestion)) {
                showButtons(false);
                return;
            }
            const QString typed = ZoekEdit->text();
            startNew(true);
            if (!typed.isEmpty())
                ZoekEdit->setText(typed);
            return;
        }
        startChange();
        return;
    }

    if (settings_.changeRule == ChangeRule::ExistingKey) {
        bool found = false;
        try {
            found = hasTextKey() ? findTypedTextKey() : table_->findKey({ZoekEdit->text()});
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
            return;
        }
        if (!found) {
            Prompts::information(settings_.unknownKeyMessage);
            focusZoekEdit();
            return;
        }
        startChange();
        return;
    }

    if (table_->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    const QString typed = ZoekEdit->text();
    if (typed.isEmpty()) {
        Prompts::information(settings_.noKeyMessage);
        return;
    }
    if (table_->findKey({typed})) {
        startChange();
        return;
    }
    startNew(true);
    settingKey_ = true;
    ZoekEdit->setText(typed);
    settingKey_ = false;
    if (settings_.nameEdit)
        settings_.nameEdit->setFocus(Qt::OtherFocusReason);
}

void MaintenanceForm::startChange()
{
    table_->edit();
    enterState(State::Changing, true);
    // The number field shows the key being changed, not what was typed last.
    showKeyOfRecord();
    if (settings_.nameEdit)
        settings_.nameEdit->setFocus(Qt::OtherFocusReason);
}

void MaintenanceForm::VerwijderenBitBtnClick()
{
    if (table_->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
    } else if (hasTextKey() && !findTypedTextKey()) {
        Prompts::information(settings_.unknownKeyMessage);
    } else if (Prompts::yesNo(QStringLiteral("Wilt U ") + recordName() + QStringLiteral(" verwijderen ?"))) {
        try {
            if (!mayDelete()) {
                ZoekEdit->selectAll();
                return;
            }
            Transaction transaction = table_->database().transaction();
            if (beforeDelete()) {
                table_->deleteRecord();
                transaction.commit();
            }
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
        }
        table_->refresh();
        if (!table_->isEmpty())
            table_->first();
        showKeyOfRecord();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(firstKeyEdit()))
        edit->selectAll();
}

QString MaintenanceForm::recordName() const
{
    if (!hasTextKey())
        return table_->field(settings_.nameField).asString();
    QStringList parts;
    for (const KeyPart &part : settings_.textKey)
        parts << table_->field(part.field).asString();
    return parts.join(QLatin1Char('/'));
}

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
        Transaction transaction = table_->database().transaction();
        if (!beforePost())
            return;
        table_->post();
        transaction.commit();
    } catch (const KeyViolation &) {
        Prompts::error(duplicateKeyMessage());
        focusZoekEdit();
        return;
    } catch (const OperationAborted &) {
        return;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        // A post that went through belongs to a transaction that did not: show what is stored.
        if (table_->state() == Table::State::Browse) {
            table_->refresh();
            enterState(State::Browsing, false);
            focusZoekEdit();
        }
        return;
    }
    enterState(State::Browsing, false);
    showKeyOfRecord();
    focusZoekEdit();
}

bool MaintenanceForm::storeKey()
{
    // A record being changed keeps the key it was stored under.
    if (state() == State::Changing)
        return true;
    if (hasTextKey()) {
        for (int i = 0; i < settings_.textKey.size(); ++i) {
            const QString value = ZoekKeyEdits[i]->text().trimmed();
            if (value.isEmpty()) {
                Prompts::information(settings_.textKey[i].emptyMessage);
                ZoekKeyEdits[i]->setFocus(Qt::OtherFocusReason);
                return false;
            }
            table_->field(settings_.textKey[i].field).setValue(value);
        }
        return true;
    }
    const QString key = ZoekEdit->text();
    if (key.isEmpty()) {
        Prompts::information(settings_.emptyKeyMessage);
        focusZoekEdit();
        return false;
    }
    if (const QString tooLarge = ZoekEdit->rangeMessage(); !tooLarge.isEmpty()) {
        Prompts::error(tooLarge);
        focusZoekEdit();
        return false;
    }
    table_->field(settings_.keyField).setValue(key);
    return true;
}

void MaintenanceForm::AnnulerenBitBtnClick()
{
    if (state() != State::Browsing) {
        table_->cancel();
        afterCancel();
        enterState(State::Browsing, false);
        showKeyOfRecord();
    }
    focusZoekEdit();
}
