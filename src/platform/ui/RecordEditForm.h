#pragma once

#include "platform/ui/FormWidgets.h"

#include <QDialog>

class QPushButton;
class QWidget;
class Table;

// The form of a table that holds one record: it shows the record read-only, "&Wijzigen" makes
// GegevensPanel editable and the record changed, "&Opslaan" keeps the change, "&Annuleren" drops it,
// "&Afsluiten" closes the form. GegevensPanel is enabled exactly while the record is being changed.
//
// A form builds its fields into GegevensPanel, calls setUp() at the end of its constructor and
// fills the fields; it overrides the hooks below for its own checks, save and cancel.
class RecordEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit RecordEditForm(Table &table, QWidget *parent = nullptr);
    // A change still open is cancelled, and the table closed.
    ~RecordEditForm() override;

    QWidget *GegevensPanel;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    bool editing() const { return editing_; }

protected:
    // Lays out the panel above the buttons and enters browse state. firstEdit gets the focus when
    // Wijzigen starts a change. Call once, after the fields were built into GegevensPanel.
    void setUp(QWidget *firstEdit);
    Table &table() const { return *table_; }

    // Browse state: the buttons for browsing, the panel disabled.
    void setBrowseState();

    // "&Wijzigen", before anything changes: false keeps the form browsing.
    virtual bool mayChange() { return true; }
    // "&Opslaan" while changing: writes the record; true returns the form to browse state, false
    // (the reason shown) keeps it changing.
    virtual bool save() = 0;
    // "&Opslaan" while browsing (only code gets there: the button is disabled then).
    virtual void saveWhileBrowsing() {}
    // "&Annuleren", after a change was cancelled (wasEditing) or without one, before the panel is
    // disabled: shows the record again.
    virtual void cancelled(bool wasEditing) { Q_UNUSED(wasEditing); }
    // After the panel was enabled (editing) or disabled.
    virtual void editingChanged(bool editing) { Q_UNUSED(editing); }

    // For mayChange(): true when the table has a record to change, else shows message.
    bool hasRecord(const QString &message) const;
    // For save(): posts the record and reads the table again; a refused post is shown (focus goes
    // to focusOnDuplicate when the key is taken) and gives false.
    bool postRecord(QWidget *focusOnDuplicate = nullptr);

private:
    void setEditState();
    void showBrowseButtons();
    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();

    Table *table_;
    FormWidgets::EditButtons buttons_;
    QWidget *firstEdit_ = nullptr;
    bool editing_ = false;
};
