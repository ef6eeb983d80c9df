/*
 * Shows one insurer's rows of a table in a grid and writes changes back a whole row at a time. The
 * model holds a copy of the filtered rows plus one separate set of values for the row in edit; the
 * form decides when that row is posted, namely when the cursor leaves it, before a row is added
 * and on closing. A successful post reloads all rows, so row numbers from before it may then point
 * to other records, and the form places the cursor anew. A refused post leaves the values in edit
 * and the form brings the cursor back to them.
 */
#include "insurance/InsurerRows.h"

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace
{
// state() is protected in the Qt view, so a subclass is needed to let the form's event filter ask
// whether a cell editor is open.
class RowsGrid : public QTableView
{
public:
    using QTableView::QTableView;
    bool editing() const { return state() == EditingState; }
};
} // namespace

// The insurer's rows as the grid shows them, with the one row being edited held apart until it is
// posted.
class InsurerRowsModel : public QAbstractTableModel
{
public:
    InsurerRowsModel(Table &table, const QList<InsurerRowsForm::Column> &columns, const QString &insurerField,
                     int insurer, QObject *parent)
        : QAbstractTableModel(parent), m_table(table), m_columns(columns), m_insurerField(insurerField),
          m_insurer(insurer)
    {
        // m_fields runs parallel to m_columns: the same index gives the grid column and its field
        // in the table.
        for (const InsurerRowsForm::Column &column : m_columns)
            m_fields << m_table.findField(column.field);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // For the row in edit this is the typed value, not the stored one. The last argument of
        // formatValue separates the text for display from the text the cell editor starts with.
        const QVariant value = valueAt(index.row(), index.column());
        return Field::formatValue(m_table.fieldDef(m_fields[index.column()]), value, role == Qt::DisplayRole);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        const InsurerRowsForm::Column &column = m_columns[section];
        return column.caption.isEmpty() ? column.field : column.caption;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && !isInsurerColumn(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // The text is parsed before anything changes, so unreadable input leaves the row and any
    // pending edit as they were. Accepted values go into m_edited only; the table is not touched
    // until post().
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || isInsurerColumn(index.column()))
            return false;
        const FieldBinder::Read read =
            FieldBinder::readText(m_table.fieldDef(m_fields[index.column()]), value.toString());
        if (!read.ok) {
            Prompts::error(read.message);
            return false;
        }
        // One row at most can be in edit, so changes pending in another row are written first.
        // With no row in edit post() returns true at once.
        if (m_editRow != index.row() && !post())
            return false;
        if (m_editRow < 0) {
            m_editRow = index.row();
            // The first change copies the whole row. m_rows keeps the old values, which post()
            // compares with and cancel() falls back on.
            m_edited = m_rows[m_editRow].values;
        }
        m_edited[index.column()] = read.value;
        emit dataChanged(index, index);
        return true;
    }

    bool isInsurerColumn(int column) const
    {
        return m_columns[column].field.compare(m_insurerField, Qt::CaseInsensitive) == 0;
    }
    int editRow() const { return m_editRow; }

    // Reads the table from its first record to its end and drops any edit without posting it. The
    // reset also makes the view lose its current cell, so callers set the cursor afterwards.
    void load(const std::optional<SqlRow> &current = std::nullopt)
    {
        beginResetModel();
        m_rows.clear();
        m_editRow = -1;
        m_newRow = false;
        m_table.first();
        while (!m_table.eof()) {
            Row row;
            row.raw = *m_table.currentRow();
            for (int field : m_fields)
                row.values << m_table.fieldValue(field);
            // The size before the row is added is the row's index: a match on the third record
            // gives 2.
            if (current && m_table.sameRecord(row.raw, *current))
                m_currentAfterLoad = int(m_rows.size());
            m_rows << row;
            m_table.next();
        }
        endResetModel();
    }
    // The row the last load found the record it was given at; -1 when none.
    int takeCurrentAfterLoad() { return std::exchange(m_currentAfterLoad, -1); }

    // A new row at the end, in edit, with the insurer filled in.
    int append()
    {
        // Takes over the edit state without looking at it, so a row already in edit must be posted
        // first, as appendRow() does.
        const int at = int(m_rows.size());
        beginInsertRows({}, at, at);
        Row row;
        for (int i = 0; i < m_columns.size(); ++i)
            row.values << (isInsurerColumn(i) ? QVariant(m_insurer) : QVariant());
        m_rows << row;
        endInsertRows();
        m_editRow = at;
        m_newRow = true;
        m_edited = row.values;
        return at;
    }

