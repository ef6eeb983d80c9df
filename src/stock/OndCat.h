#pragma once

#include "platform/ui/MaintenanceForm.h"

class AmountEdit;
class Database;
class QLineEdit;
class QPushButton;
class Table;

// "Onderhoud catalogi": the wholesalers' catalogue rows kept by hand, on the maintenance pattern
// with the article key of supplier key and code typed in the two search edits. A row being changed
// keeps the key it is stored under; a new row takes the key as typed. Four look-ups find a row, and
// a row's description can be copied to another row.
class TOnderhoudCatalogiForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudCatalogiForm(); // on the shared data module's connection
    explicit TOnderhoudCatalogiForm(Database &database);

    Table *CatalogiTable;
    Table *CatalogiExtraTable; // the row a description is copied to

    QLineEdit *ZoekEditLev, *ZoekEditArt;
    QLineEdit *LevKeyDBEdit, *ArtikelNrDBEdit; // hidden, bound to the key
    QLineEdit *OmschrijvingDBEdit, *BarcodeDBEdit, *GemuteerdDBEdit, *NaarVoorraadDBEdit;
    AmountEdit *VerkoopprijsDBEdit, *InkoopprijsDBEdit;
    QPushButton *OverbrengenBitBtn;
    QPushButton *ZoekenOmschrBitBtn, *ZoekenBarcodeBitBtn, *ZoekenTekstBitBtn, *ZoekenLeverBitBtn;
    QPushButton *BestellenBitBtn, *InBestellingBitBtn;

    void OverbrengenBitBtnClick();

protected:
    bool mayPost() override;
    void stateEntered(State state, bool viaChange) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Shows the look-up; its chosen row becomes the current one.
    template <class LookUp> void findWith();
    // The steps of each activation while browsing.
    void activated();
};
