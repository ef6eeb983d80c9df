#pragma once

#include "platform/core/Money.h"

#include "sales/InvoiceBrowser.h"
#include "sales/InvoicePayments.h"

#include <QDialog>
#include <QString>
#include <optional>

class AmountEdit;
class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordNavigator;

// "Invoeren betalingen": an invoice with its amount, what was paid on it so far and what is still
// open; "&Wijzigen" ... "&Opslaan" replaces the total paid (InvoicePayments::replaceTotal). Showing an
// invoice writes nothing: the payment row is made or changed only by "&Opslaan", and only while the
// stored total is still the one shown (the till may have added a payment meanwhile). An invoice that
// stands on an open till receipt is being paid there: it takes no payment here.
class TInvoerenbetalingenForm : public QDialog, public InvoiceBrowserControls
{
    Q_OBJECT
public:
    TInvoerenbetalingenForm(); // on the shared data module's connection
    explicit TInvoerenbetalingenForm(Database &database);
    ~TInvoerenbetalingenForm() override;

    static const QStringList Betaalwijzen;

    QPushButton *ZoekenBitBtn;
    QLineEdit *BetaaldEdit;
    QLineEdit *BetaalwijzeoudEdit;
    QLineEdit *OpenstaandEdit;
    AmountEdit *BetalingEdit;
    QComboBox *BetaalwijzeComboBox;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    void ZoekenBitBtnClick();
    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();

protected:
    void done(int result) override;

private:
    using Payment = InvoicePayments::Stored;
    void showPayment();
    void setEditing(bool editing);

    Database *m_db;
    InvoiceBrowser *m_browser;
    std::optional<Payment> m_shownPayment;
    bool m_editing = false;
};
