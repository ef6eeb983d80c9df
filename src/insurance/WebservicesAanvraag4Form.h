#pragma once

#include "insurance/WebAanvraag.h"
#include "insurance/WebAanvraagStep.h"

class QLineEdit;
class QPushButton;

// Step 4 of the online application: the application as it was sent, with its number; "&Print"
// prints it for the customer's signature.
class TWebservicesAanvraag4Form : public WebAanvraagStep
{
    Q_OBJECT
public:
    TWebservicesAanvraag4Form(WebAanvraag &aanvraag, KovaAanvraagValues values);

    const KovaAanvraagValues Values;
    QLineEdit *AanvraagnummerEdit;
    QPushButton *PrintBitBtn, *AfsluitenBitBtn;

    void PrintBitBtnClick();
};
