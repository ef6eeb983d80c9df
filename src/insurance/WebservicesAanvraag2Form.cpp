/*
 * Step 2 of the wizard: collects country, postcode, birth date, tariff group and insured amount,
 * and asks the service for the coverages that fit. The fields start from what was sent earlier, or
 * else from the sale and the scratch row. On "&Volgende" the input is checked, a request row is
 * filled and getdekking is called; only after an answer are the choices and coverages stored in
 * the shared WebAanvraag and step 3 opened on it.
 */
#include "insurance/WebservicesAanvraag2Form.h"

#include "insurance/WebAanvraag.h"
#include "insurance/WebservicesAanvraag3Form.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/SlotGuard.h"
#include "sales/VerkPart.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using FormWidgets::named;

TWebservicesAanvraag2Form::TWebservicesAanvraag2Form(WebAanvraag &aanvraag)
    : WebAanvraagStep(aanvraag, 2, "WebservicesAanvraag2Form")
{
    // For display only: the request takes its date from startDate, through row(), not from this
    // field.
    IngangsdatumEdit =
        readOnly(named(new QLineEdit, "IngangsdatumEdit"), DutchFormat::date(aanvraag.ingangsdatum));
    LandComboBox = named(new QComboBox, "LandComboBox");
    for (const KovaKeuze &land : aanvraag.landen)
        LandComboBox->addItem(land.omschrijving);
    PostcodeEdit = named(new QLineEdit, "PostcodeEdit");
    PostcodeEdit->setMaxLength(6);
    // The optional is empty until a getdekking call has succeeded, so the sale's postcode is
    // offered the first time and the postcode last sent after that.
    PostcodeEdit->setText(aanvraag.postcode.value_or(aanvraag.sale.PcEdit->text()));
    GeboortedatumMaskEdit = named(new DateEdit, "GeboortedatumMaskEdit");
    GeboortedatumMaskEdit->setText(aanvraag.geboortedatum.value_or(QString()));
    TariefgroepComboBox = named(new QComboBox, "TariefgroepComboBox");
    // Items go in list order, because the click handler uses the combo box index to look up the
    // group in tariefgroepen; sorting or filtering here would select the wrong one. The same holds
    // for landen above.
    for (const KovaTariefgroep &group : aanvraag.tariefgroepen)
        TariefgroepComboBox->addItem(group.omschrijving);
    VerzekerdBedragEdit = named(new AmountEdit, "VerzekerdBedragEdit");
    // Without an active scratch table holding a row the price is 0, so the field still starts with
    // a valid amount.
    const double price = aanvraag.tempTabel.isActive() && !aanvraag.tempTabel.isEmpty()
                             ? aanvraag.tempTabel.field(QStringLiteral("Prys")).value().toDouble()
                             : 0;
    VerzekerdBedragEdit->setText(
        aanvraag.verzekerdBedrag.value_or(DutchFormat::formatFloat(QStringLiteral("0.00"), price)));

    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Ingangsdatum"), IngangsdatumEdit);
    rows->addRow(QStringLiteral("Land"), LandComboBox);
    rows->addRow(QStringLiteral("Postcode"), PostcodeEdit);
    rows->addRow(QStringLiteral("Geboortedatum"), GeboortedatumMaskEdit);
    rows->addRow(QStringLiteral("Tariefgroep"), TariefgroepComboBox);
    rows->addRow(QStringLiteral("Verzekerd bedrag"),
                 FormWidgets::pair(VerzekerdBedragEdit, new QLabel(QStringLiteral(
                                                            "(alleen verplicht bij bromfietsverzekering)"))));
    m_content->addLayout(rows);

    VorigeBitBtn = addButton("VorigeBitBtn", QStringLiteral("&Vorige"));
    VolgendeBitBtn = addButton("VolgendeBitBtn", QStringLiteral("&Volgende"));
    AnnulerenBitBtn = addButton("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    connect(VolgendeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWebservicesAanvraag2Form::VolgendeBitBtnClick));
    connect(VorigeBitBtn, &QPushButton::clicked, this, [this] { goBack(); });
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, [this] { cancel(); });
}

