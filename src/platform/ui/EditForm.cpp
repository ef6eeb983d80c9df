/*
 * Switches a form between browsing and editing by taking input away from the panel's widgets and
 * giving it back. enterState() is the hub: it sets the state, the buttons and the panel, then
 * calls stateEntered(). Wijzigen opens the source for editing before that, Opslaan returns to
 * browsing only after the values are stored and the post succeeds, and Annuleren cancels the
 * source first. What lock() changed is kept as properties on each widget, which unlock(), the key
 * filter and lockedWhileBrowsing() read.
 */
#include "platform/ui/EditForm.h"

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/OpenEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"
#include "platform/ui/SlotGuard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace
{

// Marks on the widgets the browse state changed, so that editing gives back exactly what it took
// (a field the form keeps read-only or off stays so).
const char *const LockedMark = "rovenaBrowseLocked";
const char *const FocusMark = "rovenaBrowseFocus";

bool isChoice(const QWidget *w)
{
    return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

bool isReadOnly(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->isReadOnly();
    return false;
}

void setReadOnly(QWidget *w, bool readOnly)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setReadOnly(readOnly);
}

bool isText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

// A choice that ignores the mouse still takes keys once it has the focus (a label's Alt+letter
// gives it that) and its own Alt+letter: while browsing those change nothing either.
class ChoiceKeysFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A label's Alt+letter clicks a check box it is the buddy of.
        if (auto *label = qobject_cast<QLabel *>(watched))
            return event->type() == QEvent::Shortcut && label->buddy() &&
                   label->buddy()->property(LockedMark).toBool();
        // The filter stays installed after unlock(), so the mark decides at each event whether
        // keys are held back.
        if (!watched->property(LockedMark).toBool())
            return false;
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
        // Releases are swallowed as well as presses, because a check box or radio button is
        // clicked when Space is released.
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab; // the focus may still move on
        }
        default:
            return false;
        }
    }
};

void lock(QWidget *w, QObject *choiceKeys)
{
    // A second pass would save Qt::NoFocus as the widget's own policy, and unlock() could then
    // never give the real one back.
    if (w->property(LockedMark).toBool())
        return;
    if (isText(w)) {
        if (isReadOnly(w))
            return;
        setReadOnly(w, true);
    } else if (isChoice(w)) {
        // Check boxes and radio buttons are QAbstractButtons too, so this branch has to come
        // before the button branch, which would disable them and draw them grey.
        w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // The filter installed last sees an event first, so installing it anew puts it ahead of
        // filters added since.
        w->removeEventFilter(choiceKeys);
        w->installEventFilter(choiceKeys);
    } else if (qobject_cast<QAbstractButton *>(w)) {
        if (!w->isEnabled())
            return;
        w->setEnabled(false);
    } else {
        return;
    }
    w->setProperty(LockedMark, true);
    w->setProperty(FocusMark, static_cast<int>(w->focusPolicy()));
    w->setFocusPolicy(Qt::NoFocus);
}

void unlock(QWidget *w)
{
    if (!w->property(LockedMark).toBool())
        return;
    if (isText(w))
        setReadOnly(w, false);
    else if (isChoice(w))
        w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    else
        w->setEnabled(true);
    // The policy saved by lock() is put back before the mark goes; an invalid QVariant removes the
    // dynamic property, so the next lock() starts afresh.
    w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->property(FocusMark).toInt()));
    w->setProperty(LockedMark, QVariant());
}

} // namespace

EditForm::EditForm(QWidget *parent)
    : QDialog(parent), m_binder(new FieldBinder(this)), m_choiceKeys(new ChoiceKeysFilter(this))
{
    GegevensPanel = FormWidgets::named(new QWidget, "GegevensPanel");
    WijzigenBitBtn = m_buttons.wijzigen;
    OpslaanBitBtn = m_buttons.opslaan;
    AnnulerenBitBtn = m_buttons.annuleren;
    AfsluitenBitBtn = m_buttons.afsluiten;
    // An engine error a click runs into is shown here; it never unwinds through Qt.
    connect(WijzigenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &EditForm::WijzigenBitBtnClick));
    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &EditForm::OpslaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &EditForm::AnnulerenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

EditForm::~EditForm()
{
    // A change still open is dropped: nothing half-typed is written.
    endOpenEdit(this, m_source);
}

