#pragma once

#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordSource.h"

#include <QDialog>
#include <QPointer>

class FieldBinder;
class QPushButton;

// The base of every form that shows a record read-only until "&Wijzigen": "&Opslaan" keeps the
// change, "&Annuleren" drops it, "&Afsluiten" closes the form. The record comes from a
// RecordSource (a table's record, ini keys); binder() exists from the constructor on, so a form may
// bind its fields before or after it sets the source.
//
// While browsing, GegevensPanel takes no input but draws its values in the normal colours: edits
// are read-only, check boxes and combo boxes ignore the mouse and the keys, buttons are off, and Tab
// skips them.
//
// The base lays nothing out: a form (or a base on this one) places GegevensPanel and the buttons.
class EditForm : public QDialog
{
    Q_OBJECT
public:
    enum class State { Browsing, Inserting, Changing };

    explicit EditForm(QWidget *parent = nullptr);
    ~EditForm() override;

    QWidget *GegevensPanel;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browsing; }

    virtual void WijzigenBitBtnClick();
    virtual void OpslaanBitBtnClick();
    virtual void AnnulerenBitBtnClick();

    // Whether a widget of the panel takes input now (tests ask this of the named edits).
    static bool takesInput(const QWidget *widget);
    // Whether the browse state took the widget's input (it is drawn as normal meanwhile).
    static bool lockedWhileBrowsing(const QWidget *widget);

protected:
    // The form's object name, caption and help topic; a menu form also goes when it is closed.
    enum class OnClose { Keep, Delete };
    void present(const char *objectName, const QString &caption, int helpContext,
                 OnClose onClose = OnClose::Keep);

    FieldBinder &binder() const { return *m_binder; }
    RecordSource *source() const { return m_source; }
    void setSource(RecordSource *source);
    const FormWidgets::EditButtons &editButtons() const { return m_buttons; }

    // Sets the buttons and the panel for the state, then calls stateEntered().
    void enterState(State state, bool viaChange = false);
    // The buttons of a state; a base with more buttons adds its own.
    virtual void showButtons(bool editing);
    // After the buttons and the panel were set for a new state. viaChange: Wijzigen started it.
    virtual void stateEntered(State state, bool viaChange)
    {
        Q_UNUSED(state);
        Q_UNUSED(viaChange);
    }

    // The single-record flow of the buttons, for forms that keep it:
    // "&Wijzigen", before anything changes: false keeps the form browsing.
    virtual bool mayChange() { return true; }
    // "&Opslaan" while changing: writes the record; true returns to browsing. By default the
    // widgets' values are stored and the record posted.
    virtual bool save();
    // "&Opslaan" while browsing (only code gets there: the button is off then).
    virtual void saveWhileBrowsing() {}
    // "&Annuleren", after the change was dropped (wasEditing) or without one.
    virtual void cancelled(bool wasEditing) { Q_UNUSED(wasEditing); }
    // The widget that gets the focus when a change starts.
    void setFirstEdit(QWidget *edit) { m_firstEdit = edit; }

    // The binder's values into the record; a value it cannot read is shown and focused: false.
    bool storeValues();
    // Posts the source. A refused post is shown after it (focus goes to focusOnDuplicate when the
    // key is taken) and gives false; the form stays in its state.
    bool postSource(QWidget *focusOnDuplicate = nullptr);

    // Fields built after the state was entered follow it from the first showing on.
    void showEvent(QShowEvent *event) override;
    void setPanelTakesInput(bool takes);

private:

    FormWidgets::EditButtons m_buttons;
    FieldBinder *m_binder;
    QObject *m_choiceKeys; // keeps keys from the choices while browsing
    QPointer<RecordSource> m_source;
    QWidget *m_firstEdit = nullptr;
    State m_state = State::Browsing;
};