    // Writes the row in edit; true when none is left in edit. Shows why the table refused it.
    bool post()
    {
        if (m_editRow < 0)
            return true;
        if (m_newRow && m_edited == m_rows[m_editRow].values) {
            cancel(); // a new row nobody typed into is no row
            return true;
        }
        try {
            if (m_newRow) {
                m_table.insert();
            } else {
                // The record is looked up again by its raw values, since the table's own cursor
                // stands wherever the last load or action left it.
                if (!m_table.gotoRow(m_rows[m_editRow].raw))
                    throw DatabaseError(QStringLiteral("De regel is intussen door een ander verwijderd."));
                m_table.edit();
            }
            // Every row written belongs to the insurer shown.
            m_table.field(m_insurerField).setValue(m_insurer);
            // An existing row gets just the fields that differ from what was loaded; a new row
            // gets every column, the empty ones included.
            for (int i = 0; i < m_columns.size(); ++i)
                if (!isInsurerColumn(i) && (m_newRow || m_edited[i] != m_rows[m_editRow].values[i]))
                    m_table.setFieldValue(m_fields[i], m_edited[i]);
            m_table.post();
        } catch (const KeyViolation &) {
            // Takes the table out of its insert or edit state. m_editRow and m_edited stay as they
            // are, so the user can correct the row and post it again. A taken key has its own
            // catch for a clearer message.
            m_table.cancel();
            Prompts::error(QStringLiteral("Een regel met deze sleutel bestaat reeds."));
            return false;
        } catch (const DatabaseError &error) {
            m_table.cancel();
            Prompts::error(error.message());
            return false;
        }
        // A changed key can move the row, so everything is read again; passing the posted record
        // lets load() note its new position.
        load(m_table.currentRow());
        return true;
    }

    void cancel()
    {
        if (m_editRow < 0)
            return;
        // Cleared before the views are told, so that what they then ask for comes from m_rows and
        // not from m_edited.
        const int row = std::exchange(m_editRow, -1);
        if (m_newRow) {
            m_newRow = false;
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        } else {
            // Repaints the whole row, since several cells may fall back to their stored values.
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }

    // Deletes the row from the table (a new row is only dropped).
    void remove(int row)
    {
        if (row == m_editRow && m_newRow) {
            cancel();
            return;
        }
        // A record that is already gone needs no delete; the reload simply takes it off the grid.
        // If the delete throws, the reload is skipped and the rows stay as shown.
        if (m_table.gotoRow(m_rows[row].raw))
            m_table.deleteRecord();
        load();
    }

private:
    struct Row {
        SqlRow raw; // finds the record again
        QVector<QVariant> values;
    };
    QVariant valueAt(int row, int column) const
    {
        return row == m_editRow ? m_edited[column] : m_rows[row].values[column];
    }

    Table &m_table;
    QList<InsurerRowsForm::Column> m_columns;
    // Table field per grid column, in the order of m_columns.
    QVector<int> m_fields;
    QString m_insurerField;
    int m_insurer;
    QList<Row> m_rows;
    // Index of the row in edit, -1 when there is none. m_newRow and m_edited have meaning only
    // while this is 0 or more.
    int m_editRow = -1;
    bool m_newRow = false;
    QVector<QVariant> m_edited;
    int m_currentAfterLoad = -1;
};

InsurerRowsForm::InsurerRowsForm(Database &database, const InsurerTables::Detail &detail, int insurer,
                                 const char *objectName, const QString &caption, const QList<Column> &columns)
    : RowsTable(new Table(database, QString::fromLatin1(detail.table), this)), m_insurer(insurer)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    const QString insurerField = QString::fromLatin1(detail.insurerField);
    RowsTable->open();
    // Set before the model loads, because the model reads whatever the table lets through and does
    // not check the insurer itself.
    RowsTable->addFilter(insurerField, Table::FilterOp::Equal, insurer);

    DBGrid1 = FormWidgets::named(new RowsGrid(this), "DBGrid1");
    m_model = new InsurerRowsModel(*RowsTable, columns, insurerField, insurer, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->installEventFilter(this);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    m_model->load();
    // Every column as wide as its heading and its values, and room for a longer amount typed in;
    // the window as wide as its columns, within the smallest screen.
    DBGrid1->resizeColumnsToContents();
    QHeaderView *header = DBGrid1->horizontalHeader();
    const int least = DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("000000,00")) + 12;
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, qMax(header->sectionSize(i), least));
    const QMargins margins = layout->contentsMargins();
    const int needed = header->length() + 2 * DBGrid1->frameWidth() +
                       DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() + margins.right();
    // Needed widths of 430 and 900 become 560 and 780; anything between is used as it is.
    resize(qBound(560, needed, 780), 360);
    // Must come after setModel(), which gives the view a new selection model. Connected after the
    // first load, it sees no row changes from filling the grid.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot([this](const QModelIndex &current, const QModelIndex &previous) {
                currentRowChanged(current.row(), previous.row());
            }));
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

