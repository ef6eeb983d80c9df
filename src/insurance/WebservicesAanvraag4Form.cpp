/*
 * Shows a finished application as a list of read-only fields and prints it. Everything comes from
 * Values, the const snapshot handed over by step 3, so the screen and the paper show the same data
 * whatever happens to the earlier step's fields. The step offers no way back: it ends as accepted,
 * either through the close button or after a print that succeeded.
 */
#include "insurance/WebservicesAanvraag4Form.h"

#include "insurance/KovaOnlineLayouts.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSalePrint.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The snapshot is taken by value and moved into Values, so the step owns its copy and does not
// depend on the life of the caller's object.
TWebservicesAanvraag4Form::TWebservicesAanvraag4Form(WebAanvraag &aanvraag, KovaAanvraagValues values)
    : WebAanvraagStep(aanvraag, 4, "WebservicesAanvraag4Form"), Values(std::move(values))
{
    auto *rows = new QFormLayout;
    // Adds one captioned read-only row and returns its field. Only the field with the application
    // number is kept as a member; the others can be found by their object name.
    const auto show = [&](const char *name, const QString &caption, const QString &text) {
        QLineEdit *edit = readOnly(FormWidgets::named(new QLineEdit, name), text);
        rows->addRow(caption, edit);
        return edit;
    };
    // The body reads the member and not the parameter, which has been moved from by now and may be
    // empty.
    const KovaAanvraagValues &v = Values;
    AanvraagnummerEdit =
        show("AanvraagnummerEdit", QStringLiteral("Aanvraagnummer :"), QString::number(v.aanvraagnummer));
    show("IngangsdatumEdit", QStringLiteral("Ingangsdatum"), v.ingangsdatum);
    show("TariefgroepEdit", QStringLiteral("Tariefgroep"), v.tariefgroep);
    show("VoorwaardenEdit", QStringLiteral("Voorwaarden"), v.voorwaarden);
    show("VerzekerdBedragEdit", QStringLiteral("Verzekerd bedrag"), v.verzekerdBedrag);
    show("DekkingEdit", QStringLiteral("Dekking"), v.dekking);
    show("PremieEdit", QStringLiteral("Premie (incl. ass. bel.)"), v.premie);
    show("KostenEdit", QStringLiteral("Kosten (incl. ass. bel.)"), v.kosten);
    show("AanhefEdit", QStringLiteral("Aanhef"), KovaOnlineLayout::salutation(v.aanhef));
    show("VoornaamEdit", QStringLiteral("Voornaam"), v.voornaam);
    show("TussenvoegselEdit", QStringLiteral("Tussenvoegsel"), v.tussenvoegsel);
    show("AchternaamEdit", QStringLiteral("Achternaam"), v.achternaam);
    // Trimming covers a missing part: without a house number the field shows the street with no
    // space behind it. The postcode and town below are joined in the same way.
    show("AdresEdit", QStringLiteral("Adres"), (v.adres + QLatin1Char(' ') + v.huisnummer).trimmed());
    show("PostcodeEdit", QStringLiteral("Postcode / Plaats"),
         (v.postcode + QLatin1Char(' ') + v.woonplaats).trimmed());
    show("LandEdit", QStringLiteral("Land"), v.land);
    show("RekeningnummerEdit", QStringLiteral("Rekeningnummer"), v.rekeningnummer);
    show("GeboortedatumEdit", QStringLiteral("Geboortedatum"), v.geboortedatum);
    show("NieuwEdit", QStringLiteral("Object"),
         v.nieuw ? QStringLiteral("Nieuw") : QStringLiteral("Gebruikt"));
    show("BouwjaarEdit", QStringLiteral("Bouwjaar"), v.bouwjaar);
    show("MerkEdit", QStringLiteral("Merk"), v.merk);
    show("TypeEdit", QStringLiteral("Type"), v.type);
    show("FramenummerEdit", QStringLiteral("Framenummer"), v.framenummer);
    show("TypeSlotEdit", QStringLiteral("Type slot"), v.typeSlot);
    show("SleutelnummerEdit", QStringLiteral("Sleutelnummer"), v.sleutelnummer);
    show("ChipIdEdit", QStringLiteral("Preventie ChipID"), v.chipId);
    show("DatumAanvraagEdit", QStringLiteral("Datum aanvraag"), v.datumAanvraag);
    show("RelatieEdit", QStringLiteral("Relatie"), v.relatie);
    m_content->addLayout(rows);
    m_content->addWidget(new QLabel(KovaOnlineLayout::authorisation().join(QLatin1Char('\n'))));
    m_content->addWidget(new QLabel(QStringLiteral("Handtekening")));
    PrintBitBtn = addButton("PrintBitBtn", QStringLiteral("&Print"));
    AfsluitenBitBtn = addButton("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    connect(PrintBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWebservicesAanvraag4Form::PrintBitBtnClick));
    // Closing without printing also counts as accepted, since the application has already been
    // sent and there is nothing left to cancel.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Taller than the smallest screen: the summary scrolls, the buttons stay in view.
    scrollInPlace(StapGroupBox);
}

// Builds a new report from Values at each click, so a repeated attempt prints the same
// application. The step closes only if at least one copy is reported as printed.
void TWebservicesAanvraag4Form::PrintBitBtnClick()
{
    TAanvraagKovaOnlineQuickReport report(Values);
    // A print that did not go out keeps the step, so the application can be printed still.
    if (AfterSalePrint::printCopies(*report.prepare(), 1) > 0)
        accept();
}
