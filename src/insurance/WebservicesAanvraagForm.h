#pragma once

#include "insurance/WebAanvraag.h"
#include "insurance/WebAanvraagStep.h"

class DateEdit;
class QLabel;
class QPushButton;

// Step 1 of the online application at the insurer's service: the object and the start date;
// "&Volgende" fetches the tariff groups, lock kinds and countries and shows step 2. The opener sets
// Overnemen before showing it: false applies online, true prices a policy for the policy form.
class TWebservicesAanvraagForm : public WebAanvraagStep
{
    Q_OBJECT
public:
    // Opened for a finished sale; dealerEdition: the insurer's edition.
    TWebservicesAanvraagForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel, bool dealerEdition);
    // Opened from the policy form, which "Overnemen" and "&Annuleren" fill or clear.
    TWebservicesAanvraagForm(TAanmakenVerzekeringForm &policyForm, TInvoerenVerkoopPartForm &sale,
                             Table &TempTabel, bool dealerEdition);

    bool Overnemen = false;
    WebAanvraag Aanvraag;

    QLabel *ObjectLabel;
    DateEdit *IngangsdatumMaskEdit;
    QPushButton *VolgendeBitBtn, *AnnulerenBitBtn;

    void VolgendeBitBtnClick();

private:
    TWebservicesAanvraagForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel,
                             TAanmakenVerzekeringForm *policyForm, bool dealerEdition);
};
