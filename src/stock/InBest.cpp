/*
 * Shows the open order lines of one article in a grid with an Ok button. The constructor does all
 * the work: it builds the widgets, narrows the BESTEL table to the article and to rows marked
 * open, and hands the opened table to the grid through a model.
 */
#include "stock/InBest.h"

#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"
#include "stock/PurchaseOrders.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TInBestellingForm::TInBestellingForm(const QString &levKey, const QString &artikelNr)
    : BestelTable(new Table(*RovenaDataModule->RovenaDataBase, QStringLiteral("BESTEL"), this))
{
    setObjectName(QStringLiteral("InBestellingForm"));
    setWindowTitle(QStringLiteral("In bestelling"));
    BestelDBGrid = FormWidgets::named(new DataGrid(this), "BestelDBGrid");
    OkBitBtn = FormWidgets::button("OkBitBtn", QStringLiteral("&Ok"), this);
    connect(OkBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BestelDBGrid, 1);
    layout->addLayout(buttons);

    // The article's key and the open state as bound predicates, never as filter text.
    BestelTable->addFilter(QStringLiteral("ArtikelNr"), Table::FilterOp::Equal, artikelNr);
    BestelTable->addFilter(QStringLiteral("LevKey"), Table::FilterOp::Equal, levKey);
    BestelTable->setPrefixFilter(QStringLiteral("Open"), QStringLiteral("J"), false);
    // Opened after the three filters are set, so the grid starts with this article's open lines.
    BestelTable->open();
    // Each column is a field, its heading and a format; only the week has a format of its own.
    BestelDBGrid->setTableModel(new TableModel(
        *BestelTable, {{"Leverweek", "Week", PurchaseOrders::WeekFormat}, {"Aantal", "Aantal", {}}, {"Geleverd", "Geleverd", {}}}, this));
}