// Cancels an edit that is still open when its form goes away. From ~EditForm() the derived part of
// the form is already destroyed, so no slot of the form or its children may run: connections from
// the source, and from the table behind a TableRecord, are cut before cancel() can set off
// signals. Receivers outside the form still hear them. The connections are not restored, so call
// this only for a form that is finished.
void endOpenEdit(QObject *form, RecordSource *source)
{
    if (!source || !source->isEditing())
        return;
    QList<QObject *> senders = {source};
    // Editing, so the table is there.
    if (auto *record = qobject_cast<TableRecord *>(source))
        senders << &record->table();
    QList<QObject *> receivers = form->findChildren<QObject *>();
    receivers << form;
    for (QObject *sender : senders)
        for (QObject *receiver : receivers)
            QObject::disconnect(sender, nullptr, receiver, nullptr);
    source->cancel();
}

void EditForm::present(const char *objectName, const QString &caption, int helpContext, OnClose onClose)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setHelpContext(this, helpContext);
    setAttribute(Qt::WA_DeleteOnClose, onClose == OnClose::Delete);
}

bool EditForm::lockedWhileBrowsing(const QWidget *widget)
{
    return widget->property(LockedMark).toBool();
}

// Checks the focus policy as well, since lock() sets it to NoFocus; a text widget must also be
// writable, and other widgets must accept the mouse.
bool EditForm::takesInput(const QWidget *widget)
{
    if (!widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
        return false;
    if (isText(widget))
        return !isReadOnly(widget);
    return !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditForm::setSource(RecordSource *source)
{
    m_source = source;
    m_binder->setSource(source);
}

void EditForm::setPanelTakesInput(bool takes)
{
    for (QWidget *w : GegevensPanel->findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(w)) {
            w->removeEventFilter(m_choiceKeys);
            w->installEventFilter(m_choiceKeys);
        }
        if (takes)
            unlock(w);
        else
            lock(w, m_choiceKeys);
    }
}

void EditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Repeating this at each showing does no harm: lock() and unlock() pass over widgets that are
    // already in the wanted condition.
    setPanelTakesInput(editing());
}

void EditForm::showButtons(bool editing)
{
    m_buttons.showEditing(editing);
}

void EditForm::enterState(State state, bool viaChange)
{
    m_state = state;
    const bool edit = state != State::Browsing;
    showButtons(edit);
    setPanelTakesInput(edit);
    stateEntered(state, viaChange);
}

bool EditForm::storeValues()
{
    const FieldBinder::Result result = m_binder->store();
    // A result can fail without a message, as when the source is not being edited; nothing is
    // shown then, but the caller still gets false.
    if (!result && !result.message.isEmpty()) {
        Prompts::error(result.message);
        if (result.widget)
            result.widget->setFocus();
    }
    return result.ok;
}

bool EditForm::postSource(QWidget *focusOnDuplicate)
{
    try {
        m_source->post();
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds."));
        if (focusOnDuplicate)
            focusOnDuplicate->setFocus();
        return false;
    } catch (const OperationAborted &) {
        // An aborted post shows no message here, unlike the other refusals; the false alone tells
        // the caller to stay in the editing state.
        return false;
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        return false;
    } catch (const IniWriteError &e) {
        Prompts::error(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool EditForm::save()
{
    // The order matters: store() fails when there is no source or it is not being edited, so
    // postSource(), which uses m_source unchecked, is not reached then.
    return storeValues() && postSource();
}

void EditForm::WijzigenBitBtnClick()
{
    if (!mayChange())
        return;
    // The source goes first: if edit() throws, the state is still Browsing and the panel still
    // locked.
    if (m_source)
        m_source->edit();
    enterState(State::Changing, true);
    if (m_firstEdit)
        m_firstEdit->setFocus();
}

void EditForm::OpslaanBitBtnClick()
{
    if (!editing()) {
        saveWhileBrowsing();
        return;
    }
    if (save())
        enterState(State::Browsing);
}

void EditForm::AnnulerenBitBtnClick()
{
    // Remembered for cancelled(). m_state itself is left alone until enterState(), so whatever
    // cancel() sets off still finds editing() true.
    const bool wasEditing = editing();
    if (wasEditing) {
        showButtons(false);
        if (m_source)
            m_source->cancel();
    }
    // The form shows the record (and may set the focus in it) before the panel stops taking input.
    cancelled(wasEditing);
    enterState(State::Browsing);
}
