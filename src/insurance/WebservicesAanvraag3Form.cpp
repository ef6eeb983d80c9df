/*
 * Builds the third step from the shared WebAanvraag and the sale form, then turns what the user
 * leaves in the fields into an offer, a take-over or a sent application. Edits stay in the widgets
 * until values() takes a snapshot of them; that snapshot feeds the printed offer, the row for the
 * service and step 4. The coverage and lock combo boxes hold no codes of their own: their index
 * points into m_aanvraag's lists, so those lists must keep their order and length while the step
 * is open. Once an application number has arrived, commit() tries to store it in the scratch row
 * before it opens step 4.
 */
#include "insurance/WebservicesAanvraag3Form.h"

#include "insurance/KovaOnlineLayouts.h"
#include "insurance/WebservicesAanvraag4Form.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSalePrint.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using FormWidgets::named;

namespace
{
constexpr int PolisnummerWidth = 9; // the scratch row's and the line's Polisnummer

// The maximum length is set before the text, so a longer prefill is cut at once: a surname of 30
// characters from the sale form enters a 25-character field as its first 25.
QLineEdit *editable(const char *name, int length, const QString &text)
{
    auto *edit = named(new QLineEdit, name);
    edit->setMaxLength(length);
    edit->setText(text);
    return edit;
}

// Besides returning the box, this points the caller's rows at the new box's layout. Each addRow
// after the call therefore lands in the box made last, and the order of the calls decides which
// box a field ends up in.
QGroupBox *group(const QString &title, QFormLayout *&rows)
{
    auto *box = new QGroupBox(title);
    rows = new QFormLayout(box);
    return box;
}

// Text that does not parse as an amount, an empty field included, counts as 0 here and raises no
// message.
QString roundedEuros(const QString &amount)
{
    return wholeEuros(DutchFormat::parseAmount(amount).value_or(0));
}
} // namespace

