/*
 * Lists the settled receipts in a grid and hands the chosen number back through Geselecteerd and
 * GekozenBonnummer. The constructor builds the query, a KeysetModel that holds part of the result,
 * and the connections. Navigator clicks first have the model load further rows where needed and
 * then go through moveTo, which keeps the target within the loaded rows. The button, a double
 * click and Enter or F7 all end in SelecterenBitBtnClick, so there is one place where a choice is
 * made.
 */
#include "till/ZknKasHf.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeysetModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/ReceiptStore.h"
#include "till/TillTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TZoekenKassaHoofdForm::TZoekenKassaHoofdForm()
{
    setObjectName(QStringLiteral("ZoekenKassaHoofdForm"));
    setWindowTitle(QStringLiteral("Zoeken kassabon"));
    KassaHfdDBGrid = new DataGrid(this);
    KassaHfdDBGrid->setObjectName(QStringLiteral("KassaHfdDBGrid"));
    KassaHfdDBNavigator = new RecordNavigator(this);
    KassaHfdDBNavigator->setObjectName(QStringLiteral("KassaHfdDBNavigator"));
    SelecterenBitBtn = new QPushButton(QStringLiteral("  &Selecteren"), this);
    SelecterenBitBtn->setObjectName(QStringLiteral("SelecterenBitBtn"));
    SelecterenBitBtn->setDefault(true);
    AfsluitenBitBtn = new QPushButton(QStringLiteral("&Afsluiten"), this);
    AfsluitenBitBtn->setObjectName(QStringLiteral("AfsluitenBitBtn"));
    // With auto-default off, Enter on this button while it has the focus is not a click; it passes
    // on to the form's keyPressEvent, which selects.
    AfsluitenBitBtn->setAutoDefault(false);

    QList<KeysetModel::Column> columns;
    // These thirteen headings, the selected columns and the strings built per row must stay in the
    // same order; nothing ties them together but position.
    for (const char *heading : {"Nummer", "Datum", "Tijd", "Bediende", "Kassa", "Bedrag", "Bet.wijze1", "Bedrag1",
                                "Bet.wijze2", "Bedrag2", "Bet.wijze3", "Bedrag3", "Wissel"})
        columns.append({QString::fromLatin1(heading)});
    Database &db = *RovenaDataModule->RovenaDataBase;
    const auto q = [](const char *name) { return Database::quoteIdentifier(QString::fromLatin1(name)); };
    KeysetModel::Selection selection;
    // The columns are appended in three steps because the name comes from the staff table. That
    // fixes the row positions used below: 0 to 2 number, date and time, 3 the name, 4 to 12 the
    // till, amounts and payment methods.
    for (const char *field : {"Bonnummer", "Datum", "Tijd"})
        selection.columns << QStringLiteral("H.") + q(field);
    selection.columns << QStringLiteral("P.") + q("Naam");
    for (const char *field : {"KassaNr", "TotBedrag", "Betaalwijze1", "BedrBetw1", "Betaalwijze2", "BedrBetw2",
                              "Betaalwijze3", "BedrBetw3", "Wisselgeld"})
        selection.columns << QStringLiteral("H.") + q(field);
    // The left join keeps a receipt whose cashier has no staff row; its name then arrives as null.
    // An inner join would drop that receipt from the list.
    selection.from = QStringLiteral("%1 H LEFT JOIN %2 P ON P.%3 = H.%4")
                         .arg(Database::quoteIdentifier(TillTables::Headers), q("PERSONL"), q("Nummer"), q("Bediende"));
    selection.where = QStringLiteral("H.%1 = ?").arg(q("Status"));
    selection.params = {ReceiptStatus::Afgerekend};
    // The receipt number is the table's primary key, so no two rows tie and each window has an
    // exact place to continue from.
    selection.order = {{QStringLiteral("H.") + q("Bonnummer")}};
    const FieldDef datum = FieldDef::date(QStringLiteral("Datum"));
    const FieldDef tijd = FieldDef::time(QStringLiteral("Tijd"));
    const auto amount = [](const QVariant &value) {
        return DutchFormat::formatFloat(QStringLiteral("0.00"), value.toDouble());
    };
    // The row function captures its field definitions and the amount formatter by value, because
    // the model goes on calling it after this constructor has returned and its locals are gone.
    m_model = new KeysetModel(
        db, selection, columns,
        [=](const SqlRow &row) {
            // A cashier who left the staff table since is shown as unknown.
            const QString naam = row[3].isNull() ? QStringLiteral("ONBEKEND") : row[3].toString();
            return QStringList{row[0].toString(), DutchFormat::date(Database::fromDb(datum, row[1]).toDate()),
                               DutchFormat::time(Database::fromDb(tijd, row[2]).toTime()), naam, row[4].toString(),
                               amount(row[5]), row[6].toString(), amount(row[7]), row[8].toString(), amount(row[9]),
                               row[10].toString(), amount(row[11]), amount(row[12])};
        },
        this);
    // Loads the end of the list before the grid gets the model, so the last receipts are there for
    // the closing moveTo.
    m_model->readLast();
    KassaHfdDBGrid->setModel(m_model);
    KassaHfdDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KassaHfdDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    KassaHfdDBGrid->horizontalHeader()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(KassaHfdDBNavigator);
    buttons->addStretch();
    buttons->addWidget(SelecterenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(KassaHfdDBGrid, 1);
    layout->addLayout(buttons);
    // Within the smallest screen the program accepts; the columns that do not fit scroll.
    resize(760, 400);

    // Asks the grid at each call, so the handlers see the row as it is after a fetch. It gives -1
    // when no row is current.
    const auto current = [this] { return KassaHfdDBGrid->currentIndex().row(); };
    // The navigator reads the window it moves into: the first or last receipts, or the next rows.
    connect(KassaHfdDBNavigator, &RecordNavigator::firstClicked, this, guardedSlot([this] {
                // Reads again only if earlier receipts lie outside the window; otherwise row 0 is
                // the first receipt already.
                if (m_model->canFetchBefore())
                    m_model->readFirst();
                moveTo(0);
            }));
    connect(KassaHfdDBNavigator, &RecordNavigator::priorClicked, this, guardedSlot([=, this] {
                // The current row is asked for again after the fetch, since rows added in front
                // can shift it: if 50 come in before row 0 and it becomes row 50, the move goes to
                // 49. If none come, -1 is raised to 0 by moveTo.
                if (current() <= 0)
                    KassaHfdDBGrid->fetchBefore();
                moveTo(current() - 1);
            }));
    connect(KassaHfdDBNavigator, &RecordNavigator::nextClicked, this, guardedSlot([=, this] {
                // Fetches only from the last loaded row. With 50 rows and row 49 current, new rows
                // make row 50 reachable; at the end of the list moveTo brings 50 back to 49.
                if (current() >= m_model->rowCount() - 1 && m_model->canFetchMore())
                    m_model->fetchMore();
                moveTo(current() + 1);
            }));
    connect(KassaHfdDBNavigator, &RecordNavigator::lastClicked, this, guardedSlot([this] {
                // When nothing follows the window, its last row is the last receipt and no read is
                // needed.
                if (m_model->canFetchMore())
                    m_model->readLast();
                moveTo(m_model->rowCount() - 1);
            }));
    // Enter and a double click on the list choose, as the button does.
    connect(KassaHfdDBGrid, &DataGrid::activatedRow, this,
            guardedSlot(this, &TZoekenKassaHoofdForm::SelecterenBitBtnClick));
    connect(SelecterenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenKassaHoofdForm::SelecterenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenKassaHoofdForm::AfsluitenBitBtnClick);
    // Numbers ascend, so this selects the highest one. In an empty list no row becomes current.
    moveTo(m_model->rowCount() - 1);
}

void TZoekenKassaHoofdForm::moveTo(int row)
{
    // Has to come before qBound, whose upper limit would be -1 for an empty model, below its lower
    // limit of 0.
    if (m_model->rowCount() == 0)
        return;
    row = qBound(0, row, m_model->rowCount() - 1);
    KassaHfdDBGrid->setCurrentIndex(m_model->index(row, 0));
    KassaHfdDBGrid->scrollTo(m_model->index(row, 0));
}

// Reads the number back from the first displayed string, so that column must stay the plain
// receipt number; a thousands separator there would break the conversion. A missing value gives 0.
int TZoekenKassaHoofdForm::numberAt(int row) const
{
    return m_model->values(row).value(0).toInt();
}

// Covers only the rows loaded at this moment, so the result changes as the navigator fetches more;
// it does not count all settled receipts.
QList<int> TZoekenKassaHoofdForm::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < m_model->rowCount(); ++row)
        numbers << numberAt(row);
    return numbers;
}

