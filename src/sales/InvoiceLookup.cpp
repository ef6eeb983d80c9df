#include "sales/InvoiceLookup.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString RepairNoteKind = QStringLiteral("Particulier");

QStandardItem *cell(const QString &text, bool right = false)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

InvoiceLookup::InvoiceLookup(Database &db, const Settings &settings) : m_settings(settings)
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

    m_model = new QStandardItemModel(this);
    QStringList titles;
    if (settings.lead == Lead::FrameNr)
        titles << QStringLiteral("Framenummer");
    else if (settings.lead == Lead::Kenteken)
        titles << QStringLiteral("Kenteken");
    titles << QStringLiteral("Nummer") << QStringLiteral("Datum") << QStringLiteral("Naam")
           << QStringLiteral("Adres") << QStringLiteral("Nr") << QStringLiteral("Plaats")
           << (settings.openOnly ? QStringLiteral("Openstaand") : QStringLiteral("Bedrag"));
    m_model->setHorizontalHeaderLabels(titles);
    read(db);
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
    connect(FactuurDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { showPosition(); });
    connect(FactuurDBNavigator, &RecordNavigator::firstClicked, this, [this] { moveTo(0); });
    connect(FactuurDBNavigator, &RecordNavigator::priorClicked, this,
            [this] { moveTo(FactuurDBGrid->currentRow() - 1); });
    connect(FactuurDBNavigator, &RecordNavigator::nextClicked, this,
            [this] { moveTo(FactuurDBGrid->currentRow() + 1); });
    connect(FactuurDBNavigator, &RecordNavigator::lastClicked, this, [this] { moveTo(m_rows.size() - 1); });
    FactuurDBNavigator->firstButton()->setToolTip(QStringLiteral("Eertste Record"));
    FactuurDBNavigator->priorButton()->setToolTip(QStringLiteral("Vorige Record"));
    FactuurDBNavigator->nextButton()->setToolTip(QStringLiteral("Volgende Record"));
    FactuurDBNavigator->lastButton()->setToolTip(QStringLiteral("Laatste Record"));
    moveTo(m_rows.size() - 1);
}

InvoiceLookup::~InvoiceLookup() = default;

void InvoiceLookup::read(Database &db)
{
    QString sql =
        QStringLiteral("SELECT F.%1, F.%2, K.%3, K.%4, K.%5, K.%6, F.%7, F.%8, F.%9, B.%7 AS %10 FROM %11 F "
                       "LEFT JOIN %12 K ON K.%1 = F.%13 LEFT JOIN %14 B ON B.%15 = F.%1 WHERE F.%16 > 0")
            .arg(q("Nummer"), q("Datum"), q("Naam"), q("Straat"), q("Hsnr"), q("Plaats"), q("Bedrag"),
                 q("FrameNr"), q("Kenteken"))
            .arg(q("Betaald"), q(SalesTables::Header), q("KLANT"), q("Klant"), q(SalesTables::Payments),
                 q("FactuurNr"), q("Status"));
    QVariantList params;
    if (m_settings.repairNotesOnly) {
        sql += QStringLiteral(" AND F.%1 = ?").arg(q("Soort"));
        params << RepairNoteKind;
    }
    if (m_settings.klant != 0) {
        sql += QStringLiteral(" AND F.%1 = ?").arg(q("Klant"));
        params << m_settings.klant;
    }
    Query query(db);
    query.setSql(sql + QStringLiteral(" ORDER BY F.%1").arg(q("Nummer")));
    for (const QVariant &param : params)
        query.addBindValue(param);
    query.setSourceTables({SalesTables::Header, QStringLiteral("KLANT")});
    query.open();

    const auto text = [&query](const char *field) {
        return query.field(QString::fromLatin1(field)).asString();
    };
    const auto money = [&query](const char *field) {
        return Money::fromDouble(query.field(QString::fromLatin1(field)).asFloat());
    };
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        row.number = query.field(QStringLiteral("Nummer")).asInteger();
        row.lead = m_settings.lead == Lead::FrameNr    ? text("FrameNr").trimmed()
                   : m_settings.lead == Lead::Kenteken ? text("Kenteken").trimmed()
                                                       : QString();
        // A missing payment row counts as nothing paid; compared in cents, so no floating residue is open.
        row.openCents = (money("Bedrag") - money("Betaald")).cents();
        QList<QStandardItem *> cells;
        if (m_settings.lead != Lead::None)
            cells << cell(row.lead);
        cells << cell(QString::number(row.number), true)
              << cell(DutchFormat::date(query.field(QStringLiteral("Datum")).asDate())) << cell(text("Naam"))
              << cell(text("Straat")) << cell(text("Hsnr")) << cell(text("Plaats"))
              << cell(m_settings.openOnly ? DutchFormat::amount(Money::fromCents(row.openCents).toDouble())
                                          : DutchFormat::amount(money("Bedrag").toDouble()),
                      true);
        m_model->appendRow(cells);
        m_rows << row;
    }
}

QList<int> InvoiceLookup::listedNumbers() const
{
    QList<int> numbers;
    for (const Row &row : m_rows)
        numbers << row.number;
    return numbers;
}

void InvoiceLookup::moveTo(int row)
{
    if (!m_rows.isEmpty()) {
        row = std::clamp(row, 0, static_cast<int>(m_rows.size()) - 1);
        FactuurDBGrid->setCurrentIndex(m_model->index(row, 0));
        FactuurDBGrid->scrollTo(m_model->index(row, 0));
    }
    showPosition();
}

void InvoiceLookup::showPosition()
{
    const int row = FactuurDBGrid->currentRow();
    FactuurDBNavigator->setPosition(row <= 0, row < 0 || row >= m_rows.size() - 1);
}

void InvoiceLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void InvoiceLookup::SelecterenBitBtnClick()
{
    Geselecteerd = false;
    const int row = FactuurDBGrid->currentRow();
    const bool stayOpen = m_settings.openOnly;
    // The first column must hold a value: a note without frame number or plate cannot be chosen.
    const bool chosen =
        row >= 0 && row < m_rows.size() && (m_settings.lead == Lead::None || !m_rows.at(row).lead.isEmpty());
    if (!chosen) {
        Prompts::information(QStringLiteral("Er is geen factuur geselecteerd"));
        if (!stayOpen)
            reject();
        return;
    }
    if (m_settings.openOnly && m_rows.at(row).openCents == 0) {
        Prompts::information(QStringLiteral("Factuur is al betaald!"));
        return;
    }
    GekozenFactuur = m_rows.at(row).number;
    Geselecteerd = true;
    accept();
}

void InvoiceLookup::reject()
{
    Geselecteerd = false;
    GekozenFactuur = 0;
    QDialog::reject();
}