// Reads the sale form, the scratch row and the answers of the earlier steps once, while it builds
// the fields. What changes there afterwards does not reach this step, and edits made here are not
// written back to the sale form.
TWebservicesAanvraag3Form::TWebservicesAanvraag3Form(WebAanvraag &a)
    : WebAanvraagStep(a, 3, "WebservicesAanvraag3Form")
{
    const TInvoerenVerkoopPartForm &sale = a.sale;
    IngangsdatumEdit = readOnly(named(new QLineEdit, "IngangsdatumEdit"), DutchFormat::date(a.ingangsdatum));
    TariefgroepEdit = readOnly(named(new QLineEdit, "TariefgroepEdit"), a.gekozenTariefgroep.omschrijving);
    VoorwaardenEdit =
        readOnly(named(new QLineEdit, "VoorwaardenEdit"), QString::number(a.gekozenTariefgroep.tarCd));
    GeboortedatumEdit =
        readOnly(named(new QLineEdit, "GeboortedatumEdit"), a.geboortedatum.value_or(QString()));
    VerzekerdBedragEdit =
        readOnly(named(new QLineEdit, "VerzekerdBedragEdit"), a.verzekerdBedrag.value_or(QString()));
    DekkingComboBox = named(new QComboBox, "DekkingComboBox");
    // Items are added in list order, one per coverage, because dekkingChanged(), values() and
    // commit() use the combo index directly as an index into dekkingen. Sorting or filtering the
    // items would pair a text with another coverage's premium.
    for (const KovaDekking &d : a.dekkingen)
        DekkingComboBox->addItem(d.tekst + QStringLiteral(" \u20ac ") + d.premie);
    PremieEdit = readOnly(named(new QLineEdit, "PremieEdit"), {});
    KostenEdit = readOnly(named(new QLineEdit, "KostenEdit"), {});

    DhrRadioButton = named(new QRadioButton(QStringLiteral("dhr")), "DhrRadioButton");
    MevrRadioButton = named(new QRadioButton(QStringLiteral("mevr")), "MevrRadioButton");
    AndersRadioButton = named(new QRadioButton(QStringLiteral("anders")), "AndersRadioButton");
    DhrRadioButton->setChecked(true);
    VoornaamEdit = editable("VoornaamEdit", 15, sale.VoorNaamEdit->text());
    TussenvoegselEdit = editable("TussenvoegselEdit", 8, {});
    AchternaamEdit = editable("AchternaamEdit", 25, sale.NaamEdit->text());
    AdresEdit = editable("AdresEdit", 25, sale.StraatEdit->text());
    HuisnummerEdit = editable("HuisnummerEdit", 8, sale.HsNrEdit->text());
    PostcodeEdit = readOnly(named(new QLineEdit, "PostcodeEdit"), a.postcode.value_or(QString()));
    WoonplaatsEdit = editable("WoonplaatsEdit", 25, sale.PlaatsEdit->text());
    LandEdit = readOnly(named(new QLineEdit, "LandEdit"), a.gekozenLand.omschrijving);
    // KLANT keeps 9 characters of the account: nothing is cut.
    RekeningnummerEdit = editable("RekeningnummerEdit", 9, sale.RekeningnummerEdit->text());

    NieuwRadioButton = named(new QRadioButton(QStringLiteral("Nieuw")), "NieuwRadioButton");
    GebruiktRadioButton = named(new QRadioButton(QStringLiteral("Gebruikt")), "GebruiktRadioButton");
    NieuwRadioButton->setChecked(true);
    BouwjaarEdit = editable("BouwjaarEdit", 4, {});
    MerkEdit = editable("MerkEdit", 20, a.scratch("MerkOmschrijving").left(20));
    TypeEdit = editable("TypeEdit", 20, a.scratch("Type").left(20));
    FramenummerEdit = editable("FramenummerEdit", 20, a.scratch("FrameNr").left(20));
    TypeSlotComboBox = named(new QComboBox, "TypeSlotComboBox");
    // The same pairing holds for the locks: commit() looks up the code in sloten by this combo's
    // index.
    for (const KovaKeuze &slot : a.sloten)
        TypeSlotComboBox->addItem(slot.omschrijving);
    TypeSlotComboBox->setCurrentIndex(TypeSlotComboBox->count() > 0 ? 0 : -1);
    SleutelnummerEdit = editable("SleutelnummerEdit", 10, a.scratch("SleutelNr").left(10));
    ChipIdEdit = editable("ChipIdEdit", 20, a.scratch("TagId").left(20));
    DatumAanvraagEdit =
        readOnly(named(new QLineEdit, "DatumAanvraagEdit"), DutchFormat::date(QDate::currentDate()));

    QFormLayout *rows = nullptr;
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(group(QStringLiteral("Verzekering"), rows));
    rows->addRow(QStringLiteral("Ingangsdatum"), IngangsdatumEdit);
    rows->addRow(QStringLiteral("Tariefgroep"), TariefgroepEdit);
    rows->addRow(QStringLiteral("Voorwaarden"), VoorwaardenEdit);
    rows->addRow(QStringLiteral("Geboortedatum"), GeboortedatumEdit);
    rows->addRow(QStringLiteral("Verzekerd bedrag"), VerzekerdBedragEdit);
    rows->addRow(QStringLiteral("Dekking"), DekkingComboBox);
    rows->addRow(QStringLiteral("Premie"), PremieEdit);
    rows->addRow(QStringLiteral("Kosten"), KostenEdit);
    left->addWidget(group(QStringLiteral("Object"), rows));
    rows->addRow(FormWidgets::pair(NieuwRadioButton, GebruiktRadioButton));
    rows->addRow(QStringLiteral("Bouwjaar"), BouwjaarEdit);
    rows->addRow(QStringLiteral("Merk"), MerkEdit);
    rows->addRow(QStringLiteral("Type"), TypeEdit);
    rows->addRow(QStringLiteral("Framenummer"), FramenummerEdit);
    rows->addRow(QStringLiteral("Type slot"), TypeSlotComboBox);
    rows->addRow(QStringLiteral("Sleutelnummer"), SleutelnummerEdit);
    rows->addRow(QStringLiteral("Preventie ChipID"), ChipIdEdit);
    columns->addLayout(left);
    auto *insured = group(QStringLiteral("Verzekerde"), rows);
    auto *salutation = new QWidget;
    auto *salutationRow = new QHBoxLayout(salutation);
    salutationRow->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *b : {DhrRadioButton, MevrRadioButton, AndersRadioButton})
        salutationRow->addWidget(b);
    // The explicit groups keep the salutation and the new/used choice exclusive separately,
    // whatever parent widget the buttons get from the layout.
    auto *aanhef = new QButtonGroup(this);
    for (QRadioButton *b : {DhrRadioButton, MevrRadioButton, AndersRadioButton})
        aanhef->addButton(b);
    auto *kind = new QButtonGroup(this);
    kind->addButton(NieuwRadioButton);
    kind->addButton(GebruiktRadioButton);
    rows->addRow(salutation);
    rows->addRow(QStringLiteral("Voornaam"), VoornaamEdit);
    rows->addRow(QStringLiteral("Tussenvoegsel"), TussenvoegselEdit);
    rows->addRow(QStringLiteral("Achternaam"), AchternaamEdit);
    rows->addRow(QStringLiteral("Adres"), AdresEdit);
    rows->addRow(QStringLiteral("Huisnummer"), HuisnummerEdit);
    rows->addRow(QStringLiteral("Postcode"), FormWidgets::pair(PostcodeEdit, WoonplaatsEdit));
    rows->addRow(QStringLiteral("Land"), LandEdit);
    rows->addRow(
        QStringLiteral("Rekeningnummer"),
        FormWidgets::pair(RekeningnummerEdit, new QLabel(QStringLiteral("(t.b.v. de eenmalige incasso)"))));
    rows->addRow(QStringLiteral("Datum aanvraag"), DatumAanvraagEdit);
    columns->addWidget(insured);
    m_content->addLayout(columns);
    m_content->addWidget(new QLabel(QStringLiteral(
        "Alvorens deze aanvraag door te zenden, verzoeken wij u dringend de ingevulde gegevens te "
        "controleren.\nNa verzending te wijzigen is niet meer mogelijk!")));

    VorigeBitBtn = addButton("VorigeBitBtn", QStringLiteral("&Vorige"));
    VoorbeeldOfferteBitBtn = addButton("VoorbeeldOfferteBitBtn", QStringLiteral("&Voorbeeld offerte"));
    PrintOfferteBitBtn = addButton("PrintOfferteBitBtn", QStringLiteral("&Print offerte"));
    // The caption is chosen once, at construction, while the click handler reads Overnemen again.
    // The flag therefore has to be final before this step is created, or the button would do
    // something other than it says.
    VerzendenBitBtn = addButton("VerzendenBitBtn",
                                a.Overnemen ? QStringLiteral("Overnemen") : QStringLiteral("&Verzenden"));
    AnnulerenBitBtn = addButton("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    VoorbeeldOfferteBitBtn->setVisible(!a.Overnemen);
    PrintOfferteBitBtn->setVisible(!a.Overnemen);

    connect(DekkingComboBox, &QComboBox::currentIndexChanged, this, [this] { dekkingChanged(); });
    connect(VerzendenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWebservicesAanvraag3Form::VerzendenBitBtnClick));
    connect(VoorbeeldOfferteBitBtn, &QPushButton::clicked, this, guardedSlot([this] { offer(true); }));
    connect(PrintOfferteBitBtn, &QPushButton::clicked, this, guardedSlot([this] { offer(false); }));
    connect(VorigeBitBtn, &QPushButton::clicked, this, [this] { goBack(); });
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, [this] { cancel(); });
    DekkingComboBox->setCurrentIndex(DekkingComboBox->count() > 0 ? 0 : -1);
    // The call is needed although the signal is connected: a combo box selects its first item by
    // itself when it is filled, so setting index 0 again changes nothing and emits no signal.
    // Without it the premium and costs would stay blank until the user picked another coverage.
    dekkingChanged();
    // Taller than the smallest screen: the fields scroll, the buttons stay in view.
    scrollInPlace(StapGroupBox);
}

