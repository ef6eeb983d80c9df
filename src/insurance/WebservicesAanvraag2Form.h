#pragma once

#include "insurance/WebAanvraagStep.h"

class AmountEdit;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

// Step 2 of the online application: country, postcode, birth date, tariff group and insured
// amount; "&Volgende" fetches the coverages with their premiums and shows step 3.
class TWebservicesAanvraag2Form : public WebAanvraagStep
{
    Q_OBJECT
public:
    explicit TWebservicesAanvraag2Form(WebAanvraag &aanvraag);

    QLineEdit *IngangsdatumEdit;
    QComboBox *LandComboBox, *TariefgroepComboBox;
    QLineEdit *PostcodeEdit;
    DateEdit *GeboortedatumMaskEdit;
    AmountEdit *VerzekerdBedragEdit;
    QPushButton *VolgendeBitBtn, *VorigeBitBtn, *AnnulerenBitBtn;

    void VolgendeBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};