InsurerRowsForm::~InsurerRowsForm() = default;

// Posts when the cursor leaves the row in edit. Moves the form makes itself are skipped through
// m_movingBack; otherwise putting the cursor back would start another post.
void InsurerRowsForm::currentRowChanged(int row, int previous)
{
    if (m_movingBack || previous < 0 || row == previous || m_model->editRow() != previous)
        return;
    const int column = DBGrid1->currentIndex().column();
    if (postRow()) {
        return;
    }
    // The refused row keeps the cursor, as it keeps its values.
    m_movingBack = true;
    DBGrid1->setCurrentIndex(m_model->index(m_model->editRow(), column));
    m_movingBack = false;
}

// Also called when the cursor has already moved, so the row it stands on and the row in edit can
// differ.
bool InsurerRowsForm::postRow()
{
    const int column = qMax(0, DBGrid1->currentIndex().column());
    const int editing = m_model->editRow();
    if (editing < 0)
        return true;
    // Read before post(), because the reload resets the model and the current cell is lost.
    const int wanted = DBGrid1->currentIndex().row();
    if (!m_model->post())
        return false;
    // After the reload the posted row is where the table's order puts it; a move to another row
    // goes on to the row asked for, when it is still there.
    const int posted = m_model->takeCurrentAfterLoad();
    // With row 2 in edit and the cursor moved to 4, the cursor goes to row 4 if there still is
    // one; without a move it follows the posted row. An untouched new row was merely dropped and
    // gives -1, which leaves the cursor alone.
    const int target = wanted >= 0 && wanted != editing && wanted < m_model->rowCount() ? wanted : posted;
    m_movingBack = true;
    if (target >= 0)
        DBGrid1->setCurrentIndex(m_model->index(target, column));
    m_movingBack = false;
    return true;
}

void InsurerRowsForm::cancelRow()
{
    m_model->cancel();
}

void InsurerRowsForm::appendRow()
{
    if (!postRow())
        return;
    const int row = m_model->append();
    int column = 0;
    // Stops at the last column at the latest, so the index stays valid. With the insurer in column
    // 0 the cursor starts in column 1.
    while (column < m_model->columnCount() - 1 && m_model->isInsurerColumn(column))
        ++column;
    m_movingBack = true;
    DBGrid1->setCurrentIndex(m_model->index(row, column));
    m_movingBack = false;
}

void InsurerRowsForm::deleteRow()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || !Prompts::yesNo(QStringLiteral("Record verwijderen?")))
        return;
    const int column = qMax(0, DBGrid1->currentIndex().column());
    try {
        m_model->remove(row);
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    // The row below moves up into the place of the deleted one. After deleting index 4 of five
    // rows, qMin(4, 3) puts the cursor on the new last row.
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(qMin(row, m_model->rowCount() - 1), column));
}

// Handled keys are swallowed, so the grid does not act on them as well. Down in an empty grid has
// row -1 and adds the first row. Esc is taken only while a row is in edit; otherwise it goes on
// and closes the dialog.
bool InsurerRowsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys an open cell editor leaves unhandled reach the grid too: they stay the editor's.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        !static_cast<RowsGrid *>(DBGrid1)->editing()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = DBGrid1->currentIndex().row();
        bool handled = true;
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier)
            runGuarded([this] { deleteRow(); });
        else if (key->key() == Qt::Key_Insert ||
                 (key->key() == Qt::Key_Down && (row < 0 || row == m_model->rowCount() - 1)))
            runGuarded([this] { appendRow(); });
        else if (key->key() == Qt::Key_Escape && m_model->editRow() >= 0)
            cancelRow();
        else
            handled = false;
        if (handled)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Qt's accept() and reject() both end here, so Esc and the close button post the row in edit too.
// The post must precede closing the table it writes to.
void InsurerRowsForm::done(int result)
{
    // Closing keeps what was typed into the row in edit, or stays open to show why it cannot.
    if (!postRow())
        return;
    RowsTable->clearFilters();
    RowsTable->close();
    QDialog::done(result);
}
