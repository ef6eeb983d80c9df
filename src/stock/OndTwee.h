#pragma once

#include "platform/ui/MaintenanceForm.h"

#include <optional>

class AmountEdit;
class Database;
class DataGrid;
class DigitsEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// "Voorraad tweewielers": the two-wheeler articles with their bikes in stock, on the maintenance
// pattern with the article key (supplier key and article number) in the two search edits.
//
// Aantal counts the bikes: raising it books placeholder bikes (frame number "~") in with the
// article; it cannot be set below the bikes there are (nor negative while there are any); a bike
// deleted, in the grid or in the bike dialog, takes the article's Aantal with it. Each of these is
// one transaction, so Aantal and the bikes never part.
class TOnderhoudVoorraadTweewielersForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudVoorraadTweewielersForm(); // on the shared data module's connection

    Table *TweewielersTable;
    Table *SpecificTable; // the bikes of the current article
    QLineEdit *ZoekEditLev, *ZoekEditArt;
    QComboBox *GroepComboBox, *SubGroepComboBox, *MerkDBLookupComboBox, *LeverancierDBLookUpComboBox;
    QComboBox *ArtikelSoortDBComboBox, *BtwComboBox;
    QLineEdit *TypeDBEdit, *UitvoeringDBEdit, *KleurDBEdit, *SoortDBEdit, *BarcodeDBEdit;
    QLineEdit *FramehoogteDBEdit, *WielmaatDBEdit;
    QLabel *SoortLabel, *InkoopPrysLabel;
    AmountEdit *InkoopprysDBEdit, *VerkoopprysDBEdit;
    DigitsEdit *AantalDBEdit, *MinimumDBEdit;
    QWidget *VoorraadSpinButton, *MinimumSpinButton;
    QPushButton *BarcodeAdrukkenBitBtn;
    QPushButton *ZoekenTypeBitBtn, *ZoekenMerkBitBtn, *ZoekenBarcodeBitBtn;
    QPushButton *BestellenBitBtn, *InBestellingBitBtn, *IPTonenBitBtn;
    DataGrid *SpecificDBGrid;

    bool InkoopprijsTonen = false;
    int GekozenSpecificatie = 0;

    void GroepComboBoxChange();
    void BarcodeAdrukkenBitBtnClick();
    void IPTonenBitBtnClick();
    void SpecificDBGridDblClick();
    // The grid's own deletion of the current bike (Ctrl+Delete) while the article is changed.
    void deleteGridRow();
    // "op &type", "op &merk", "op &barcode".
    template <class LookUp> void lookUp();
    // "Bestellen" and "&In bestelling": the order dialogs for the article the search edits name.
    template <class Dialog> void openOrderDialog();

protected:
    void stateEntered(State state, bool viaChange) override;
    void typedKeyLocated(bool found) override;
    bool mayPost() override;
    bool beforePost() override;
    std::optional<QString> deleteRefusal() override;
    bool beforeDelete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group {
        int nummer;
        QString naam;
    };
    void showArticle();
    void blankArticle();
    void fillSubgroups(int groep);
    std::optional<int> groupNamed(const QString &name) const;
    void showPurchasePrice(bool shown);
    void showOpenOrders();
    // The bikes stored under the current article; its Aantal in the record follows them.
    int bikeCount();
    void aantalFollowsBikes();
    void stepValue(DigitsEdit *edit, int step);

    Database *m_database;
    QList<Group> m_groups;
};
