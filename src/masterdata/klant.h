#pragma once

#include "platform/ui/MaintenanceForm.h"

#include <QString>

class Database;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class Table;

// Set by the sales order form and the repair form before they open the customer form, and back to
// false when they close: the customer form then starts on the opener's customer and hands the
// customer it shows back (see CustomerFormOpener).
extern bool OpenVanuitOrder;

// "Klantgegevens": the customer file on the maintenance pattern. A new customer's number comes
// from the counter the moment "&Nieuw" is pressed (a cancelled insert uses it up); a customer
// being changed keeps the number its documents carry. Nine look-up buttons find a customer by
// name, telephone, postcode and barcode, or through the bikes sold by frame number, licence plate,
// key number, lock number and type. Deleting removes the customer record only: the documents keep
// the number, which is never handed out again.
class TOnderhoudKlantGegevensForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudKlantGegevensForm(); // on the shared data module's connection
    explicit TOnderhoudKlantGegevensForm(Database &database);
    ~TOnderhoudKlantGegevensForm() override;

    Table *KlantTable;
    QLineEdit *KlantnummerDBEdit;
    RecordNavigator *KlantenDBNavigator;
    QLineEdit *VoorNaamDBEdit, *NaamDBEdit, *AdresDBEdit, *HuisNrDBEdit, *PostCodeDBEdit, *PlaatsDBEdit;
    QLineEdit *KengetalDBEdit, *Tel1DBEdit, *Telefoon2DBEdit, *FaxDBEdit, *BankRekDBEdit, *EMailDBEdit,
        *BarcodeDBEdit;
    QCheckBox *Mail1CheckBox, *Mail2CheckBox, *Mail3CheckBox, *Mail4CheckBox, *Mail5CheckBox, *Mail6CheckBox;
    QPlainTextEdit *OpmerkingDBMemo;
    QPushButton *AdreslabelBitBtn;
    QPushButton *ZoekNaamBitBtn, *ZoekTelefoonBitBtn, *ZoekPostcodeBitBtn, *ZoekFramenummerBitBtn,
        *ZoekKentekenBitBtn, *ZoekSleutelnummerBitBtn, *ZoekSlotnummerBitBtn, *ZoekTypeBitBtn,
        *ZoekBarcodeBitBtn;
    QPushButton *HistorieBitBtn, *HistorieTweeBitBtn;

    void AdreslabelBitBtnClick();
    // "&Historie per factuur": the documents of the customer shown.
    void HistorieBitBtnClick();
    void HistorieTweeBitBtnClick();
    // The address as the label prints it, from the edits on screen.
    QString labelAddress() const;
    // An empty place after a postcode that begins with four digits: the place of the first
    // PLAATS row at or above them.
    void ZoekPlaats();

protected:
    bool mayPost() override;
    std::optional<QString> deleteRefusal() override;
    void stateEntered(State state, bool viaChange) override;
    void afterCancel() override;
    void panelShownAgain() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    template <class LookUp> void search();
    QPushButton *searchButton(const char *name, const QString &caption, void (TOnderhoudKlantGegevensForm::*open)());
    void showMailCodesAndRemark();
    void keyTextChanged(const QString &text);
    void handToOpener();
    void testAccount();

    Database *database_;
    QList<QCheckBox *> mailBoxes_;
    QString accountWarned_; // the account text warned about since the record was opened
    bool testingAccount_ = false;
};
