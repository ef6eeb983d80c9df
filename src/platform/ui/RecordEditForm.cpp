/*
 * Ties an edit form to a single table cursor. The constructor creates the table and gives the base
 * form a TableRecord over it, setUp() arranges fields and buttons, and postRecord() goes through
 * the base's postSource() before it reads the table again.
 */
#include "platform/ui/RecordEditForm.h"

#include "platform/db/Table.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecordEditForm::RecordEditForm(Database &database, const QString &tableName, QWidget *parent)
    : EditForm(parent), m_table(new Table(database, tableName, this))
{
    setSource(new TableRecord(*m_table, this));
}

RecordEditForm::~RecordEditForm()
{
    // A form destroyed halfway a change drops that change here, while the table, a child object,
    // still exists.
    if (m_table->isActive() && m_table->state() != Table::State::Browse)
        m_table->cancel();
}

void RecordEditForm::setUp(QWidget *firstEdit)
{
    setFirstEdit(firstEdit);
    // The panel goes into the form before the buttons, so Tab runs through the fields first.
    auto *buttons = new QHBoxLayout;
    editButtons().addTo(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addLayout(buttons);
    setBrowseState();
}

bool RecordEditForm::hasRecord(const QString &message) const
{
    if (!m_table->isEmpty())
        return true;
    Prompts::information(message);
    return false;
}

bool RecordEditForm::postRecord(QWidget *focusOnDuplicate)
{
    if (!postSource(focusOnDuplicate))
        return false;
    m_table->refresh();
    return true;
}
