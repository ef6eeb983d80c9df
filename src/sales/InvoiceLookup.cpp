/*
 * Lets the user choose one invoice from a grid that holds a window of the rows in number order.
 * The constructor turns the settings into one SELECT with its columns and bound values, gives it
 * to the KeysetModel and puts the cursor on the last row. rowOf() works out number, leading text
 * and open cents for both the grid's texts and the check on selection. The navigator's handlers
 * fetch rows where the window ends and then go through moveTo(). A choice leaves through
 * GekozenFactuur and Geselecteerd, set just before accept(); reject() clears both.
 */
#include "sales/InvoiceLookup.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/KeysetModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace
{

const QString RepairNoteKind = QStringLiteral("Particulier");

// The values of a row, in the order selected (then the number again, the order's).
enum Value { Nummer, Datum, Naam, Straat, Hsnr, Plaats, Bedrag, FrameNr, Kenteken, Betaald };

// A value as its table holds it (a number read from a text or a REAL column, a date).
QVariant stored(Database &db, const QString &table, const char *field, const QVariant &value)
{
    const TableDef *def = db.tableDef(table);
    const FieldDef *f = def ? def->field(QString::fromLatin1(field)) : nullptr;
    return f ? Database::fromDb(*f, value) : value;
}

Money money(Database &db, const QString &table, const char *field, const QVariant &value)
{
    // A NULL, such as the B.Bedrag of an invoice without a payment row, becomes 0 here.
    return Money::fromDouble(stored(db, table, field, value).toDouble());
}

} // namespace

