#pragma once

#include "platform/core/Money.h"

#include <QDialog>
#include <QDate>
#include <optional>

class AmountEdit;
class Database;
class DateEdit;
class LineDialogOwner;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Zoeken tweewieler": adds, changes or deletes one two-wheeler line of the owner's document. A new
// line is of the kind the owner asks for ("Nieuw", "Gebruikt" or "Inruil"); a sold bike is found
// through the two-wheeler look-ups or by typing its article number, a trade-in is described by
// hand. Saving and deleting write the line, its booking row, the stock and the header in one
// transaction; every check and question comes before it, the trade-in's booking notice after it.
class TZoekenNieuweTweewielerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TZoekenNieuweTweewielerForm(LineDialogOwner &owner);
    ~TZoekenNieuweTweewielerForm() override;

    // The line to change was not found: the message was shown and the dialog is not to be shown.
    bool NietOpenen = false;
    // The bike chosen for the line (SPECIFIC.SpecNr); 0 when none.
    int GekozenSpecNr = 0;
    // The line price handed to the sale price calculator.
    double PrijsVoorBerekening = 0;

    QPushButton *TypeBitButton, *MerkBitButton, *BarcodeBitButton, *FramenummerBitButton, *KentekenBitButton;
    QPushButton *DatatagNrButton, *BerekenenBitBtn;
    QLineEdit *LevKeyDBEdit, *ArtNrDBEdit;
    QComboBox *ArtikelSoortDBComboBox, *GroepComboBox, *MerkComboBox;
    QLineEdit *UitvoeringDBEdit, *SoortDBEdit, *TypeDBEdit, *KleurDBEdit, *FramehoogteDBEdit, *WielmaatDBEdit;
    QLineEdit *FrameNrDBEdit, *TagIdDBEdit, *SleutelNrDBEdit, *SlotNrDBEdit, *KentekenDBEdit, *MeldCodeDBEdit;
    DateEdit *DatumAfgifteMaskEdit;
    QComboBox *SlotmerkComboBox, *SlotTypeComboBox;
    AmountEdit *PrysDBEdit, *KortingDBEdit;
    QComboBox *BTWComboBox;
    QCheckBox *ServiceCheckBox, *VerzekeringCheckBox;
    QPushButton *OpslaanBitButton, *VerwijderBitButton, *AnnulerenBitBtn;

    void TypeBitButtonClick();
    void MerkBitButtonClick();
    void BarcodeBitButtonClick();
    void FramenummerBitButtonClick();
    void KentekenBitButtonClick();
    void BerekenenBitBtnClick();
    void ArtNrDBEditChange();
    void ArtNrDBEditExit();
    void SlotmerkComboBoxChange();
    void OpslaanBitButtonClick();
    void VerwijderBitButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class Lookup> void runLookup();
    void takeLookup(bool chosen, const QString &levKey, const QString &artikelNr, int specNr);
    // Fills the line from the article; false when there is none.
    bool fillFromArticle(const QString &levKey, const QString &artikelNr, bool keepTypedKey);
    // Copies the bike GekozenSpecNr of the line's article into the line; false when it is not in stock.
    bool fillFromBike();
    void clearBikeFields();
    void loadLine();
    void startNewLine();
    bool isTradeIn() const;
    void setKind(const QString &kind);
    void fillBrands();
    void selectGroup(const QString &name);
    void finishedElsewhere(const QString &message);
    // The line's customer went on another workstation: said, the form no longer has it, and the
    // dialog closes.
    void customerGone(const QString &message);

    LineDialogOwner &m_owner;
    Database &m_db;
    std::optional<int> m_sequence; // the line changed
    QString m_kind;
    Money m_purchasePrice; // of the bike chosen
    // That bike's frame number and receipt date as read: the sale books out only that bike.
    QString m_chosenFrameNr;
    QDate m_chosenReceived;
    int m_subGroup = 0;
    QString m_warrantyDefault;
    bool m_deleting = false; // mutes the article-number handlers
};

// The dialog while it is shown.
extern TZoekenNieuweTweewielerForm *ZoekenNieuweTweewielerForm;
