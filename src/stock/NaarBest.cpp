/*
 * Asks for the quantity and week of an order and leaves them in BestelAantal and BestelLeverweek;
 * it writes nothing to the database itself. The opener must set BestelAantal before showing the
 * dialog, because showEvent copies it into the edit.
 */
#include "stock/NaarBest.h"

#include "platform/ui/AmountEdit.h"
#include "platform/ui/SlotGuard.h"
#include "stock/PurchaseOrders.h"

#include <QDate>
#include <QPushButton>

TNaarBestellingForm::TNaarBestellingForm()
    : OrderLineDialog("NaarBestellingForm", QStringLiteral("Naar in bestelling overboeken"))
{
    BestellenBitBtn = addButton("BestellenBitBtn", QStringLiteral("&Bestellen"));
    AnnulerenBitBtn = addButton("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    connect(BestellenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TNaarBestellingForm::BestellenBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNaarBestellingForm::showEvent(QShowEvent *event)
{
    OrderLineDialog::showEvent(event);
    LeverweekEdit->setText(QString::number(PurchaseOrders::proposedWeek(QDate::currentDate())));
    AantalEdit->setText(QString::number(BestelAantal));
    focusQuantity();
}

void TNaarBestellingForm::BestellenBitBtnClick()
{
    const std::optional<Typed> typedLine = typed();
    if (!typedLine)
        return;
    // Both results are stored before accept, and done leaves them alone for an accepted dialog.
    // When typed gives nothing, the dialog stays open and they keep their old values.
    BestelAantal = typedLine->aantal;
    BestelLeverweek = typedLine->leverweek;
    accept();
}

void TNaarBestellingForm::done(int result)
{
    // Closed any other way than by ordering: nothing is ordered.
    if (result != QDialog::Accepted)
        BestelAantal = 0;
    OrderLineDialog::done(result);
}
