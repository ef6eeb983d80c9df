#include "platform/ui/LookupDialog.h"

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QValidator>
#include <QVBoxLayout>
#include <utility>

namespace
{
// Capitals as the user types, within the one change of the text: nothing to narrow on twice.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
} // namespace

LookupDialog::LookupDialog(QWidget *parent) : QDialog(parent)
{
    ZoekveldLabel = new QLabel(QStringLiteral("Zoekveld"), this);
    ZoekveldLabel->setObjectName(QStringLiteral("ZoekveldLabel"));
    ZoekveldEdit = new QLineEdit(this);
    ZoekveldEdit->setObjectName(QStringLiteral("ZoekveldEdit"));
    ZoekveldLabel->setBuddy(ZoekveldEdit);
    Grid = new DataGrid(this);
    SelecterenBitBtn = new QPushButton(this);
    SelecterenBitBtn->setObjectName(QStringLiteral("SelecterenBitBtn"));
    SelecterenBitBtn->setDefault(true);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    connect(SelecterenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &LookupDialog::SelecterenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &LookupDialog::reject);
    connect(Grid, &DataGrid::activatedRow, this, guardedSlot([this](int row) {
                gridRowChanged(row);
                SelecterenBitBtnClick();
            }));
    connect(ZoekveldEdit, &QLineEdit::textChanged, this, guardedSlot(this, &LookupDialog::searchTextChanged));
    ZoekveldEdit->installEventFilter(this);
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::setUp(Table &table, const Settings &settings)
{
    table_ = &table;
    settings_ = settings;
    if (!settings_.searchEditName.isEmpty())
        ZoekveldEdit->setObjectName(settings_.searchEditName);
    Grid->setObjectName(settings_.gridName);
    ZoekveldEdit->setMaxLength(settings_.maxLength);
    SelecterenBitBtn->setText(settings_.selectCaption);
    if (settings_.upperCase)
        ZoekveldEdit->setValidator(new UpperCaseValidator(ZoekveldEdit));

    auto *buttons = new QHBoxLayout;
    if (settings_.navigator) {
        DBNavigator = new RecordNavigator(this);
        DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
        DBNavigator->drive(table);
        buttons->addWidget(DBNavigator);
    }
    buttons->addStretch();
    buttons->addWidget(SelecterenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ZoekveldLabel);
    layout->addWidget(ZoekveldEdit);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    // The first read brings what the grid shows, in the order narrowed on: place the grid first.
    layout->activate();
    table.setWindowSize(Grid->visibleRowCount() + 1);
    const bool wasOpen = table.isActive();
    const QString index = narrowingIndex(table);
    if (index.isEmpty())
        table.setIndexFields({settings_.keyField});
    else
        table.setIndexName(index);
    if (!table.isActive())
        table.open();
    model_ = new TableModel(table, settings_.columns, this);
    Grid->setModel(model_);
    // The last column takes the room left, so that a text searched on (a name, a text) reads in full.
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot([this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    gridRowChanged(current.row());
            }));
    connect(table_, &Dataset::recordChanged, this, &LookupDialog::showCurrentRecordInGrid);
    connect(model_, &TableModel::reloaded, this, &LookupDialog::showCurrentRecordInGrid);

    // A table opened here shows every row; one handed over open may still carry a filter.
    if (!wasOpen)
        narrowedBy_ = QString();
    if (settings_.rememberedSearch)
        ZoekveldEdit->setText(*settings_.rememberedSearch);
    rowsFresh_ = !wasOpen;
}

QString LookupDialog::narrowingIndex(const Table &table) const
{
    if (settings_.keyOrder)
        return {};
    if (!settings_.indexName.isEmpty())
        return settings_.indexName;
    const TableDef *def = table.database().tableDef(table.tableName());
    if (!def)
        return {};
    // The default narrowing ignores case: an index on the folded text serves it, another does not.
    for (const IndexDef &ix : def->indexes)
        if (ix.caseInsensitive && !ix.fields.isEmpty() &&
            ix.fields.first().compare(settings_.searchField, Qt::CaseInsensitive) == 0)
            return ix.name;
    return {};
}

void LookupDialog::narrow(const QString &text)
{
    if (text.isEmpty())
        table_->clearFilters();
    else
        table_->setPrefixFilter(settings_.searchField, text, true);
}

void LookupDialog::searchTextChanged(const QString &text)
{
    if (settings_.rememberedSearch)
        *settings_.rememberedSearch = text;
    // The text the rows were narrowed by already (set again as it stood): nothing to read.
    if (narrowedBy_ != ZoekveldEdit->text())
        applySearch();
}

void LookupDialog::applySearch()
{
    if (!table_ || !table_->isActive())
        return;
    narrowedBy_.reset();
    try {
        narrow(ZoekveldEdit->text());
        narrowedBy_ = ZoekveldEdit->text();
    } catch (const DatabaseError &) {
        Prompts::warning(settings_.invalidValueMessage);
    }
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!table_)
        return;
    // The rows read while the look-up was set up are as fresh as a re-read would be.
    if (std::exchange(rowsFresh_, false)) {
        ZoekveldEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        table_->refresh();
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    applySearch();
    ZoekveldEdit->setFocus(Qt::OtherFocusReason);
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ZoekveldEdit && event->type() == QEvent::KeyPress && table_ && table_->isActive()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down) {
            table_->next();
            return true;
        }
        if (key == Qt::Key_Up) {
            table_->prior();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LookupDialog::gridRowChanged(int row)
{
    // While the model changes its rows the grid's current row moves with them: not the user's doing.
    if (following_ || !model_ || model_->isReloading())
        return;
    const QScopedValueRollback following(following_, true);
    model_->selectRow(row);
}

void LookupDialog::showCurrentRecordInGrid()
{
    if (following_ || !model_ || !table_->isActive())
        return;
    following_ = true;
    int row = model_->currentRow();
    // The grid reads rows as it scrolls; the current record may lie past the rows read so far.
    // Not so when the table has started over (a narrowing): the model takes its new first rows
    // next, and reading on from the old ones would read rows only to drop them.
    bool atEnd = false;
    const bool startedOver = table_->firstWindow(atEnd) != nullptr;
    while (row < 0 && !startedOver && !table_->isEmpty() && model_->canFetchMore()) {
        model_->fetchMore();
        row = model_->currentRow();
    }
    if (row >= 0)
        Grid->setCurrentIndex(model_->index(row, qMax(0, Grid->currentIndex().column())));
    else
        Grid->selectionModel()->clear();
    following_ = false;
}

void LookupDialog::SelecterenBitBtnClick()
{
    Geselecteerd = false;
    QVariant key;
    if (table_ && table_->isActive() && !table_->isEmpty() && model_->columnCount() > 0)
        key = table_->field(settings_.keyField).value();
    if (!key.isNull() && !key.toString().isEmpty()) {
        takeKey(key);
        Geselecteerd = true;
    } else {
        Prompts::information(settings_.nothingChosenMessage);
    }
    accept();
}

void LookupDialog::reject()
{
    Geselecteerd = false;
    clearKey();
    QDialog::reject();
}

void LookupDialog::done(int result)
{
    if (table_ && table_->isActive()) {
        try {
            table_->clearFilters();
            table_->setIndexFields({settings_.keyField});
        } catch (const DatabaseError &) {
            // The dialog closes whatever the table says.
        }
    }
    QDialog::done(result);
}
