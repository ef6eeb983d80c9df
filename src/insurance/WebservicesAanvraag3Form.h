#pragma once

#include "insurance/WebAanvraag.h"
#include "insurance/WebAanvraagStep.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TOrviconPreviewForm;

// Step 3 of the online application: the insurance, the insured and the object, checked by the
// user before "&Verzenden" submits the application (step 4 then shows its number). In the online
// premium calculation the same button is "Overnemen" and copies the chosen coverage into the
// policy form instead; the offer buttons are hidden then.
class TWebservicesAanvraag3Form : public WebAanvraagStep
{
    Q_OBJECT
public:
    explicit TWebservicesAanvraag3Form(WebAanvraag &aanvraag);
    ~TWebservicesAanvraag3Form() override;

    QLineEdit *IngangsdatumEdit, *TariefgroepEdit, *VoorwaardenEdit, *GeboortedatumEdit, *VerzekerdBedragEdit;
    QComboBox *DekkingComboBox;
    QLineEdit *PremieEdit, *KostenEdit;
    QRadioButton *DhrRadioButton, *MevrRadioButton, *AndersRadioButton;
    QLineEdit *VoornaamEdit, *TussenvoegselEdit, *AchternaamEdit, *AdresEdit, *HuisnummerEdit, *PostcodeEdit,
        *WoonplaatsEdit, *LandEdit, *RekeningnummerEdit;
    QRadioButton *NieuwRadioButton, *GebruiktRadioButton;
    QLineEdit *BouwjaarEdit, *MerkEdit, *TypeEdit, *FramenummerEdit;
    QComboBox *TypeSlotComboBox;
    QLineEdit *SleutelnummerEdit, *ChipIdEdit, *DatumAanvraagEdit;
    QPushButton *VorigeBitBtn, *VoorbeeldOfferteBitBtn, *PrintOfferteBitBtn, *VerzendenBitBtn,
        *AnnulerenBitBtn;

    int Aanvraagnummer = 0;

    // The application as shown now.
    KovaAanvraagValues values() const;
    void VerzendenBitBtnClick();
    void offer(bool preview);
    TOrviconPreviewForm *previewForm() const;

private:
    void dekkingChanged();
    void commit();
    QPointer<TOrviconPreviewForm> m_preview;
};