InvoiceLookup::InvoiceLookup(Database &db, const Settings &settings) : m_db(db), m_settings(settings)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(settings.objectName));
    setWindowTitle(settings.caption);
    if (settings.helpTopic)
        setHelpContext(this, settings.helpTopic);

    FactuurDBGrid = named(new DataGrid(this), "FactuurDBGrid");
    FactuurDBNavigator = named(new RecordNavigator(this), "FactuurDBNavigator");
    SelecterenBitBtn = FormWidgets::button("SelecterenBitBtn", QStringLiteral("  &Selecteren"), this);
    SelecterenBitBtn->setDefault(true);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FactuurDBGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FactuurDBNavigator);
    buttons->addStretch();
    buttons->addWidget(SelecterenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    resize(640, 400);

    QList<KeysetModel::Column> columns;
    // The titles stand in the order in which the row function below adds its texts, the leading
    // one only with a lead. A column added here needs its text there at the same place.
    if (settings.lead == Lead::FrameNr)
        columns.append({QStringLiteral("Framenummer")});
    else if (settings.lead == Lead::Kenteken)
        columns.append({QStringLiteral("Kenteken")});
    columns.append({QStringLiteral("Nummer"), true});
    for (const char *title : {"Datum", "Naam", "Adres", "Nr", "Plaats"})
        columns.append({QString::fromLatin1(title)});
    columns.append({settings.openOnly ? QStringLiteral("Openstaand") : QStringLiteral("Bedrag"), true});

    KeysetModel::Selection selection;
    // This is the order of the enum Value, by which the row function and rowOf() index the values:
    // 0 is F.Nummer, 6 is F.Bedrag, 9 is B.Bedrag.
    selection.columns = {QStringLiteral("F.") + q("Nummer"), QStringLiteral("F.") + q("Datum"),
                         QStringLiteral("K.") + q("Naam"),   QStringLiteral("K.") + q("Straat"),
                         QStringLiteral("K.") + q("Hsnr"),   QStringLiteral("K.") + q("Plaats"),
                         QStringLiteral("F.") + q("Bedrag"), QStringLiteral("F.") + q("FrameNr"),
                         QStringLiteral("F.") + q("Kenteken"), QStringLiteral("B.") + q("Bedrag")};
    // FACTUUR's numbers are reals, KLANT's and BETAAL's keys whole numbers: cast to theirs, so that
    // PostgreSQL's indexes on them serve the joins.
    selection.from = QStringLiteral("%1 F LEFT JOIN %2 K ON K.%3 = CAST(F.%4 AS BIGINT) LEFT JOIN %5 B ON B.%6 = "
                                    "CAST(F.%3 AS BIGINT)")
                         .arg(q(SalesTables::Header), q("KLANT"), q("Nummer"), q("Klant"), q(SalesTables::Payments),
                              q("FactuurNr"));
    selection.where = QStringLiteral("F.%1 > 0").arg(q("Status"));
    // Each condition is added together with its value, Soort before Klant, so that the bound
    // values keep the order of the placeholders.
    if (settings.repairNotesOnly) {
        selection.where += QStringLiteral(" AND F.%1 = ?").arg(q("Soort"));
        selection.params << RepairNoteKind;
    }
    if (settings.klant != 0) {
        selection.where += QStringLiteral(" AND F.%1 = ?").arg(q("Klant"));
        selection.params << settings.klant;
    }
    selection.order = {{QStringLiteral("F.") + q("Nummer")}};
    // The row function outlives the constructor, so it reads m_settings and not the constructor's
    // argument.
    m_model = new KeysetModel(
        db, selection, columns,
        [this](const SqlRow &values) {
            const Row row = rowOf(values);
            QStringList texts;
            if (m_settings.lead != Lead::None)
                texts << row.lead;
            const Money bedrag = money(m_db, SalesTables::Header, "Bedrag", values[Bedrag]);
            texts << QString::number(row.number)
                  << DutchFormat::date(stored(m_db, SalesTables::Header, "Datum", values[Datum]).toDate())
                  << values[Naam].toString() << values[Straat].toString() << values[Hsnr].toString()
                  << values[Plaats].toString()
                  << (m_settings.openOnly ? DutchFormat::amount(Money::fromCents(row.openCents).toDouble())
                                          : DutchFormat::amount(bedrag.toDouble()));
            return texts;
        },
        this);
    m_model->readLast();
    FactuurDBGrid->setModel(m_model);
    FactuurDBGrid->horizontalHeader()->setStretchLastSection(true);
    FactuurDBGrid->setWordWrap(false);

    connect(SelecterenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &InvoiceLookup::SelecterenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &InvoiceLookup::reject);
    connect(FactuurDBGrid, &DataGrid::activatedRow, this, guardedSlot([this](int row) {
                moveTo(row);
                SelecterenBitBtnClick();
            }));
    // Connected after setModel(), because a view gets a new selection model with the model it is
    // given.
    connect(FactuurDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { showPosition(); });
    // The navigator reads the window it moves into: the first or last invoices, or the next rows.
    connect(FactuurDBNavigator, &RecordNavigator::firstClicked, this, guardedSlot([this] {
                if (m_model->canFetchBefore())
                    m_model->readFirst();
                moveTo(0);
            }));
    connect(FactuurDBNavigator, &RecordNavigator::priorClicked, this, guardedSlot([this] {
                // The current row is asked again after the fetch, since rows put in front change
                // its index. When there was nothing to fetch, row 0 asks for -1, which moveTo()
                // turns back into 0.
                if (FactuurDBGrid->currentRow() <= 0)
                    FactuurDBGrid->fetchBefore();
                moveTo(FactuurDBGrid->currentRow() - 1);
            }));
    connect(FactuurDBNavigator, &RecordNavigator::nextClicked, this, guardedSlot([this] {
                // More rows are fetched only on the last row of the window, say row 99 of 100, so
                // that row 100 exists when moveTo() asks for it; with none left the cursor stays
                // on 99.
                if (FactuurDBGrid->currentRow() >= m_model->rowCount() - 1 && m_model->canFetchMore())
                    m_model->fetchMore();
                moveTo(FactuurDBGrid->currentRow() + 1);
            }));
    connect(FactuurDBNavigator, &RecordNavigator::lastClicked, this, guardedSlot([this] {
                if (m_model->canFetchMore())
                    m_model->readLast();
                moveTo(m_model->rowCount() - 1);
            }));
    FactuurDBNavigator->firstButton()->setToolTip(QStringLiteral("Eertste Record"));
    FactuurDBNavigator->priorButton()->setToolTip(QStringLiteral("Vorige Record"));
    FactuurDBNavigator->nextButton()->setToolTip(QStringLiteral("Volgende Record"));
    FactuurDBNavigator->lastButton()->setToolTip(QStringLiteral("Laatste Record"));
    moveTo(m_model->rowCount() - 1);
}

