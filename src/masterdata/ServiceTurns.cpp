/*
 * Shows the service turns of one bike in a read-only grid and opens the turn form on them.
 * showTurns reads the rows of a frame number and remembers it in m_frameNr; openTurnForm passes
 * that number to the form and reads the same turns again afterwards, so showTurns has to run
 * first. A turn is identified by its date, which showTurns stores in the first column and
 * selectedDate reads back. navigateRows links a navigator to a grid and is used for the panel's
 * own grid, while addBikesBox builds the box for the list of bikes.
 */
#include "masterdata/ServiceTurns.h"

#include "masterdata/CustomerBikes.h"
#include "masterdata/OndBeurt.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/ZomDatM.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

void navigateRows(RecordNavigator *navigator, DataGrid *grid)
{
    // The model and, further down, the grid's selection model are taken once. The grid must
    // therefore have its model before this call; after a later setModel the connections would
    // still follow the old one.
    QAbstractItemModel *model = grid->model();
    // The row is clamped, so with five rows "next" on row 4 stays on 4 and "prior" on row 0 stays
    // on 0. The current column is kept; without a current cell column() is -1 and becomes 0. In an
    // empty grid only the focus moves.
    const auto moveTo = [grid, model](int row) {
        if (model->rowCount() > 0)
            grid->setCurrentIndex(model->index(std::clamp(row, 0, model->rowCount() - 1),
                                               std::max(grid->currentIndex().column(), 0)));
        grid->setFocus(Qt::OtherFocusReason);
    };
    QObject::connect(navigator, &RecordNavigator::firstClicked, grid, [moveTo] { moveTo(0); });
    QObject::connect(navigator, &RecordNavigator::priorClicked, grid, [moveTo, grid] { moveTo(grid->currentRow() - 1); });
    QObject::connect(navigator, &RecordNavigator::nextClicked, grid, [moveTo, grid] { moveTo(grid->currentRow() + 1); });
    QObject::connect(navigator, &RecordNavigator::lastClicked, grid, [moveTo, model] { moveTo(model->rowCount() - 1); });
    const auto showPosition = [navigator, grid, model] {
        const int row = grid->currentRow();
        // The first flag is for the beginning, the second for the end. With three rows, row 1 sets
        // neither and row 2 sets the second; without a current row both are set.
        navigator->setPosition(row <= 0, row < 0 || row >= model->rowCount() - 1);
    };
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, navigator, showPosition);
    // Adding or removing rows can change which row is the last while the current row stays the
    // same, so currentRowChanged alone would leave the buttons out of date.
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, navigator, showPosition);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, navigator, showPosition);
    showPosition();
}

// Grid and navigator are handed back through the reference parameters. The grid has no model yet,
// so the two are not linked here: navigateRows can follow only once a model is set.
void addBikesBox(QWidget *form, QVBoxLayout *layout, DataGrid *&grid, RecordNavigator *&navigator)
{
    auto *box = new QGroupBox(QStringLiteral("Tweewielers"), form);
    grid = FormWidgets::named(new DataGrid(box), "TweewielersDBGrid");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigator = FormWidgets::named(new RecordNavigator(box), "TweewielersDBNavigator");
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(grid);
    boxLayout->addWidget(navigator);
    layout->addWidget(box, 2);
}

ServiceTurnsPanel::ServiceTurnsPanel(Database &db, QWidget *parent)
    : QGroupBox(QStringLiteral("Servicebeurten"), parent), m_db(db)
{
    BeurtenDBGrid = FormWidgets::named(new DataGrid(this), "BeurtenDBGrid");
    BeurtenDBGrid->setToolTip(CustomerBikes::TurnsHint);
    BeurtenDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("datum"), QStringLiteral("soort"), QStringLiteral("medewerker"), QStringLiteral("opmerkingen")});
    BeurtenDBGrid->setModel(m_model);
    BeurtenDBGrid->horizontalHeader()->setStretchLastSection(true);
    BeurtenDBNavigator = FormWidgets::named(new RecordNavigator(this), "BeurtenDBNavigator");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BeurtenDBGrid);
    layout->addWidget(BeurtenDBNavigator);
    navigateRows(BeurtenDBNavigator, BeurtenDBGrid);
    // turnChosen carries no turn; selectedDate tells which one is current.
    connect(BeurtenDBGrid, &DataGrid::activatedRow, this, [this] { emit turnChosen(); });
}