TWebservicesAanvraag3Form::~TWebservicesAanvraag3Form()
{
    // The global pointer is cleared only if it refers to this step's own preview, so one set by
    // another form is left alone. It happens before the delete, while the two can still be
    // compared. If the preview is already gone, the QPointer is null and the delete does nothing.
    if (m_preview && OrviconPreviewForm == m_preview)
        OrviconPreviewForm = nullptr;
    delete m_preview.data();
}

// Null until offer(true) has run once, and null again if the preview form has been destroyed.
TOrviconPreviewForm *TWebservicesAanvraag3Form::previewForm() const
{
    return m_preview;
}

// Keeps premium and costs in step with the chosen coverage. With nothing chosen (index -1) both
// are taken from a default-constructed KovaDekking, so no figures of an earlier choice remain.
void TWebservicesAanvraag3Form::dekkingChanged()
{
    const int index = DekkingComboBox->currentIndex();
    const KovaDekking chosen = index >= 0 ? m_aanvraag.dekkingen.value(index) : KovaDekking{};
    PremieEdit->setText(chosen.premie);
    KostenEdit->setText(chosen.kosten);
}

// Each call reads the widgets afresh, plus the shop name from the database, so two calls can
// differ. commit() relies on that: it calls once before sending and once more when Aanvraagnummer
// is known.
KovaAanvraagValues TWebservicesAanvraag3Form::values() const
{
    KovaAanvraagValues v;
    v.ingangsdatum = IngangsdatumEdit->text();
    v.tariefgroep = TariefgroepEdit->text();
    v.voorwaarden = VoorwaardenEdit->text();
    v.geboortedatum = GeboortedatumEdit->text();
    v.verzekerdBedrag = VerzekerdBedragEdit->text();
    const int index = DekkingComboBox->currentIndex();
    v.dekking = index >= 0 ? m_aanvraag.dekkingen.value(index).tekst : QString();
    v.premie = PremieEdit->text();
    v.kosten = KostenEdit->text();
    // Numbered 0 for dhr, 1 for mevr and 2 for anders; dhr is also the outcome when none is
    // checked. commit() sends this value plus one.
    v.aanhef = MevrRadioButton->isChecked() ? 1 : AndersRadioButton->isChecked() ? 2 : 0;
    v.voornaam = VoornaamEdit->text();
    v.tussenvoegsel = TussenvoegselEdit->text();
    v.achternaam = AchternaamEdit->text();
    v.adres = AdresEdit->text();
    v.huisnummer = HuisnummerEdit->text();
    v.postcode = PostcodeEdit->text();
    v.woonplaats = WoonplaatsEdit->text();
    v.land = LandEdit->text();
    v.rekeningnummer = RekeningnummerEdit->text();
    v.nieuw = !GebruiktRadioButton->isChecked();
    v.bouwjaar = BouwjaarEdit->text();
    v.merk = MerkEdit->text();
    v.type = TypeEdit->text();
    v.framenummer = FramenummerEdit->text();
    v.typeSlot = TypeSlotComboBox->currentText();
    v.sleutelnummer = SleutelnummerEdit->text();
    v.chipId = ChipIdEdit->text();
    v.datumAanvraag = DatumAanvraagEdit->text();
    const QString shop =
        RovenaDataModule->RovenaDataBase
            ->selectValue(QStringLiteral("SELECT \"Naam\" FROM \"BEDRIJF\" ORDER BY \"Nummer\""))
            .toString()
            .trimmed();
    // The outer trim removes the separating space when either part is empty: number "12" without a
    // shop name gives "12", not "12 ".
    v.relatie = (m_aanvraag.dealerNumber + QLatin1Char(' ') + shop).trimmed();
    // Still 0 until commit() has received a number, so an offer made before sending carries 0.
    v.aanvraagnummer = Aanvraagnummer;
    v.dekkingen = m_aanvraag.dekkingen;
    return v;
}