InvoiceLookup::~InvoiceLookup() = default;

InvoiceLookup::Row InvoiceLookup::rowOf(const SqlRow &values) const
{
    Row row;
    // The number can come from a real column, so it is rounded: 1233.9999 gives 1234, where a
    // plain cast would give 1233.
    row.number = int(std::llround(stored(m_db, SalesTables::Header, "Nummer", values[Nummer]).toDouble()));
    row.lead = m_settings.lead == Lead::FrameNr    ? values[FrameNr].toString().trimmed()
               : m_settings.lead == Lead::Kenteken ? values[Kenteken].toString().trimmed()
                                                   : QString();
    // A missing payment row counts as nothing paid; compared in cents, so no floating residue is open.
    row.openCents = (money(m_db, SalesTables::Header, "Bedrag", values[Bedrag]) -
                     money(m_db, SalesTables::Payments, "Bedrag", values[Betaald]))
                        .cents();
    return row;
}

QList<int> InvoiceLookup::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < m_model->rowCount(); ++row)
        numbers << rowOf(m_model->values(row)).number;
    return numbers;
}

// Takes a row outside the window too: with 100 rows, -1 becomes 0 and 100 becomes 99. The clamp
// needs at least one row, as its upper bound would otherwise lie below the lower.
void InvoiceLookup::moveTo(int row)
{
    const int rows = m_model->rowCount();
    if (rows > 0) {
        row = std::clamp(row, 0, rows - 1);
        FactuurDBGrid->setCurrentIndex(m_model->index(row, 0));
        FactuurDBGrid->scrollTo(m_model->index(row, 0));
    }
    // Needed besides the currentRowChanged connection, which stays silent when the row is the same
    // or the list is empty, while a fetch may have changed what lies beyond the window.
    showPosition();
}

void InvoiceLookup::showPosition()
{
    const int row = FactuurDBGrid->currentRow();
    const int rows = m_model->rowCount();
    // The first flag says that no invoice precedes, the second that none follows: row 0 is the
    // beginning only when the model has nothing before its window. Without a current row (-1) the
    // model alone decides.
    FactuurDBNavigator->setPosition(row <= 0 && !m_model->canFetchBefore(),
                                    (row < 0 || row >= rows - 1) && !m_model->canFetchMore());
}

void InvoiceLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void InvoiceLookup::SelecterenBitBtnClick()
{
    // Cleared first, so that each early return below leaves no choice behind.
    Geselecteerd = false;
    const int row = FactuurDBGrid->currentRow();
    const bool stayOpen = m_settings.openOnly;
    // An empty list gives row -1, so the row is checked against the window before its values are
    // read.
    const std::optional<Row> shown = row >= 0 && row < m_model->rowCount() ? std::optional(rowOf(m_model->values(row)))
                                                                           : std::nullopt;
    // The first column must hold a value: a note without frame number or plate cannot be chosen.
    const bool chosen = shown && (m_settings.lead == Lead::None || !shown->lead.isEmpty());
    if (!chosen) {
        Prompts::information(QStringLiteral("Er is geen factuur geselecteerd"));
        if (!stayOpen)
            reject();
        return;
    }
    // The query does not leave out paid invoices, so they are listed and turned away here; the
    // dialog stays open for another choice.
    if (m_settings.openOnly && shown->openCents == 0) {
        Prompts::information(QStringLiteral("Factuur is al betaald!"));
        return;
    }
    GekozenFactuur = shown->number;
    Geselecteerd = true;
    accept();
}

// Escape and closing the window come here too, as QDialog sends them through reject(); the opener
// then finds number 0 and not an earlier choice.
void InvoiceLookup::reject()
{
    Geselecteerd = false;
    GekozenFactuur = 0;
    QDialog::reject();
}
