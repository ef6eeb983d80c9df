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
#include <QVBoxLayout>
#include <QValidator>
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

    connect(SelecterenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &LookupDialog::SelecterenBitBtnClick));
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
    m_table = &table;
    m_settings = settings;
    if (!m_settings.searchEditName.isEmpty())
        ZoekveldEdit->setObjectName(m_settings.searchEditName);
    Grid->setObjectName(m_settings.gridName);
    ZoekveldEdit->setMaxLength(m_settings.maxLength);
    SelecterenBitBtn->setText(m_settings.selectCaption);
    if (m_settings.upperCase)
        ZoekveldEdit->setValidator(new UpperCaseValidator(ZoekveldEdit));

    auto *buttons = new QHBoxLayout;
    if (m_settings.navigator) {
        DBNavigator = new RecordNavigator(this);
        DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
        DBNavigator->drive(table);
        buttons->addWidget(DBNavigator);
    }
    buttons->addStretch();
    buttons->addWidget(SelecterenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    m_layout = layout;
    m_buttonRow = buttons;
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
        table.setIndexFields({m_settings.keyField});
    else
        table.setIndexName(index);
    if (!table.isActive())
        table.open();
    m_model = new TableModel(table, m_settings.columns, this);
    Grid->setModel(m_model);
    // The last column takes the room left, so that a text searched on (a name, a text) reads in full.
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot([this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    gridRowChanged(current.row());
            }));
    connect(m_table, &Dataset::recordChanged, this, &LookupDialog::showCurrentRecordInGrid);
    connect(m_model, &TableModel::reloaded, this, &LookupDialog::showCurrentRecordInGrid);

    // A table opened here shows every row; one handed over open may still carry a filter.
    if (!wasOpen)
        m_narrowedBy = QString();
    if (m_settings.rememberedSearch)
        ZoekveldEdit->setText(*m_settings.rememberedSearch);
    m_rowsFresh = !wasOpen;
    // The model read its rows before the grid followed the table: show the record it is on.
    showCurrentRecordInGrid();
}

QString LookupDialog::narrowingIndex(const Table &table) const
{
    if (m_settings.keyOrder)
        return {};
    if (!m_settings.indexName.isEmpty())
        return m_settings.indexName;
    const TableDef *def = table.database().tableDef(table.tableName());
    if (!def)
        return {};
    // The default narrowing ignores case: an index on the folded text serves it, another does not.
    for (const IndexDef &ix : def->indexes)
        if (ix.caseInsensitive && !ix.fields.isEmpty() &&
            ix.fields.first().compare(m_settings.searchField, Qt::CaseInsensitive) == 0)
            return ix.name;
    return {};
}

void LookupDialog::narrow(const QString &text)
{
    m_table->setPrefixFilter(m_settings.searchField, text, true);
}

void LookupDialog::searchTextChanged(const QString &text)
{
    if (m_settings.rememberedSearch)
        *m_settings.rememberedSearch = text;
    // The text the rows were narrowed by already (set again as it stood): nothing to read.
    if (m_narrowedBy != ZoekveldEdit->text())
        applySearch();
}

void LookupDialog::applySearch()
{
    if (!m_table || !m_table->isActive())
        return;
    m_narrowedBy.reset();
    try {
        narrow(ZoekveldEdit->text());
        m_narrowedBy = ZoekveldEdit->text();
    } catch (const DatabaseError &) {
        Prompts::warning(m_settings.invalidValueMessage);
    }
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_table)
        return;
    // The rows read while the look-up was set up are as fresh as a re-read would be; a family
    // that reads only on request keeps its table closed until then.
    if (std::exchange(m_rowsFresh, false) || !m_table->isActive()) {
        ZoekveldEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        m_table->refresh();
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    applySearch();
    ZoekveldEdit->setFocus(Qt::OtherFocusReason);
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ZoekveldEdit && event->type() == QEvent::KeyPress && m_table && m_table->isActive()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down) {
            m_table->next();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_table->prior();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LookupDialog::gridRowChanged(int row)
{
    // While the model changes its rows the grid's current row moves with them: not the user's doing.
    if (m_following || !m_model || m_model->isReloading())
        return;
    const QScopedValueRollback following(m_following, true);
    m_model->selectRow(row);
}

void LookupDialog::showCurrentRecordInGrid()
{
    // A table starting over hands its new rows to the model next, and the model's reload calls
    // here again: the grid's row is set once, against the rows it will show. A look-up that is
    // closing puts its table's order back, and no one sees its grid any more.
    if (m_following || m_closing || !m_model || !m_table->isActive() || m_table->isStartingOver())
        return;
    const QScopedValueRollback following(m_following, true);
    // The grid reads rows as it scrolls; the current record may lie past the rows read so far, and
    // the model finds it by its key rather than by reading on to it.
    const int row = m_model->bringCurrentRow();
    if (row >= 0) {
        const QModelIndex target = m_model->index(row, qMax(0, Grid->currentIndex().column()));
        // Already current and selected (a narrowing that kept the first rows): setting it again
        // would only rebuild the same selection.
        if (Grid->currentIndex() != target || !Grid->selectionModel()->isRowSelected(row))
            Grid->setCurrentIndex(target);
    } else
        Grid->selectionModel()->clear();
}

void LookupDialog::SelecterenBitBtnClick()
{
    Geselecteerd = false;
    QVariant key;
    if (m_table && m_table->isActive() && !m_table->isEmpty() && m_model->columnCount() > 0)
        key = m_table->field(m_settings.keyField).value();
    if (!key.isNull() && !key.toString().isEmpty()) {
        takeKey(key);
        Geselecteerd = true;
    } else {
        Prompts::information(m_settings.nothingChosenMessage);
        if (m_settings.stayOpenWhenNothingChosen)
            return;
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
    if (m_table && m_table->isActive()) {
        // Putting the order back moves the table twice; the grid need not follow.
        const QScopedValueRollback closing(m_closing, true);
        try {
            m_table->clearFilters();
            m_table->setIndexFields({m_settings.keyField});
        } catch (const DatabaseError &) {
            // The dialog closes whatever the table says.
        }
    }
    QDialog::done(result);
}
