/*
 * Asks what arrived for one order line and returns it in three public fields; the booking itself
 * is the opener's work. The constructor shows the ordered and delivered counts and proposes the
 * remainder, and showEvent fills in today's date. BoekenBitBtnClick checks quantity, date and
 * price in that order, stops at the first that cannot be read and puts the focus there. Any close
 * other than an accepted one sets LeverAantal to 0, which tells the opener to book nothing.
 */
#include "stock/NaarVoor.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "stock/PurchaseOrders.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNaarVoorraadForm::TNaarVoorraadForm(int besteld, int leverweek, int geleverd, double inkoopprys)
{
    setObjectName(QStringLiteral("NaarVoorraadForm"));
    setWindowTitle(QStringLiteral("Naar voorraad boeken"));
    auto *panel = new QWidget;
    // No binder is passed: these edits belong to no table record and are filled by hand below.
    FormRows rows(panel, nullptr);
    AantalBesteldEdit = rows.field(FormRows::text("AantalBesteldEdit"), QStringLiteral("Besteld"));
    LeverweekEdit = rows.field(FormRows::text("LeverweekEdit"), QStringLiteral("Leverweek"));
    AantalGeleverdEdit = rows.field(FormRows::text("AantalGeleverdEdit"), QStringLiteral("Geleverd"));
    AantalNaarVoorraadEdit = rows.field(FormRows::amount("AantalNaarVoorraadEdit"), QStringLiteral("Nu geleverd"));
    DatumBoekingMaskEdit = rows.field(FormRows::date("DatumBoekingMaskEdit"), QStringLiteral("Datum"));
    InkoopprijsEdit = rows.field(FormRows::amount("InkoopprijsEdit"), QStringLiteral("Inkoopprijs"));
    AantalNaarVoorraadEdit->setMaxLength(4);
    InkoopprijsEdit->setMaxLength(10);
    for (QLineEdit *shown : {AantalBesteldEdit, LeverweekEdit, AantalGeleverdEdit})
        shown->setReadOnly(true);

    BoekenBitBtn = FormWidgets::button("BoekenBitBtn", QStringLiteral("&Boeken"), this);
    AnnulerenBitBtn = FormWidgets::button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BoekenBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    AantalBesteldEdit->setText(QString::number(besteld));
    LeverweekEdit->setText(PurchaseOrders::weekText(leverweek));
    AantalGeleverdEdit->setText(QString::number(geleverd));
    // Proposes what is still to come: 10 ordered and 4 delivered gives 6. If more was delivered
    // than ordered the proposal is negative, for example 3 - 5 = -2, and accepting that books
    // nothing.
    AantalNaarVoorraadEdit->setText(QString::number(besteld - geleverd));
    InkoopprijsEdit->setValue(inkoopprys);

    connect(BoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TNaarVoorraadForm::BoekenBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNaarVoorraadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DatumBoekingMaskEdit->setDate(QDate::currentDate());
    AantalNaarVoorraadEdit->setFocus(Qt::OtherFocusReason);
    // The proposal is selected, so typing a number replaces it.
    AantalNaarVoorraadEdit->selectAll();
}

void TNaarVoorraadForm::BoekenBitBtnClick()
{
    // Every value is read before the dialog closes: a delivery is booked whole or not at all.
    const auto refuse = [](const QString &message, QWidget *edit) {
        Prompts::error(message);
        edit->setFocus(Qt::OtherFocusReason);
    };
    const QString aantalText = AantalNaarVoorraadEdit->text().trimmed();
    if (aantalText.isEmpty())
        return refuse(QStringLiteral("Eerst aantal invullen !"), AantalNaarVoorraadEdit);
    // The reader returns either a value or the message that explains the refusal, so the value is
    // tested before it is used.
    const PurchaseOrders::WholeNumber aantal = PurchaseOrders::readWholeNumber(aantalText);
    if (!aantal.value)
        return refuse(aantal.message, AantalNaarVoorraadEdit);
    const QString datumText = DatumBoekingMaskEdit->text().trimmed();
    if (!DutchFormat::parseDate(datumText))
        return refuse(QStringLiteral("'%1' is geen geldige datum.").arg(datumText), DatumBoekingMaskEdit);
    const QString prijsText = InkoopprijsEdit->text().trimmed();
    const std::optional<double> prijs = DutchFormat::parseAmount(prijsText);
    if (!prijs)
        return refuse(QStringLiteral("'%1' is geen geldig bedrag.").arg(prijsText), InkoopprijsEdit);
    // An amount can be readable and still not fit Money. This is the last check that can refuse,
    // so LeverAantal and LeverDatum are set only after it has passed.
    try {
        LeverInkoopprijs = Money::fromDouble(*prijs);
    } catch (const AmountOutOfRange &error) {
        return refuse(error.message(), InkoopprijsEdit);
    }
    LeverAantal = *aantal.value;
    LeverDatum = datumText;
    accept();
}

void TNaarVoorraadForm::done(int result)
{
    // Clears a quantity left by an earlier accepted showing too, so a cancelled dialog cannot hand
    // over an old number.
    if (result != QDialog::Accepted)
        LeverAantal = 0;
    QDialog::done(result);
}
