/*
 * Shows open repair orders in a grid and hands the chosen one to a RepairOrderTarget. The
 * constructor translates the settings into a query, headings and a row formatter for KeysetModel,
 * reads the first window of rows and places the cursor. Row values are read by position through
 * the Value enum, both for the cells and for the choice. Activating a row runs choose, which calls
 * the target and then accepts the dialog.
 */
#include "workshop/RepairOrderList.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/KeysetModel.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{

// Limits the memo in the grid only; orderAt hands on the whole text.
constexpr int MemoLength = 50;

// The values of a row, in the order selected (then the order's).
enum Value { Nummer, Klant, DatumGereed, TijdGereed, ReparatieNr, Bedrag, Memo, KlantNummer, KlantNaam, MonteurNaam };

// A value of the order header as its table holds it (a number, a date, a time).
QVariant stored(Database &db, const char *field, const QVariant &value)
{
    const TableDef *def = db.tableDef(SalesTables::Header);
    const FieldDef *f = def ? def->field(QString::fromLatin1(field)) : nullptr;
    // Without a definition of the column the value is passed on as the database gave it.
    return f ? Database::fromDb(*f, value) : value;
}

// Rounds instead of cutting off, so a number held as a floating value of 1233.9999999 comes out as
// 1234, where a plain cast would give 1233.
int whole(Database &db, const char *field, const QVariant &value)
{
    return int(std::llround(stored(db, field, value).toDouble()));
}

} // namespace

