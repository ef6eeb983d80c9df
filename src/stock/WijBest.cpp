/*
 * Edits one order line, found by the number given to the constructor. The line is read when the
 * dialog is shown and written back on Opslaan, with m_found carrying over whether there was a line
 * to change. Annuleren closes without writing.
 */
#include "stock/WijBest.h"

#include "platform/db/Database.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/PurchaseOrders.h"

#include <QPushButton>

TWijzigenBestellingForm::TWijzigenBestellingForm(int nummer)
    : OrderLineDialog("WijzigenBestellingForm", QStringLiteral("Wijzigen bestelling")), m_nummer(nummer)
{
    BoekenBitBtn = addButton("BoekenBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = addButton("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    connect(BoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TWijzigenBestellingForm::BoekenBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TWijzigenBestellingForm::showEvent(QShowEvent *event)
{
    OrderLineDialog::showEvent(event);
    runGuarded([this] {
        const QList<SqlRow> line = RovenaDataModule->RovenaDataBase->select(
            QStringLiteral("SELECT \"Aantal\", \"Leverweek\" FROM \"BESTEL\" WHERE \"Nummer\" = ?"), {m_nummer});
        // An unknown number leaves both fields as they were and makes saving skip the write.
        m_found = !line.isEmpty();
        if (m_found) {
            AantalEdit->setText(line.first().value(0).toString());
            LeverweekEdit->setText(PurchaseOrders::weekText(line.first().value(1).toInt()));
        }
    });
    focusQuantity();
}

void TWijzigenBestellingForm::BoekenBitBtnClick()
{
    const std::optional<Typed> typedLine = typed();
    // Without a usable entry the dialog stays open and nothing is written.
    if (!typedLine)
        return;
    const int aantal = typedLine->aantal, leverweek = typedLine->leverweek;
    // When no line was found, the dialog still closes as accepted.
    if (m_found)
        PurchaseOrders::changeLine(*RovenaDataModule->RovenaDataBase, m_nummer, aantal, leverweek);
    accept();
}