// The buttons are created without click handlers and handed back through the reference parameters,
// for the caller to connect.
ServiceTurnsPanel *ServiceTurnsPanel::addBelow(QWidget *form, QVBoxLayout *layout, Database &db,
                                               QPushButton *&servicebeurt, QPushButton *&afsluiten)
{
    auto *panel = new ServiceTurnsPanel(db, form);
    layout->addWidget(panel, 1);
    servicebeurt = FormWidgets::button("ServicebeurtBitBtn", QStringLiteral("  &Servicebeurt toevoegen"), form);
    afsluiten = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(servicebeurt);
    buttons->addWidget(afsluiten);
    layout->addLayout(buttons);
    return panel;
}

void ServiceTurnsPanel::showTurns(const QString &frameNr)
{
    // Must be read before removeRows empties the grid. The date counts only when the same bike is
    // read again, so a turn of another bike on the same day is not taken for the selected one.
    const QDate selected = frameNr == m_frameNr ? selectedDate() : QDate();
    m_frameNr = frameNr;
    m_model->removeRows(0, m_model->rowCount());
    const FieldDef &dateDef = *m_db.tableDef(CustomerBikes::TurnsTable)->field(QStringLiteral("Datum"));
    // The LEFT JOIN keeps a turn whose Werknemer has no match in PERSONL; its employee cell is
    // then empty. The names are filled into the text, while the frame number is bound as a
    // parameter.
    const QList<SqlRow> rows = m_db.select(
        QStringLiteral("SELECT b.%1, b.%2, p.%3, b.%4 FROM %5 b LEFT JOIN %6 p ON p.%7 = b.%8 "
                       "WHERE b.%9 = ? ORDER BY b.%1")
            .arg(q("Datum"), q("SoortBeurt"), q("Naam"), q("Opmerkingen"),
                 Database::quoteIdentifier(CustomerBikes::TurnsTable), q("PERSONL"), q("Nummer"), q("Werknemer"),
                 q("FrameNr")),
        {frameNr});
    // The first row is the fallback and -1 stands for no rows. The row count before appending is
    // the index of the row about to be added: when the third row matches, the count is 2 and so is
    // its index. If several turns have the date, the last one wins.
    int current = rows.isEmpty() ? -1 : 0;
    for (const SqlRow &row : rows) {
        const QDate date = Database::fromDb(dateDef, row[0]).toDate();
        if (date == selected)
            current = m_model->rowCount();
        auto *dateItem = new QStandardItem(DutchFormat::date(date));
        // The cell shows formatted text; the QDate itself is kept under UserRole, so selectedDate
        // does not have to parse the text.
        dateItem->setData(date, Qt::UserRole);
        m_model->appendRow({dateItem, new QStandardItem(row[1].toString()), new QStandardItem(row[2].toString()),
                            new QStandardItem(row[3].toString().left(CustomerBikes::RemarkShown))});
    }
    if (current >= 0)
        BeurtenDBGrid->setCurrentIndex(m_model->index(current, 0));
}

bool ServiceTurnsPanel::hasTurns() const { return m_model->rowCount() > 0; }

QDate ServiceTurnsPanel::selectedDate() const
{
    // The date is in column 0, whichever column is current. Without a current cell the result is a
    // null date.
    const QModelIndex index = BeurtenDBGrid->currentIndex();
    return index.isValid() ? m_model->index(index.row(), 0).data(Qt::UserRole).toDate() : QDate();
}

void ServiceTurnsPanel::openTurnForm(const QString &bron, bool change, const RepairFormFields *repair)
{
    // Set before the form is created, so that its constructor already finds the new value. For a
    // new turn the form gets a null date instead of the selected one.
    HistorieBron = bron;
    auto form = ModalForms::create<TOnderhoudBeurtenForm>(m_db, m_frameNr, change, change ? selectedDate() : QDate(),
                                                         repair);
    ModalForms::show(form.get());
    // Runs whatever the user did in the form. The frame number is unchanged, so showTurns looks
    // for the same date again; a turn whose date was changed no longer matches it.
    showTurns(m_frameNr);
    BeurtenDBGrid->setFocus(Qt::OtherFocusReason);
}
