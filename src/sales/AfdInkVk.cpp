/*
 * Prints the purchase declarations of one sale when Start is clicked and then closes. The number
 * of copies is taken from the sale at construction, but the customer number, the delivery date and
 * the scratch table are read at the click through references, so the sale form and the table must
 * outlive the dialog.
 */
#include "sales/AfdInkVk.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSalePrint.h"
#include "sales/OnwInkVk.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAfdrukkenInkoopVerklaringForm::TAfdrukkenInkoopVerklaringForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel)
    : Aantal(sale.AantalInkoopverklaringen), m_sale(sale), m_tempTabel(TempTabel)
{
    setObjectName(QStringLiteral("AfdrukkenInkoopVerklaringForm"));
    setWindowTitle(QStringLiteral("Afdrukken inkoopverklaring"));
    InfoLabel = FormWidgets::named(new QLabel(QStringLiteral("Druk op Start om de inkoopverklaring(en) af te drukken")),
                                   "InfoLabel");
    StartBitBtn = FormWidgets::named(new QPushButton(QStringLiteral("&Start")), "StartBitBtn");
    StartBitBtn->setDefault(true);
    connect(StartBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenInkoopVerklaringForm::StartBitBtnClick));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(InfoLabel);
    layout->addWidget(StartBitBtn, 0, Qt::AlignCenter);
}

void TAfdrukkenInkoopVerklaringForm::StartBitBtnClick()
{
    // An empty scratch table or a count of 0 skips the printing, but the dialog still closes as
    // accepted.
    if (!m_tempTabel.isEmpty() && Aantal > 0) {
        TInkoopVerklaringQuickReport report(*RovenaDataModule->RovenaDataBase, m_tempTabel, m_sale.customerNumber(),
                                            m_sale.AfleverDatum);
        // Prepared once and printed as often as needed: with Aantal 3, one prepare() serves three
        // print jobs.
        const std::shared_ptr<ReportDocument> declaration = report.prepare();
        AfterSalePrint::printCopies(*declaration, Aantal);
    }
    accept();
}
