#pragma once

#include "platform/ui/MaintenanceForm.h"

#include <QString>
#include <array>
#include <optional>

struct ChosenArticle;
class AmountEdit;
class DigitsEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class Table;

// "Voorraad artikelen": the parts and accessories in stock, on the maintenance pattern with the
// article key of supplier key and article number. Besides the article's own fields it keeps up to
// three suppliers with their barcodes, order numbers, purchase prices and margins, numbers in-house
// barcodes, copies a description to another article and shows an article's stock mutations.
class TOnderhoudVoorraadArtikelenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudVoorraadArtikelenForm();

    // One supplier slot of the supplier panel.
    struct SupplierSlot {
        QLineEdit *Leverancier = nullptr; // the supplier's name; stored as its number
        QLineEdit *Barcode = nullptr;
        QLineEdit *Bestelnr = nullptr;
        AmountEdit *Inkoopprijs = nullptr;
        AmountEdit *Marge = nullptr; // filled by BerekenMarge only
        QRadioButton *Voorkeur = nullptr;
    };

    Table *ArtikelTable;
    Table *ArtikelExtraTable; // the article a description is copied to
    Table *GroepenTable;      // the parts groups
    Table *SubGroepenTable;
    Table *LeveranTable;

    QLineEdit *ZoekEditLev = nullptr;
    QLineEdit *ZoekEditArt = nullptr;
    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QLineEdit *OmschrijvingDBEdit;
    QLineEdit *BarcodeDBEdit;
    QCheckBox *VoorraadCheckBox;
    DigitsEdit *VoorraadDBEdit;
    DigitsEdit *MinimumDBEdit;
    QWidget *VoorraadSpinButton;
    QWidget *MinimumSpinButton;
    AmountEdit *VerkoopprijsDBEdit;
    QComboBox *BtwComboBox;
    DigitsEdit *GewichtDBEdit;
    QWidget *LeverancierPanel;
    std::array<SupplierSlot, 3> Leveranciers;

    QPushButton *OverbrengenBitBtn;
    QPushButton *BarCodeGenererenBitBtn;
    QPushButton *VolledigBitBtn;
    QPushButton *ZoekenOmschrBitBtn;
    QPushButton *ZoekenBarcodeBitBtn;
    QPushButton *ZoekenTekstBitBtn;
    QPushButton *ZoekenLeverBitBtn;
    QPushButton *BestellenBitBtn;
    QPushButton *InBestellingBitBtn;
    QPushButton *VoMutBitBtn;
    DigitsEdit *AantalEtikettenEdit;
    QPushButton *DymolabelBitBtn;

    // The three margins from the selling price and the purchase prices on screen: (selling −
    // purchase) / (purchase / 100), the VAT in the selling price not removed; 0 without both prices
    // or with a purchase price of 0. Only while an article is inserted or changed.
    void BerekenMarge();

    void BarCodeGenererenBitBtnClick();
    void VolledigBitBtnClick();
    void OverbrengenBitBtnClick();
    void VoMutBitBtnClick();
    void DymolabelBitBtnClick();

    // The description copy to the article of that key, the question whether it becomes an
    // alternative supplier of the current article included.
    void copyDescriptionTo(const QString &levKey, const QString &code);

protected:
    void stateEntered(State state, bool viaChange) override;
    bool mayPost() override;
    void afterCancel() override;
    void typedKeyLocated(bool found) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls that are not bound, from the current record; cleared when it is not the
    // article the search edits name.
    void showArticle();
    void clearArticle();
    bool showsTypedArticle() const;
    void fillSubgroups();
    void step(DigitsEdit *edit, int by);
    QString supplierName(const QVariant &number);
    std::optional<int> groupNumber(const QString &name);
    // After a look-up: the article chosen becomes the current one, its key in the search edits.
    void showChosenArticle(const std::optional<ChosenArticle> &chosen);

    bool m_filling = false;
};