void TZoekenKassaHoofdForm::keyPressEvent(QKeyEvent *event)
{
    // Enter is handled here and not passed to QDialog, which would otherwise click the default
    // button itself.
    if (event->key() == Qt::Key_F7 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A key press does not come through the guarded connections, so the call gets its guard
        // here.
        runGuarded([this] { SelecterenBitBtnClick(); });
        return;
    }
    // Escape takes the same way as the Afsluiten button, so the choice fields are reset; QDialog's
    // own handling would only reject.
    if (event->key() == Qt::Key_Escape) {
        AfsluitenBitBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Ends with accept with or without a current row, so the dialog result does not tell whether a
// receipt was chosen: callers have to read Geselecteerd before they use the number.
void TZoekenKassaHoofdForm::SelecterenBitBtnClick()
{
    const int row = KassaHfdDBGrid->currentIndex().row();
    if (row < 0) {
        Prompts::information(QStringLiteral("Er is geen kassabon geselecteerd"));
        Geselecteerd = false;
    } else {
        GekozenBonnummer = numberAt(row);
        Geselecteerd = true;
    }
    accept();
}

// Clears the number as well as the flag, so an earlier choice on the same form cannot linger after
// a cancel.
void TZoekenKassaHoofdForm::AfsluitenBitBtnClick()
{
    Geselecteerd = false;
    GekozenBonnummer = 0;
    reject();
}
