/*
 * Shows the open orders in a grid and hands the picked one back through public members. The
 * constructor builds one selection, from which KeysetModel reads rows, and a function that turns
 * each row into the texts of the grid. The Value enum ties these together: it gives the position
 * of each selected column, for the display as well as for pick. Closing without a pick rejects the
 * dialog and leaves OrderGekozen false.
 */
#include "sales/TeFact.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/KeysetModel.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int NameLength = 40;
constexpr int MemoLength = 50;

// The values of a row, in the order selected (then the number again, the order's).
enum Value { NummerValue, SoortValue, DatumValue, AfleverdatumValue, NaamValue, BedragValue, MemoValue, KlantValue };

} // namespace

TTeFactForm::TTeFactForm(Database &database, const QString &teFaktureren)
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

    QList<KeysetModel::Column> columns;
    for (const char *heading : {"nummer", "soort", "datum", "afleverdatum", "klantnaam", "bedrag"})
        columns.append({QString::fromLatin1(heading)});
    columns.append({QStringLiteral("Memo"), false, QBrush(Qt::red)});
    KeysetModel::Selection selection;
    // The columns are added in the order of the Value enum, in three steps because the customer's
    // name comes from another table. A column put in between shifts the ones after it, so the enum
    // has to change along with it.
    for (const char *field : {"Nummer", "Soort", "Datum", "Afleverdatum"})
        selection.columns << QStringLiteral("f.") + q(QString::fromLatin1(field));
    selection.columns << QStringLiteral("k.") + q("Naam");
    for (const char *field : {"Bedrag", "Memo", "Klant"})
        selection.columns << QStringLiteral("f.") + q(QString::fromLatin1(field));
    // A left join, so that an order whose customer row is gone is still listed, with a null name.
    selection.from = QStringLiteral("%1 f LEFT JOIN %2 k ON k.%3 = f.%4")
                         .arg(Database::quoteIdentifier(SalesTables::Header), q("KLANT"), q("Nummer"), q("Klant"));
    // Open repair orders belong to the workshop unless the shop invoices everything here.
    selection.where = QStringLiteral("f.%1 = 0").arg(q("Status"));
    // In SQL a null Soort compared with <> gives null, which would drop the row; the IS NULL test
    // keeps orders without a Soort in the list.
    if (teFaktureren != QLatin1String("ALLES"))
        selection.where += QStringLiteral(" AND (f.%1 IS NULL OR f.%1 <> 'Particulier')").arg(q("Soort"));
    // Every order listed has Status 0: in number order.
    selection.order = {{QStringLiteral("f.") + q("Nummer")}};
    // The row function keeps this pointer and uses it for the two dates, so the sales tables must
    // be declared before the form opens.
    const TableDef *header = database.tableDef(SalesTables::Header);
    m_model = new KeysetModel(
        database, selection, columns,
        [header](const SqlRow &row) {
            // Null means that the join found no customer; a customer with an empty name shows as
            // empty.
            const QString name =
                row.value(NaamValue).isNull() ? QStringLiteral("ONBEKENDE KLANT") : row.value(NaamValue).toString();
            const auto date = [header, &row](const char *field, Value value) {
                return DutchFormat::date(
                    Database::fromDb(*header->field(QString::fromLatin1(field)), row.value(value)).toDate());
            };
            return QStringList{row.value(NummerValue).toString(),
                               row.value(SoortValue).toString(),
                               date("Datum", DatumValue),
                               date("Afleverdatum", AfleverdatumValue),
                               name.left(NameLength),
                               DutchFormat::formatFloat(QStringLiteral("0.00"), row.value(BedragValue).toDouble()),
                               row.value(MemoValue).toString().left(MemoLength)};
        },
        this);
    m_model->readFirst();
    TeFactDBGrid->setModel(m_model);
    // With no orders there is no first row to select.
    if (m_model->rowCount() > 0)
        TeFactDBGrid->setCurrentIndex(m_model->index(0, 0));
}

void TTeFactForm::pick(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SqlRow &values = m_model->values(row);
    const QString number = values.value(NummerValue).toString();
    if (number.isEmpty())
        return;
    // Taken from the selected values, not from the grid's texts: the memo is passed on whole
    // although the grid shows only 50 characters of it.
    OrderNummer = number.toInt();
    Klant = values.value(KlantValue).toInt();
    Soort = values.value(SoortValue).toString();
    Memo = values.value(MemoValue).toString();
    OrderGekozen = true;
    accept();
}
