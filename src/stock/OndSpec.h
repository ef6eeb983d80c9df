#pragma once

#include "stock/TwoWheelerStock.h"

#include <QDialog>

class AmountEdit;
class DateEdit;
class FieldBinder;
class QComboBox;
class QLineEdit;
class QPushButton;
class Table;

// "Specificaties": one bike of a two-wheeler article, opened from the article form's bike grid
// with the article's key and the bike's SpecNr. The bike is in edit from the start: "&Opslaan"
// keeps the change, "&Annuleren" drops it, "&Verwijderen" deletes the bike and sets the article's
// Aantal to the bikes left, in one transaction. Both write only while the bike is still the one the
// dialog read (another workstation may have sold it and booked another in under its number), else
// the user reads BikeChangedMessage and the dialog closes. Where the shop sells no mopeds
// (VerkoopBromfietsen "NEE") the licence plate, report code and issue date cannot be edited.
class TOnderhoudSpecificatieForm : public QDialog
{
    Q_OBJECT
public:
    TOnderhoudSpecificatieForm(const QString &levKey, const QString &artikelNr, int specNr);

    // The bike was not found: the message was shown and the dialog is not to be shown.
    bool NietOpenen = false;

    Table *SpecificTable;
    QLineEdit *FrameNrDBEdit, *SlotNrDBEdit, *SleutelNrDBEdit, *LocatieDBEdit, *MotorNrDBEdit;
    QLineEdit *TagIdDBEdit, *KentekenDBEdit, *MeldCodeDBEdit;
    QComboBox *SlotmerkComboBox, *SlotTypeComboBox;
    AmountEdit *InkoopprysDBEdit;
    DateEdit *OntvangstdatumMaskEdit, *DatumAfgifteMaskEdit;
    QPushButton *OpslaanBitBtn, *AnnulerenBitBtn, *VerwijderenBitBtn;

    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    void VerwijderenBitBtnClick();
    void SlotmerkComboBoxChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FieldBinder *m_binder;
    // The bike as the dialog read it.
    ShownBike m_shown;
};
