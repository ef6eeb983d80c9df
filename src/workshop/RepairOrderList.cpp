#include "workshop/RepairOrderList.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace
{

constexpr int MemoLength = 50;

QStandardItem *cell(const QString &text, bool right = false)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

RepairOrderList::RepairOrderList(Database &database, RepairOrderTarget &target, const Settings &settings)
    : m_target(target), m_settings(settings), m_model(new QStandardItemModel(this))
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

    QStringList headings;
    for (Column column : settings.columns) {
        switch (column) {
        case Column::Nummer:
            headings << QStringLiteral("nummer");
            break;
        case Column::Gereed:
            headings << QStringLiteral("gereed");
            break;
        case Column::Tijd:
            headings << QStringLiteral("tijd");
            break;
        case Column::Monteur:
            headings << QStringLiteral("monteur");
            break;
        case Column::Klantnaam:
            headings << QStringLiteral("klantnaam");
            break;
        case Column::ReparatieNr:
            headings << QStringLiteral("rep.nr.");
            break;
        case Column::Bedrag:
            headings << QStringLiteral("bedrag");
            break;
        }
    }
    m_model->setHorizontalHeaderLabels(headings << settings.memoHeading);
    read(database);
    FactuurDBGrid->setModel(m_model);
    FactuurDBGrid->horizontalHeader()->setStretchLastSection(true);
    FactuurDBGrid->setWordWrap(false);

    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FactuurDBGrid, &DataGrid::activatedRow, this, guardedSlot(this, &RepairOrderList::choose));

    int start = 0;
    if (settings.start == Start::FirstDueToday) {
        const QDate today = QDate::currentDate();
        start = int(m_rows.size()) - 1;
        for (int row = 0; row < m_rows.size(); ++row)
            if (m_rows.at(row).gereed.isValid() && m_rows.at(row).gereed >= today) {
                start = row;
                break;
            }
    }
    if (!m_rows.isEmpty()) {
        FactuurDBGrid->setCurrentIndex(m_model->index(start, 0));
        FactuurDBGrid->scrollTo(m_model->index(start, 0));
    }
}

RepairOrderList::~RepairOrderList() = default;

void RepairOrderList::read(Database &database)
{
    // Orders without a planned date or repair number come first on both engines.
    const QString order =
        m_settings.order == Order::Planning
            ? QStringLiteral("CASE WHEN F.%1 IS NULL THEN 0 ELSE 1 END, F.%1, CASE WHEN F.%2 IS NULL THEN 0 ELSE 1 END, "
                             "F.%2, F.%3")
                  .arg(q("DatumGereed"), q("TijdGereed"), q("Nummer"))
            : QStringLiteral("COALESCE(F.%1, ''), F.%2").arg(q("ReparatieNr"), q("Nummer"));
    Query query(database);
    query.setSql(QStringLiteral("SELECT F.%1, F.%2, F.%3, F.%4, F.%5, F.%6, F.%7, K.%1 AS %8, K.%9 AS %10, P.%9 AS %11 "
                                "FROM %12 F LEFT JOIN %13 K ON K.%1 = F.%2 LEFT JOIN %14 P ON P.%1 = F.%15 "
                                "WHERE F.%16 = ? AND F.%17 = ? ORDER BY %18")
                     .arg(q("Nummer"), q("Klant"), q("DatumGereed"), q("TijdGereed"), q("ReparatieNr"), q("Bedrag"),
                          q("Memo"), q("KlantNummer"), q("Naam"))
                     .arg(q("KlantNaam"), q("MonteurNaam"), Database::quoteIdentifier(SalesTables::Header), q("KLANT"),
                          q("PERSONL"), q("Werknemer"), q("Status"), q("Soort"), order));
    query.addBindValue(0);
    query.addBindValue(QStringLiteral("Particulier"));
    query.setSourceTables({SalesTables::Header});
    query.open();

    const auto text = [&query](const char *field) { return query.field(QString::fromLatin1(field)).asString(); };
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        row.order.orderNummer = query.field(QStringLiteral("Nummer")).asInteger();
        row.order.klant = query.field(QStringLiteral("Klant")).asInteger();
        row.order.memo = text("Memo");
        row.gereed = query.field(QStringLiteral("DatumGereed")).asDate();
        const bool customerFound = !query.field(QStringLiteral("KlantNummer")).isNull();
        QList<QStandardItem *> cells;
        for (Column column : m_settings.columns) {
            switch (column) {
            case Column::Nummer:
                cells << cell(QString::number(row.order.orderNummer), true);
                break;
            case Column::Gereed:
                cells << cell(DutchFormat::date(row.gereed));
                break;
            case Column::Tijd:
                cells << cell(DutchFormat::shortTime(query.field(QStringLiteral("TijdGereed")).asTime()));
                break;
            case Column::Monteur:
                cells << cell(text("MonteurNaam"));
                break;
            case Column::Klantnaam:
                cells << cell(customerFound ? text("KlantNaam") : QStringLiteral("ONBEKENDE KLANT"));
                break;
            case Column::ReparatieNr:
                cells << cell(text("ReparatieNr"));
                break;
            case Column::Bedrag:
                cells << cell(DutchFormat::formatFloat(QStringLiteral("0.00"),
                                                       query.field(QStringLiteral("Bedrag")).asFloat()),
                              true);
                break;
            }
        }
        QStandardItem *memo = cell(row.order.memo.left(MemoLength));
        memo->setForeground(Qt::red);
        m_model->appendRow(cells << memo);
        m_rows << row;
    }
}

QList<int> RepairOrderList::listedNumbers() const
{
    QList<int> numbers;
    for (const Row &row : m_rows)
        numbers << row.order.orderNummer;
    return numbers;
}

void RepairOrderList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void RepairOrderList::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_target.repairOrderChosen(m_settings.lookup, m_rows.at(row).order);
    accept();
}
