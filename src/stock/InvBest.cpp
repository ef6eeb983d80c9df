/*
 * Orders the article whose supplier key and number the constructor received. Each showing proposes
 * a delivery week from today's date and puts the focus on the quantity. Pressing the order button
 * reads the typed quantity and week, fetches the article's line from the database, completes it
 * with what was typed and today's date, and closes the dialog once enterOrderLine agrees.
 */
#include "stock/InvBest.h"

#include "platform/db/Database.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/PurchaseOrders.h"

#include <QDate>
#include <QPushButton>

TInvoerenBestellingForm::TInvoerenBestellingForm(const QString &levKey, const QString &artikelNr)
    : OrderLineDialog("InvoerenBestellingForm", QStringLiteral("Invoeren bestelling")), m_levKey(levKey),
      m_artikelNr(artikelNr)
{
    BestellenBitBtn = addButton("BestellenBitBtn", QStringLiteral("&Bestellen"));
    AfsluitenBitBtn = addButton("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    AantalEdit->setText(QStringLiteral("1"));
    connect(BestellenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInvoerenBestellingForm::BestellenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TInvoerenBestellingForm::showEvent(QShowEvent *event)
{
    OrderLineDialog::showEvent(event);
    // Set after the base handler has run, and on each showing, so the proposal follows the current
    // date.
    LeverweekEdit->setText(QString::number(PurchaseOrders::proposedWeek(QDate::currentDate())));
    focusQuantity();
}

void TInvoerenBestellingForm::BestellenBitBtnClick()
{
    const std::optional<Typed> typedLine = typed();
    if (!typedLine)
        return;
    Database &db = *RovenaDataModule->RovenaDataBase;
    std::optional<PurchaseOrders::NewLine> line = PurchaseOrders::lineForArticle(db, m_levKey, m_artikelNr);
    if (!line) {
        Prompts::error(QStringLiteral("Geen juist artikel geselecteerd !"));
        return;
    }
    line->aantal = typedLine->aantal;
    line->leverweek = typedLine->leverweek;
    line->datum = QDate::currentDate();
    // A false result leaves the dialog open, so the user can press again.
    if (enterOrderLine(db, *line))
        accept();
}
