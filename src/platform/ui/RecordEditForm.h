#pragma once

#include "platform/ui/EditForm.h"

class Database;
class Table;

// The edit form of a table that holds one record: the form makes and owns its cursor on the table;
// "&Wijzigen" changes the record shown, "&Opslaan" posts it, "&Annuleren" drops the change.
//
// A form builds its fields into GegevensPanel, calls setUp() and opens the table; it overrides the
// hooks of EditForm for its own checks, save and cancel.
class RecordEditForm : public EditForm
{
    Q_OBJECT
public:
    RecordEditForm(Database &database, const QString &tableName, QWidget *parent = nullptr);
    ~RecordEditForm() override;

protected:
    // Lays out the panel above the buttons and enters browse state. firstEdit gets the focus when
    // Wijzigen starts a change.
    void setUp(QWidget *firstEdit);
    Table &table() const { return *m_table; }

    void setBrowseState() { enterState(State::Browsing); }
    // For mayChange(): true when the table holds a record, else shows message.
    bool hasRecord(const QString &message) const;
    // For save(): posts the record and reads the table again; false (the reason shown) keeps the
    // form changing.
    bool postRecord(QWidget *focusOnDuplicate = nullptr);
    bool save() override { return storeValues() && postRecord(); }

private:
    Table *m_table;
};