void TWebservicesAanvraag2Form::showEvent(QShowEvent *event)
{
    WebAanvraagStep::showEvent(event);
    TariefgroepComboBox->setFocus(Qt::OtherFocusReason);
}

void TWebservicesAanvraag2Form::VolgendeBitBtnClick()
{
    // Clears step 1's flag, so that step 1 closes when this step has been completed instead of
    // staying open.
    m_aanvraag.back[0] = false;
    const std::optional<double> amount = VerzekerdBedragEdit->amount();
    if (!amount) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag voor het verzekerd bedrag.")
                           .arg(VerzekerdBedragEdit->text()));
        VerzekerdBedragEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A birth date that is filled in must be one; an empty one goes as the empty mask.
    const QDate birth = GeboortedatumMaskEdit->date();
    // An invalid date alone cannot tell an empty field from a mistyped one, so the text is tested
    // too. Empty passes and is sent as eight blanks by kovaDate().
    if (!GeboortedatumMaskEdit->text().trimmed().isEmpty() && !birth.isValid()) {
        Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
        GeboortedatumMaskEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int group = TariefgroepComboBox->currentIndex();
    // A filled combo box selects its first item by itself, so the index is -1 here when the
    // service sent no tariff groups.
    if (group < 0) {
        Prompts::information(QStringLiteral("Kies een tariefgroep a.u.b."));
        return;
    }
    const KovaTariefgroep tariefgroep = m_aanvraag.tariefgroepen.at(group);
    // Unlike at(), value() accepts the index -1 of an empty list and gives a default country with
    // code 0.
    const KovaKeuze land = m_aanvraag.landen.value(LandComboBox->currentIndex());

    Verzaanvraag::WsAanvraagRow row = m_aanvraag.row("1", "2");
    row["w100_tarcd"] = QString::number(tariefgroep.tarCd);
    row["w100_twsnr"] = QString::number(tariefgroep.twsNr);
    row["w100_pc"] = PostcodeEdit->text();
    // Without a country an empty text is sent, not the "0" of the default entry.
    row["w100_lndcd"] = LandComboBox->currentIndex() < 0 ? QString() : QString::number(land.code);
    row["w100_gebdt"] = kovaDate(birth);
    row["w100_vrzbdr"] = wholeEuros(*amount);
    // The answer type is spelled out because it cannot be deduced from a lambda. Capturing row by
    // reference is fine, as the call finishes before this statement does.
    const auto answer = m_aanvraag.call<Verzaanvraag::DekkingAnswer>(
        [&row](verzaanvraagObj &client) { return client.getdekking(row); });
    // run() has already shown the message; the form stays open with its input and the stored state
    // is untouched.
    if (!answer)
        return;
    m_aanvraag.gekozenTariefgroep = tariefgroep;
    m_aanvraag.gekozenLand = land;
    m_aanvraag.postcode = PostcodeEdit->text();
    m_aanvraag.geboortedatum = birth.isValid() ? DutchFormat::date(birth) : QString();
    m_aanvraag.verzekerdBedrag = VerzekerdBedragEdit->text();
    // With 23 rows and the limit of 20, the first 20 are kept and the message appears three times.
    m_aanvraag.dekkingen = kovaFirst<Verzaanvraag::DekkingRow, KovaDekking>(
        answer->ttDekking, WebAanvraag::MaxDekkingen, QStringLiteral("dekkingen"),
        [](const Verzaanvraag::DekkingRow &r) {
            return KovaDekking{r.DkLblCd, r.SelOms, r.Premie.toString(), r.Kosten.toString()};
        });
    // Step 3 gets the same WebAanvraag, so the choices and coverages have to be stored before it
    // is created.
    auto step3 = ModalForms::create<TWebservicesAanvraag3Form>(m_aanvraag);
    // Returns once step 3 has closed; this form then closes too, unless step 3 set back[1].
    showNext(*step3);
}
