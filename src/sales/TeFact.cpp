#include "sales/TeFact.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace
{
constexpr int NameLength = 40;
constexpr int MemoLength = 50;

// The columns the pick reads.
enum Column { NummerColumn = 0, SoortColumn = 1, MemoColumn = 6 };

} // namespace

TTeFactForm::TTeFactForm(Database &database, const QString &teFaktureren)
    : m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("TeFactForm"));
    setWindowTitle(QStringLiteral("Nog te factureren orders"));
    TeFactDBGrid = FormWidgets::named(new DataGrid(this), "TeFactDBGrid");
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TeFactDBGrid, &DataGrid::activatedRow, this, &TTeFactForm::pick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TeFactDBGrid, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    m_model->setHorizontalHeaderLabels({QStringLiteral("nummer"), QStringLiteral("soort"), QStringLiteral("datum"),
                                        QStringLiteral("afleverdatum"), QStringLiteral("klantnaam"),
                                        QStringLiteral("bedrag"), QStringLiteral("Memo")});
    // Open repair orders belong to the workshop unless the shop invoices everything here.
    const QString repairs = teFaktureren == QLatin1String("ALLES")
                                ? QString()
                                : QStringLiteral(" AND (f.%1 IS NULL OR f.%1 <> 'Particulier')").arg(q("Soort"));
    const QList<SqlRow> rows = database.select(
        QStringLiteral("SELECT f.%1, f.%2, f.%3, f.%4, k.%5, f.%6, f.%7, f.%8 FROM %9 f LEFT JOIN %10 k ON k.%1 = "
                       "f.%8 WHERE f.%11 = 0%12 ORDER BY f.%11, f.%1")
            .arg(q("Nummer"), q("Soort"), q("Datum"), q("Afleverdatum"), q("Naam"), q("Bedrag"), q("Memo"),
                 q("Klant"), Database::quoteIdentifier(SalesTables::Header), q("KLANT"), q("Status"), repairs));
    const TableDef *header = database.tableDef(SalesTables::Header);
    for (const SqlRow &row : rows) {
        const QString name = row.value(4).isNull() ? QStringLiteral("ONBEKENDE KLANT") : row.value(4).toString();
        const QString memo = row.value(6).toString();
        QList<QStandardItem *> items{
            new QStandardItem(row.value(0).toString()),
            new QStandardItem(row.value(1).toString()),
            new QStandardItem(DutchFormat::date(database.fromDb(*header->field(QStringLiteral("Datum")), row.value(2)).toDate())),
            new QStandardItem(
                DutchFormat::date(database.fromDb(*header->field(QStringLiteral("Afleverdatum")), row.value(3)).toDate())),
            new QStandardItem(name.left(NameLength)),
            new QStandardItem(DutchFormat::formatFloat(QStringLiteral("0.00"), row.value(5).toDouble())),
            new QStandardItem(memo.left(MemoLength))};
        items[0]->setData(row.value(7), Qt::UserRole);     // the customer
        items[MemoColumn]->setData(memo, Qt::UserRole);     // the whole memo
        items[MemoColumn]->setForeground(Qt::red);
        m_model->appendRow(items);
    }
    TeFactDBGrid->setModel(m_model);
    if (m_model->rowCount() > 0)
        TeFactDBGrid->setCurrentIndex(m_model->index(0, 0));
}

void TTeFactForm::pick(int row)
{
    const QString number = m_model->item(row, NummerColumn)->text();
    if (number.isEmpty())
        return;
    OrderNummer = number.toInt();
    Klant = m_model->item(row, NummerColumn)->data(Qt::UserRole).toInt();
    Soort = m_model->item(row, SoortColumn)->text();
    Memo = m_model->item(row, MemoColumn)->data(Qt::UserRole).toString();
    OrderGekozen = true;
    accept();
}