RepairOrderList::RepairOrderList(Database &database, RepairOrderTarget &target, const Settings &settings)
    : m_db(database), m_target(target), m_settings(settings)
{
    setObjectName(QString::fromLatin1(settings.objectName));
    setWindowTitle(settings.caption);
    FactuurDBGrid = FormWidgets::named(new DataGrid(this), "FactuurDBGrid");
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FactuurDBGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    resize(760, 420);

    // The headings here, the texts in the row formatter and the widths further down each switch
    // over the same column list. A new Column needs a case in all three; left out of one of the
    // first two, headings and cells would shift against each other.
    QList<KeysetModel::Column> columns;
    for (Column column : settings.columns) {
        switch (column) {
        case Column::Nummer:
            columns.append({QStringLiteral("nummer"), true});
            break;
        case Column::Gereed:
            columns.append({QStringLiteral("gereed")});
            break;
        case Column::Tijd:
            columns.append({QStringLiteral("tijd")});
            break;
        case Column::Monteur:
            columns.append({QStringLiteral("monteur")});
            break;
        case Column::Klantnaam:
            columns.append({QStringLiteral("klantnaam")});
            break;
        case Column::ReparatieNr:
            columns.append({QStringLiteral("rep.nr.")});
            break;
        case Column::Bedrag:
            columns.append({QStringLiteral("bedrag"), true});
            break;
        }
    }
    // Added after the loop, just as the row formatter adds the memo text after its own loop.
    columns.append({settings.memoHeading, false, QBrush(Qt::red)});

    KeysetModel::Selection selection;
    for (const char *field : {"Nummer", "Klant", "DatumGereed", "TijdGereed", "ReparatieNr", "Bedrag", "Memo"})
        selection.columns << QStringLiteral("F.") + q(QString::fromLatin1(field));
    // The selection must stay in the sequence of the Value enum: the seven header fields take
    // positions 0 to 6, then the customer's number is 7, the customer's name 8 and the mechanic's
    // name 9.
    selection.columns << QStringLiteral("K.") + q("Nummer") << QStringLiteral("K.") + q("Naam")
                      << QStringLiteral("P.") + q("Naam");
    // Left joins keep an order in the list when its customer or mechanic is gone. The header's
    // Klant is converted to a whole number in SQL before it is compared with the customer's
    // number.
    selection.from = QStringLiteral("%1 F LEFT JOIN %2 K ON K.%3 = %4 LEFT JOIN %5 P ON P.%3 = F.%6")
                         .arg(q(SalesTables::Header), q("KLANT"), q("Nummer"),
                              SalesTables::asWholeNumber(database.isPostgres(), QStringLiteral("F.") + q("Klant")),
                              q("PERSONL"), q("Werknemer"));
    selection.where = QStringLiteral("F.%1 = ? AND F.%2 = ?").arg(q("Status"), q("Soort"));
    selection.params = {0, QStringLiteral("Particulier")};
    // Orders without a planned date or time, or without a repair number, come first.
    if (settings.order == Order::Planning)
        selection.order = {{QStringLiteral("F.") + q("DatumGereed"), true},
                           {QStringLiteral("F.") + q("TijdGereed"), true},
                           {QStringLiteral("F.") + q("Nummer")}};
    else
        selection.order = {{QStringLiteral("COALESCE(F.%1, '')").arg(q("ReparatieNr"))},
                           {QStringLiteral("F.") + q("Nummer")}};
    // The formatter runs whenever the model needs a row's texts, also after this constructor, so
    // it reads the stored m_settings and not the settings parameter.
    m_model = new KeysetModel(
        database, selection, columns,
        [this](const SqlRow &values) {
            QStringList texts;
            for (Column column : m_settings.columns) {
                switch (column) {
                case Column::Nummer:
                    texts << QString::number(whole(m_db, "Nummer", values[Nummer]));
                    break;
                case Column::Gereed:
                    texts << DutchFormat::date(stored(m_db, "DatumGereed", values[DatumGereed]).toDate());
                    break;
                case Column::Tijd:
                    texts << DutchFormat::shortTime(stored(m_db, "TijdGereed", values[TijdGereed]).toTime());
                    break;
                case Column::Monteur:
                    texts << values[MonteurNaam].toString();
                    break;
                case Column::Klantnaam:
                    // Tests the customer's number from the join, not the name: null there means no
                    // customer row was found, while a customer with an empty name simply shows an
                    // empty cell.
                    texts << (values[KlantNummer].isNull() ? QStringLiteral("ONBEKENDE KLANT")
                                                           : values[KlantNaam].toString());
                    break;
                case Column::ReparatieNr:
                    texts << values[ReparatieNr].toString();
                    break;
                case Column::Bedrag:
                    texts << DutchFormat::formatFloat(QStringLiteral("0.00"),
                                                      stored(m_db, "Bedrag", values[Bedrag]).toDouble());
                    break;
                }
            }
            return texts << values[Memo].toString().left(MemoLength);
        },
        this);

    int start = 0;
    if (settings.start == Start::FirstDueToday) {
        // The first due today or later, with the orders before it above; all overdue: the last.
        const FieldDef *gereed = database.tableDef(SalesTables::Header)->field(QStringLiteral("DatumGereed"));
        // The date is converted to the form the column stores. It is the single start value and
        // stands for the first sort column, so this start belongs with Order::Planning. With
        // orders due on 8, 9 and 12 June and today the 10th, the list opens on the 12th.
        start = m_model->readFrom({database.toDb(*gereed, QDate::currentDate())});
        // A negative result means nothing is due today or later. In an empty list start then stays
        // -1, which the row count test at the end keeps from being used.
        if (start < 0)
            start = m_model->rowCount() - 1;
    } else {
        m_model->readFirst();
    }
    // Set before the widths, since the header has no sections to size until the model supplies its
    // columns.
    FactuurDBGrid->setModel(m_model);
    // Each column as wide as what it holds, so the red memo, the point of the list, stands in view
    // at the list's own width and takes the rest of it.
    QHeaderView *header = FactuurDBGrid->horizontalHeader();
    const QFontMetrics metrics = FactuurDBGrid->fontMetrics();
    // A width in average characters plus 12 pixels of room: at an average of 7 pixels, chars(7)
    // gives 61.
    const auto chars = [&metrics](int n) { return n * metrics.averageCharWidth() + 12; };
    for (int i = 0; i < settings.columns.size(); ++i) {
        switch (settings.columns[i]) {
        case Column::Nummer:
            header->resizeSection(i, chars(7));
            break;
        case Column::Gereed:
            header->resizeSection(i, metrics.horizontalAdvance(QStringLiteral("00-00-0000")) + 12);
            break;
        case Column::Tijd:
            header->resizeSection(i, metrics.horizontalAdvance(QStringLiteral("00:00")) + 12);
            break;
        case Column::Monteur:
            header->resizeSection(i, chars(11));
            break;
        case Column::Klantnaam:
            // Takes the wider of the two, so the text for an unknown customer fits whatever the
            // font.
            header->resizeSection(i, std::max(chars(18), metrics.horizontalAdvance(QStringLiteral("ONBEKENDE KLANT")) + 12));
            break;
        case Column::ReparatieNr:
            header->resizeSection(i, chars(8));
            break;
        case Column::Bedrag:
            header->resizeSection(i, metrics.horizontalAdvance(QStringLiteral("00000,00")) + 12);
            break;
        }
    }
    // Never narrower than its title ("Nummer" is wider than an order number).
    for (int i = 0; i < settings.columns.size(); ++i)
        header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
    // The memo is the last column, so it is the one that takes the remaining width.
    header->setStretchLastSection(true);
    FactuurDBGrid->setWordWrap(false);

    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FactuurDBGrid, &DataGrid::activatedRow, this, guardedSlot(this, &RepairOrderList::choose));

    // An empty list has no row to make current.
    if (m_model->rowCount() > 0) {
        FactuurDBGrid->setCurrentIndex(m_model->index(start, 0));
        FactuurDBGrid->scrollTo(m_model->index(start, 0));
    }
}

RepairOrderList::~RepairOrderList() = default;

// The row counts within the model's window and is not tested here; choose and listedNumbers pass
// rows below rowCount.
ChosenRepairOrder RepairOrderList::orderAt(int row) const
{
    const SqlRow &values = m_model->values(row);
    ChosenRepairOrder order;
    order.orderNummer = whole(m_db, "Nummer", values[Nummer]);
    order.klant = whole(m_db, "Klant", values[Klant]);
    order.memo = values[Memo].toString();
    return order;
}

QList<int> RepairOrderList::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < m_model->rowCount(); ++row)
        numbers << orderAt(row).orderNummer;
    return numbers;
}

void RepairOrderList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on showing, so the arrow keys and Enter work at once on the row the constructor made
    // current.
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void RepairOrderList::choose(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The target is called before the dialog closes. If it throws, accept is not reached and the
    // list stays open.
    m_target.repairOrderChosen(m_settings.lookup, orderAt(row));
    accept();
}
