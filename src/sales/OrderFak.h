#pragma once

#include "platform/core/Money.h"
#include "sales/FinishingDialog.h"

#include <QPointer>
#include <memory>

class AmountEdit;
class DateEdit;
class DigitsEdit;
class InvoiceReport;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TInvoerenVerkoopPartForm;
class TOrviconPreviewForm;
struct InvoiceData;

// "Aanmaken orderbevestiging / faktuur": finishing the sales document on the order form. Before
// anything prints, one transaction takes the invoice number (when the order is invoiced now),
// writes the payment row and the header's dates and re-keys the order onto the invoice number;
// when that fails nothing prints and the dialog stays open. Then each copy prints. The preview
// writes and numbers nothing. A posted document is only printed.
class TOrderFaktuurForm : public FinishingDialog
{
    Q_OBJECT
public:
    explicit TOrderFaktuurForm(TInvoerenVerkoopPartForm &form);
    ~TOrderFaktuurForm() override;

    int AantalFacturen = 1;
    int AantalInkVerkl = 0;
    Money OntvangenBedrag;
    QString GekozenBetaalwijze;
    int Exemplaar = 1;
    QString LogoBestand, LogoLinks, LogoBoven, LogoOpVervolgFakt;
    // "&Doorgaan/Afdrukken" recorded the document: the order form goes on with the after-sale steps.
    bool Afgerond = false;

    static const QStringList Betaalwijzen;

    QLineEdit *OrdernummerEdit, *BedragEdit;
    DateEdit *FaktuurdatumMaskEdit, *AfleverdatumMaskEdit;
    DigitsEdit *AantalEdit;
    QToolButton *AantalSpinUp, *AantalSpinDown;
    QComboBox *TekstComboBox;
    AmountEdit *BetaaldEdit;
    QComboBox *BetaalwijzeComboBox;
    DigitsEdit *AantalInkVerklEdit;
    QToolButton *AantalInkSpinUp, *AantalInkSpinDown;
    QLabel *LabelZwart;
    QCheckBox *FactuurCheckBox;
    QPushButton *BitBtn1, *VoorbeeldBitButton, *AfsluitenBitBtn;

    void BitBtn1Click();
    void VoorbeeldBitButtonClick();
    void AfsluitenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void readSettings();
    void fillFields();
    void setDeclarationCopies(int copies);
    InvoiceData invoiceData() const;
    std::unique_ptr<InvoiceReport> makeReport() const;
    void printCopies();
    void release();

    TInvoerenVerkoopPartForm &m_form;
    bool m_posted = false;
    Money m_paidShown; // the payment row's amount as the dialog read it
    int m_documentNumber = 0; // where the rows are: the order's, after the commit the invoice's
    int m_invoiceTaken = 0;
    int m_storedCustomer = 0; // after the commit: the customer the header names, which is printed
    bool m_danTrik = false;
    std::unique_ptr<InvoiceReport> m_preview;
    QPointer<TOrviconPreviewForm> m_previewForm;
};
