#include "platform/ui/RecordEditForm.h"

#include "platform/db/Table.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecordEditForm::RecordEditForm(Database &database, const QString &tableName, QWidget *parent)
    : EditForm(parent), table_(new Table(database, tableName, this))
{
    setSource(new TableRecord(*table_, this));
}

RecordEditForm::~RecordEditForm()
{
    if (table_->isActive() && table_->state() != Table::State::Browse)
        table_->cancel();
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
    if (!table_->isEmpty())
        return true;
    Prompts::information(message);
    return false;
}

bool RecordEditForm::postRecord(QWidget *focusOnDuplicate)
{
    if (!postSource(focusOnDuplicate))
        return false;
    table_->refresh();
    return true;
}
