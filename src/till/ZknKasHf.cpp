#include "till/ZknKasHf.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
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
#include <QStandardItemModel>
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
    AfsluitenBitBtn->setAutoDefault(false);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Nummer"), QStringLiteral("Datum"), QStringLiteral("Tijd"),
                                        QStringLiteral("Bediende"), QStringLiteral("Kassa"), QStringLiteral("Bedrag"),
                                        QStringLiteral("Bet.wijze1"), QStringLiteral("Bedrag1"),
                                        QStringLiteral("Bet.wijze2"), QStringLiteral("Bedrag2"),
                                        QStringLiteral("Bet.wijze3"), QStringLiteral("Bedrag3"),
                                        QStringLiteral("Wissel")});
    Database &db = *RovenaDataModule->RovenaDataBase;
    const auto q = [](const char *name) { return Database::quoteIdentifier(QString::fromLatin1(name)); };
    const auto rows = db.select(
        QStringLiteral("SELECT H.%1, H.%2, H.%3, P.%4, H.%5, H.%6, H.%7, H.%8, H.%9, H.%10, H.%11, H.%12, H.%13 "
                       "FROM %14 H LEFT JOIN %15 P ON P.%16 = H.%17 WHERE H.%18 = ? ORDER BY H.%1")
            .arg(q("Bonnummer"), q("Datum"), q("Tijd"), q("Naam"), q("KassaNr"), q("TotBedrag"), q("Betaalwijze1"),
                 q("BedrBetw1"), q("Betaalwijze2"))
            .arg(q("BedrBetw2"), q("Betaalwijze3"), q("BedrBetw3"), q("Wisselgeld"),
                 Database::quoteIdentifier(TillTables::Headers), q("PERSONL"), q("Nummer"), q("Bediende"))
            .arg(q("Status")),
        {ReceiptStatus::Afgerekend});
    const FieldDef datum = FieldDef::date(QStringLiteral("Datum"));
    const FieldDef tijd = FieldDef::time(QStringLiteral("Tijd"));
    const auto amount = [](const QVariant &value) {
        return DutchFormat::formatFloat(QStringLiteral("0.00"), value.toDouble());
    };
    for (const SqlRow &row : rows) {
        // A cashier who left the staff table since is shown as unknown.
        const QString naam = row[3].isNull() ? QStringLiteral("ONBEKEND") : row[3].toString();
        QList<QStandardItem *> cells;
        for (const QString &cell :
             {row[0].toString(), DutchFormat::date(Database::fromDb(datum, row[1]).toDate()),
              DutchFormat::time(Database::fromDb(tijd, row[2]).toTime()), naam, row[4].toString(), amount(row[5]),
              row[6].toString(), amount(row[7]), row[8].toString(), amount(row[9]), row[10].toString(),
              amount(row[11]), amount(row[12])})
            cells << new QStandardItem(cell);
        m_model->appendRow(cells);
    }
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
    resize(900, 400);

    const auto current = [this] { return KassaHfdDBGrid->currentIndex().row(); };
    connect(KassaHfdDBNavigator, &RecordNavigator::firstClicked, this, [this] { moveTo(0); });
    connect(KassaHfdDBNavigator, &RecordNavigator::priorClicked, this, [=, this] { moveTo(current() - 1); });
    connect(KassaHfdDBNavigator, &RecordNavigator::nextClicked, this, [=, this] { moveTo(current() + 1); });
    connect(KassaHfdDBNavigator, &RecordNavigator::lastClicked, this, [this] { moveTo(m_model->rowCount() - 1); });
    connect(KassaHfdDBGrid, &QAbstractItemView::doubleClicked, this,
            guardedSlot(this, &TZoekenKassaHoofdForm::SelecterenBitBtnClick));
    connect(SelecterenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenKassaHoofdForm::SelecterenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TZoekenKassaHoofdForm::AfsluitenBitBtnClick);
    moveTo(m_model->rowCount() - 1);
}

void TZoekenKassaHoofdForm::moveTo(int row)
{
    if (m_model->rowCount() == 0)
        return;
    row = qBound(0, row, m_model->rowCount() - 1);
    KassaHfdDBGrid->setCurrentIndex(m_model->index(row, 0));
    KassaHfdDBGrid->scrollTo(m_model->index(row, 0));
}

QList<int> TZoekenKassaHoofdForm::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < m_model->rowCount(); ++row)
        numbers << m_model->item(row, 0)->text().toInt();
    return numbers;
}

void TZoekenKassaHoofdForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F7 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded([this] { SelecterenBitBtnClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        AfsluitenBitBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TZoekenKassaHoofdForm::SelecterenBitBtnClick()
{
    const int row = KassaHfdDBGrid->currentIndex().row();
    if (row < 0) {
        Prompts::information(QStringLiteral("Er is geen kassabon geselecteerd"));
        Geselecteerd = false;
    } else {
        GekozenBonnummer = m_model->item(row, 0)->text().toInt();
        Geselecteerd = true;
    }
    accept();
}

void TZoekenKassaHoofdForm::AfsluitenBitBtnClick()
{
    Geselecteerd = false;
    GekozenBonnummer = 0;
    reject();
}
