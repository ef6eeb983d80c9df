/*
 * Opens the application with the object and a start date, and owns the WebAanvraag that the later
 * steps share by reference. The next button checks the date, asks the service for its lists,
 * stores them in that shared object and only then creates step 2. This form must therefore outlive
 * the steps it opens.
 */
#include "insurance/WebservicesAanvraagForm.h"

#include "insurance/WebservicesAanvraag2Form.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/SlotGuard.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

using FormWidgets::named;

// Passes a null policy form, which marks an application that was not opened from there.
TWebservicesAanvraagForm::TWebservicesAanvraagForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel,
                                                   bool dealerEdition)
    : TWebservicesAanvraagForm(sale, TempTabel, nullptr, dealerEdition)
{
}

TWebservicesAanvraagForm::TWebservicesAanvraagForm(TAanmakenVerzekeringForm &policyForm,
                                                   TInvoerenVerkoopPartForm &sale, Table &TempTabel,
                                                   bool dealerEdition)
    : TWebservicesAanvraagForm(sale, TempTabel, &policyForm, dealerEdition)
{
}

// Both public constructors end here. The base class is built before the Aanvraag member, so it may
// only bind the reference it is given; reading through it in the base constructor would touch an
// object that does not exist yet.
TWebservicesAanvraagForm::TWebservicesAanvraagForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel,
                                                   TAanmakenVerzekeringForm *policyForm, bool dealerEdition)
    : WebAanvraagStep(Aanvraag, 1, "WebservicesAanvraagForm"),
      Aanvraag(sale, TempTabel, policyForm, dealerEdition)
{
    ObjectLabel = named(new QLabel(QStringLiteral("Object: %1 %2")
                                       .arg(Aanvraag.scratch("MerkOmschrijving").left(20),
                                            Aanvraag.scratch("Type").left(20))),
                        "ObjectLabel");
    IngangsdatumMaskEdit = named(new DateEdit, "IngangsdatumMaskEdit");
    IngangsdatumMaskEdit->setDate(Aanvraag.ingangsdatum);
    auto *rows = new QFormLayout;
    rows->addRow(ObjectLabel);
    rows->addRow(QStringLiteral("Ingangsdatum"), IngangsdatumMaskEdit);
    m_content->addLayout(rows);
    VolgendeBitBtn = addButton("VolgendeBitBtn", QStringLiteral("&Volgende"));
    AnnulerenBitBtn = addButton("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    connect(VolgendeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWebservicesAanvraagForm::VolgendeBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, [this] {
        // The opener sets Overnemen after construction, so it is copied at the click. Cancelling
        // can come before any use of the next button, hence the copy here too.
        Aanvraag.Overnemen = Overnemen;
        cancel();
    });
}

// An invalid date or a missing answer leaves the step open and the shared date and lists
// untouched.
void TWebservicesAanvraagForm::VolgendeBitBtnClick()
{
    Aanvraag.Overnemen = Overnemen;
    const QDate date = IngangsdatumMaskEdit->date();
    if (!date.isValid()) {
        Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
        IngangsdatumMaskEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    Verzaanvraag::WsAanvraagRow row = Aanvraag.row("01", "02");
    row["w100_ingdt"] = kovaDate(date);
    const auto answer = Aanvraag.call<Verzaanvraag::TariefgroepAnswer>(
        [&row](verzaanvraagObj &client) { return client.gettariefgroep(row); });
    if (!answer)
        return;
    // Stored only now that the answer is in, so the date and the lists always belong to the same
    // request. A later click replaces them together.
    Aanvraag.ingangsdatum = date;
    Aanvraag.startDate = kovaDate(date);
    Aanvraag.tariefgroepen = kovaFirst<Verzaanvraag::TarWsRow, KovaTariefgroep>(
        answer->ttTarWs, WebAanvraag::MaxTariefgroepen, QStringLiteral("tariefgroepen"),
        [](const Verzaanvraag::TarWsRow &r) {
            return KovaTariefgroep{r.TarCd, r.TwsNr, r.TwsOms};
        });
    // The order of this list matters later: step 3 fills its lock choice from it and finds the
    // code by position.
    Aanvraag.sloten = kovaFirst<Verzaanvraag::DefinitionsRow, KovaKeuze>(
        answer->ttDefinitions, WebAanvraag::MaxSloten, QStringLiteral("sloten"),
        [](const Verzaanvraag::DefinitionsRow &r) {
            return KovaKeuze{r.DefValue, r.DefDescr};
        });
    Aanvraag.landen = kovaFirst<Verzaanvraag::LandRow, KovaKeuze>(
        answer->ttLand, WebAanvraag::MaxLanden, QStringLiteral("landen"), [](const Verzaanvraag::LandRow &r) {
            return KovaKeuze{r.LndCd, r.LndOms};
        });
    auto step2 = ModalForms::create<TWebservicesAanvraag2Form>(Aanvraag);
    showNext(*step2);
}
