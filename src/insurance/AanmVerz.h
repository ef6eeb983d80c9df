#pragma once

#include "insurance/PolicyValues.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class AmountEdit;
class DateEdit;
class DigitsEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Table;
class TInvoerenVerkoopPartForm;
class TOrviconPreviewForm;

// "Aanmaken verzekering": the theft-insurance policy of one sold two-wheeler, the scratch row of
// the finishing sale. Buyer and bike come from the sale; the user chooses the insurer, coverage,
// document kind and copies, and the premium is priced from the insurer's tables.
//
// "&Doorgaan/Afdrukken" checks everything first and then writes: the bank number into the sale,
// the policy number into the scratch row, the last insurer and document kind into rovena.ini; then
// it prints the copies, and for "Electronisch" adds the policy to the policy file after the first
// copy. "&Voorbeeld op scherm" checks the same, writes all but the policy number and shows the
// document.
// "&Afsluiten" writes nothing. A premium that cannot be priced (a postcode or an amount that is no
// number, an insurer or coverage not found) is 0,00, never the one priced before.
class TAanmakenVerzekeringForm : public QDialog
{
    Q_OBJECT
public:
    // dealerEdition: the insurer's edition offers only "Aanvraag".
    TAanmakenVerzekeringForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel, int proposedPolicyNumber,
                             bool dealerEdition);
    ~TAanmakenVerzekeringForm() override;

    QLineEdit *NaamEdit, *PostcodeEdit, *PlaatsEdit, *BanknummerEdit;
    QLineEdit *MerkEdit, *TypeEdit, *FramenummerEdit;
    QComboBox *VerzekeraarComboBox, *DekkingComboBox, *DocumentComboBox;
    DigitsEdit *AantalEdit;
    QWidget *AantalSpinButton;
    QToolButton *AantalOmhoogButton, *AantalOmlaagButton;
    QLineEdit *PolisnummerEdit;
    DateEdit *IngangsdatumMaskEdit;
    AmountEdit *VerzekerdbedragEdit, *PremieEdit, *CertKostenEdit;
    QLineEdit *DekkingsCodeEdit;
    QPushButton *KOVAPremieBerBitBtn, *WebServicesBitBtn;
    QPushButton *DoorgaanBitBtn, *VoorbeeldBitBtn, *AfsluitenBitBtn;

    int Aantal = 1; // the copies

    // The insurer list's choice: the coverages of the chosen insurer, priced at the first.
    void VerzekeraarChange();
    // Prices the policy for the insurer, coverage, postcode and amount on the form.
    void BerekenPremie();
    void DoorgaanBitBtnClick();
    void VoorbeeldBitBtnClick();
    // Appends the policy on the form to the policy file; false (message shown) when it failed.
    bool AanmakenAsciiBestand(const PolicyValues &policy);

    // The online premium calculation's result: the coverage (empty clears it), the tariff code as
    // coverage code, the start date and the amounts. Nothing is priced again from the tables.
    void takeOnlinePremium(const QString &dekking, const QString &code, const QDate &start,
                           const QString &premie, const QString &kosten);
    // "&KovaOnline" (overnemen false) and "Kova Premieberek." (true): the online wizard.
    void openWebservices(bool overnemen);

    // The policy as it prints, when every check passes (else the message has been shown and the
    // field in error has the focus).
    std::optional<PolicyValues> checkedPolicy();
    TOrviconPreviewForm *previewForm() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildControls(bool dealerEdition);
    void readSettings();
    void stepCopies(int by);
    void testBankNumber();
    void amountLeft();
    bool refuse(const QString &message, QWidget *field);
    // The bank number into the sale and the insurer and document kind into rovena.ini.
    void writeChoices(const PolicyValues &policy);
    // The policy number into the scratch row, once the policy went out.
    void writePolicyNumber(const QString &polisnummer);

    TInvoerenVerkoopPartForm &m_sale;
    Table &m_tempTabel;
    QString m_tariefCode;
    QString m_accountWarned; // a failing bank number is told once for each text
    QString m_amountWarned;  // so is an amount that is no number
    bool m_postcodeTold = false;
    bool m_shown = false;
    bool m_dealerEdition = false;
    QPointer<TOrviconPreviewForm> m_preview;
};

// The policy form while it is open.
extern TAanmakenVerzekeringForm *AanmakenVerzekeringForm;
