#include "platform/ui/RecordEditForm.h"

#include "platform/db/Table.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

RecordEditForm::RecordEditForm(Table &table, QWidget *parent) : QDialog(parent), table_(&table)
{
    GegevensPanel = named(new QWidget, "GegevensPanel");
    WijzigenBitBtn = buttons_.wijzigen;
    OpslaanBitBtn = buttons_.opslaan;
    AnnulerenBitBtn = buttons_.annuleren;
    AfsluitenBitBtn = buttons_.afsluiten;
    connect(WijzigenBitBtn, &QPushButton::clicked, this, &RecordEditForm::WijzigenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &RecordEditForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &RecordEditForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

RecordEditForm::~RecordEditForm()
{
    if (table_->isActive()) {
        if (table_->state() != Table::State::Browse)
            table_->cancel();
        table_->close();
    }
}

void RecordEditForm::setUp(QWidget *firstEdit)
{
    firstEdit_ = firstEdit;
    // The panel goes into the form before the buttons, so Tab runs through the fields first.
    auto *buttons = new QHBoxLayout;
    buttons_.addTo(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addLayout(buttons);
    setBrowseState();
}

void RecordEditForm::showBrowseButtons()
{
    editing_ = false;
    buttons_.showEditing(false);
}

void RecordEditForm::setBrowseState()
{
    showBrowseButtons();
    GegevensPanel->setEnabled(false);
    editingChanged(false);
}

void RecordEditForm::setEditState()
{
    GegevensPanel->setEnabled(true);
    editingChanged(true);
    editing_ = true;
    buttons_.showEditing(true);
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
    try {
        table_->post();
        table_->refresh();
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds."));
        if (focusOnDuplicate)
            focusOnDuplicate->setFocus();
        return false;
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        return false;
    }
    return true;
}

void RecordEditForm::WijzigenBitBtnClick()
{
    if (!mayChange())
        return;
    setEditState();
    table_->edit();
    if (firstEdit_)
        firstEdit_->setFocus();
}

void RecordEditForm::OpslaanBitBtnClick()
{
    if (!editing_) {
        saveWhileBrowsing();
        return;
    }
    if (save())
        setBrowseState();
}

void RecordEditForm::AnnulerenBitBtnClick()
{
    const bool wasEditing = editing_;
    if (wasEditing) {
        showBrowseButtons();
        table_->cancel();
    }
    // The form shows the record (and may set the focus in it) before the panel goes off.
    cancelled(wasEditing);
    setBrowseState();
}