// Handles both meanings of the button. The check for an empty choice comes first because both
// branches read dekkingen with at(), which needs a valid index; commit() does not check again and
// must be entered with a coverage chosen.
void TWebservicesAanvraag3Form::VerzendenBitBtnClick()
{
    const int index = DekkingComboBox->currentIndex();
    if (index < 0) {
        Prompts::information(
            QStringLiteral("KOVA gaf geen dekkingen: er kan niets worden %1.")
                .arg(m_aanvraag.Overnemen ? QStringLiteral("overgenomen") : QStringLiteral("verzonden")));
        return;
    }
    if (m_aanvraag.Overnemen) {
        // Taking over sends nothing to the service: the chosen coverage is handed on and the step
        // closes as accepted.
        m_aanvraag.takeOver(m_aanvraag.dekkingen.at(index));
        accept();
        return;
    }
    commit();
}

// Sends the application, records its number and moves on to step 4. Until the answer is in, each
// early return leaves the step open with the user's entries intact. After that a failure to store
// the number is only reported, and step 4 opens all the same.
void TWebservicesAanvraag3Form::commit()
{
    m_aanvraag.back[1] = false;
    // The last one may have arrived without its answer: sending again may apply twice.
    if (m_aanvraag.commitUncertain && !Prompts::yesNo(QStringLiteral("Aanvraag opnieuw verzenden ?")))
        return;
    const KovaAanvraagValues v = values();
    const KovaDekking dekking = m_aanvraag.dekkingen.at(DekkingComboBox->currentIndex());
    Verzaanvraag::WsAanvraagRow row = m_aanvraag.row("1", "2");
    row["w100_tarcd"] = QString::number(m_aanvraag.gekozenTariefgroep.tarCd);
    row["w100_twsnr"] = QString::number(m_aanvraag.gekozenTariefgroep.twsNr);
    row["w100_vnaam"] = v.voornaam;
    row["w100_tnaam"] = v.tussenvoegsel;
    row["w100_naam"] = v.achternaam;
    row["w100_adres"] = v.adres;
    row["w100_hsnr"] = v.huisnummer;
    row["w100_pc"] = v.postcode;
    row["w100_wnpl"] = v.woonplaats;
    // Without a country list there is no chosen code to trust, so the field is sent blank rather
    // than with the number of an unset choice.
    row["w100_lndcd"] =
        m_aanvraag.landen.isEmpty() ? QString() : QString::number(m_aanvraag.gekozenLand.code);
    // A birth date that is empty or does not parse reaches kovaDate as a null QDate.
    row["w100_gebdt"] = kovaDate(DutchFormat::parseDate(v.geboortedatum).value_or(QDate()));
    // The screen counts from 0 and the service's field from 1: mevr is 1 in values() and goes out
    // as "2".
    row["w100_sexe"] = QString::number(v.aanhef + 1);
    row["w100_reknr"] = v.rekeningnummer;
    row["w100_merk"] = v.merk;
    row["w100_type"] = v.type;
    row["w100_framenr"] = v.framenummer;
    const int slot = TypeSlotComboBox->currentIndex();
    // The combo index is -1 when the service gave no locks; the field is then blank, since at(-1)
    // would be out of range.
    row["w100_slt1typ"] = slot >= 0 ? QString::number(m_aanvraag.sloten.at(slot).code) : QString();
    row["w100_slt1sl"] = v.sleutelnummer;
    row["w100_tagid"] = v.chipId;
    row["w100_dklblcd"] = QString::number(dekking.labelCode);
    row["w100_betcd"] = QStringLiteral("2");
    row["w100_frmcd"] = QStringLiteral("6");
    row["w100_nieuw"] = v.nieuw ? QStringLiteral("1") : QStringLiteral("2");
    row["w100_vrzbdr"] = roundedEuros(v.verzekerdBedrag);
    row["w100_premie"] = roundedEuros(v.premie);
    row["w100_kosten"] = roundedEuros(v.kosten);
    row["w100_dococd"] = QStringLiteral("1");
    const auto answer = m_aanvraag.call<Verzaanvraag::CommitAnswer>(
        [&row](verzaanvraagObj &client) { return client.getcommitaanvraag(row); }, true);
    if (!answer)
        return;
    // Reached only with an answer in hand. After a call without one the flag keeps its value, so
    // if it is set the next attempt asks the user before sending again.
    m_aanvraag.commitUncertain = false;
    Aanvraagnummer = answer->piAvNr;
    // The line keeps its application, so a later finishing never applies for it again.
    const QString number = QString::number(Aanvraagnummer);
    Table &scratch = m_aanvraag.tempTabel;
    // A number that is too long is not shortened, because a cut number would look like a different
    // application: 123456789 has 9 digits and is stored, 1234567890 has 10 and is only shown for
    // the user to write down. If the scratch table is closed or empty there is no row to write to,
    // and step 4 alone shows the number.
    if (number.size() > PolisnummerWidth) {
        Prompts::information(
            QStringLiteral(
                "Aanvraagnummer %1 past niet in het polisnummer van de verkoopregel; noteer het a.u.b.")
                .arg(number));
    } else if (scratch.isActive() && !scratch.isEmpty()) {
        // The application is in: a row that cannot be written must not hide its number, nor leave
        // this step open to send it a second time.
        try {
            scratch.edit();
            scratch.field(QStringLiteral("Polisnummer")).setValue(number);
            scratch.post();
        } catch (const std::exception &e) {
            // If post() failed, the row may still be in edit; cancelling drops the half-made
            // change so the table is usable again. If edit() itself failed, the state is not Edit
            // and there is nothing to cancel.
            if (scratch.state() == Table::State::Edit)
                scratch.cancel();
            Prompts::error(QStringLiteral("Aanvraagnummer %1 kon niet bij de verkoopregel worden bewaard: "
                                          "%2\rNoteer het a.u.b.")
                               .arg(number, QString::fromStdString(e.what())));
        }
    }
    // The fields are read a second time on purpose: v was taken before the answer and does not
    // hold the new number, which step 4 has to show and print.
    auto step4 = ModalForms::create<TWebservicesAanvraag4Form>(m_aanvraag, values());
    showNext(*step4);
}

// Previews or prints the offer from the fields as they stand at the click, without sending or
// storing anything.
void TWebservicesAanvraag3Form::offer(bool preview)
{
    const QList<QPushButton *> buttons{VorigeBitBtn, VoorbeeldOfferteBitBtn, PrintOfferteBitBtn,
                                       VerzendenBitBtn, AnnulerenBitBtn};
    // With all five buttons off, no second offer, submission or departure can be started from them
    // while the report is being made and shown.
    for (QPushButton *b : buttons)
        b->setEnabled(false);
    TAanvraagKovaOnlineOfferteQuickReport report(values());
    if (preview) {
        // The preview form is made at the first use and kept for the next ones. It has no parent,
        // so the destructor has to delete it.
        if (!m_preview)
            m_preview = new TOrviconPreviewForm;
        // ToonVoorbeeld is given only the prepared report, not a form, so the global pointer is
        // set to this step's preview first.
        OrviconPreviewForm = m_preview;
        ToonVoorbeeld(report.prepare());
    } else {
        AfterSalePrint::printCopies(*report.prepare(), 1);
    }
    for (QPushButton *b : buttons)
        b->setEnabled(true);
}
