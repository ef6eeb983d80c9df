#include "shell/Param.h"

#include "platform/sys/IniFile.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{

// Digits with a minus: the margins and positions may be negative.
DigitsEdit *digitsEdit(const char *name, int maxLength = 0)
{
    return FormRows::digits(name, maxLength, true);
}

const QString barcodeFormatMessage = QStringLiteral(
    "Het barcodeformaat moet een geheel getal zijn (1 = 99010, 2 = 11355, 3 = 11355*).\n"
    "Met deze waarde zou het programma niet meer starten; de parameters zijn niet opgeslagen.");

} // namespace

TParametersForm::TParametersForm(QWidget *parent)
    : EditForm(parent), m_settings(new IniRecord(RovenaSettings().fileName(), this))
{
    present("ParametersForm", QStringLiteral("Diverse parameters"), 0, OnClose::Delete);

    ParametersPageControl = named(new QTabWidget, "ParametersPageControl");
    AlgemeenTabSheet = named(new QWidget, "AlgemeenTabSheet");
    WerkplaatsTabSheet = named(new QWidget, "WerkplaatsTabSheet");
    FinancieelTabSheet = named(new QWidget, "FinancieelTabSheet");
    ParametersPageControl->addTab(AlgemeenTabSheet, QStringLiteral("Algemeen"));
    ParametersPageControl->addTab(WerkplaatsTabSheet, QStringLiteral("Werkplaats"));
    ParametersPageControl->addTab(FinancieelTabSheet, QStringLiteral("Financieel"));

    OpenPictureDialog = named(new QFileDialog(this), "OpenPictureDialog");
    OpenPictureDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenPictureDialog->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenPictureDialog->setDefaultSuffix(QStringLiteral("bmp"));
    OpenPictureDialog->setNameFilters({
        QStringLiteral("Alle afbeeldingen (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf)"),
        QStringLiteral("JPEG-afbeelding (*.jpg)"),
        QStringLiteral("JPEG-afbeelding (*.jpeg)"),
        QStringLiteral("GIF-afbeelding (*.gif)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Pictogrammen (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    });

    buildAlgemeen();
    buildWerkplaats();
    buildFinancieel();

    auto *controlPanel = named(new QWidget, "BesturingPanel");
    editButtons().addTo(new QHBoxLayout(controlPanel));

    auto *panel = new QVBoxLayout(GegevensPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(ParametersPageControl);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addWidget(controlPanel);

    connect(LogoFaktuurSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoFaktuurEdit); });
    connect(LogoServiceSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoServiceEdit); });

    setSource(m_settings);
    enterState(State::Browsing);
    ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
}

TParametersForm::~TParametersForm() = default;

void TParametersForm::buildAlgemeen()
{
    using namespace RovenaIni;
    auto *page = new QGridLayout(AlgemeenTabSheet);

    auto *mailing = named(new QGroupBox(QStringLiteral("Mailing")), "MailingGroupBox");
    auto *mailForm = new QFormLayout(mailing);
    mailForm->addRow(new QLabel(QStringLiteral("Omschrijving mailcodes klanten :")));
    Mailcode1Edit = FormRows::text("Mailcode1Edit", 20);
    Mailcode2Edit = FormRows::text("Mailcode2Edit", 20);
    Mailcode3Edit = FormRows::text("Mailcode3Edit", 20);
    Mailcode4Edit = FormRows::text("Mailcode4Edit", 20);
    MailCode5Edit = FormRows::text("MailCode5Edit", 20);
    Mailcode6Edit = FormRows::text("Mailcode6Edit", 20);
    const QList<QLineEdit *> mailEdits{Mailcode1Edit, Mailcode2Edit, Mailcode3Edit,
                                       Mailcode4Edit, MailCode5Edit, Mailcode6Edit};
    for (int n = 1; n <= 6; ++n)
        mailForm->addRow(QStringLiteral("mailcode %1").arg(n), mailEdits[n - 1]);

    auto *invoices = named(new QGroupBox(QStringLiteral("Fakturen/Orders")), "FakturenGroupBox");
    auto *invoiceForm = new QFormLayout(invoices);
    FaktAdresBandEdit = digitsEdit("FaktAdresBandEdit");
    TeFakturerenCheckBox = named(new QCheckBox(QStringLiteral("Werkpl. ord. laten zien bij Te Faktureren")),
                                 "TeFakturerenCheckBox");
    LogoFaktuurEdit = FormRows::text("LogoFaktuurEdit");
    LogoFaktuurSpeedButton = named(new QToolButton, "LogoFaktuurSpeedButton");
    LogoFaktuurSpeedButton->setText(QStringLiteral("..."));
    LogoFaktuurLinksEdit = digitsEdit("LogoFaktuurLinksEdit");
    LogoFaktuurBovenEdit = digitsEdit("LogoFaktuurBovenEdit");
    LogoOpVervolgFaktCheckBox = named(new QCheckBox(QStringLiteral("Logo op vervolgfakturen afdrukken")),
                                      "LogoOpVervolgFaktCheckBox");
    invoiceForm->addRow(QStringLiteral("Hoogte adresband"), FaktAdresBandEdit);
    invoiceForm->addRow(TeFakturerenCheckBox);
    invoiceForm->addRow(QStringLiteral("Logo faktuur"), pair(LogoFaktuurEdit, LogoFaktuurSpeedButton));
    invoiceForm->addRow(QStringLiteral("Pos. logo links"),
                        pair(LogoFaktuurLinksEdit, QStringLiteral("Boven"), LogoFaktuurBovenEdit));
    invoiceForm->addRow(LogoOpVervolgFaktCheckBox);

    auto *cards = named(new QGroupBox(QStringLiteral("Service/Garantie")), "ServiceGroupBox");
    auto *cardForm = new QFormLayout(cards);
    AantalServiceEdit = digitsEdit("AantalServiceEdit", 1);
    KantlijnServiceEdit = FormRows::amount("KantlijnServiceEdit");
    LogoServiceEdit = FormRows::text("LogoServiceEdit");
    LogoServiceSpeedButton = named(new QToolButton, "LogoServiceSpeedButton");
    LogoServiceSpeedButton->setText(QStringLiteral("..."));
    LogoServiceLinksEdit = digitsEdit("LogoServiceLinksEdit");
    LogoServiceBovenEdit = digitsEdit("LogoServiceBovenEdit");
    cardForm->addRow(QStringLiteral("Aantal afdrukken"), AantalServiceEdit);
    cardForm->addRow(QStringLiteral("Kantlijn"), KantlijnServiceEdit);
    cardForm->addRow(QStringLiteral("Logo service/garantiekaart"),
                     pair(LogoServiceEdit, LogoServiceSpeedButton));
    cardForm->addRow(QStringLiteral("Pos. logo links"),
                     pair(LogoServiceLinksEdit, QStringLiteral("Boven"), LogoServiceBovenEdit));

    auto *policy = named(new QGroupBox(QStringLiteral("Verzekeringspolis")), "PolisGroupBox");
    auto *policyForm = new QFormLayout(policy);
    KantlijnPolisEdit = FormRows::amount("KantlijnPolisEdit");
    policyForm->addRow(QStringLiteral("Kantlijn"), KantlijnPolisEdit);

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "AlgHerhalenGroupBox");
    auto *repeatForm = new QFormLayout(repeat);
    AlgHerhAccComboBox = FormRows::yesNo("AlgHerhAccComboBox");
    AlgHerhWerkpComboBox = FormRows::yesNo("AlgHerhWerkpComboBox");
    repeatForm->addRow(QStringLiteral("Accessoires"), AlgHerhAccComboBox);
    repeatForm->addRow(QStringLiteral("Werkplaats"), AlgHerhWerkpComboBox);

    auto *entry = named(new QGroupBox(QStringLiteral("Invoer")), "InvoerGroupBox");
    auto *entryForm = new QFormLayout(entry);
    InvoerComboBox = FormRows::yesNo("InvoerComboBox");
    entryForm->addRow(QStringLiteral("Verkoop van bromfietsen ?"), InvoerComboBox);

    auto *dymo = named(new QGroupBox(QStringLiteral("Dymo")), "DymoGroupBox");
    auto *dymoForm = new QFormLayout(dymo);
    DymoBarcodeFormaatEdit = digitsEdit("DymoBarcodeFormaatEdit");
    dymoForm->addRow(QStringLiteral("Barcodeformaat"), DymoBarcodeFormaatEdit);
    dymoForm->addRow(new QLabel(QStringLiteral("1 = 99010")));
    dymoForm->addRow(new QLabel(QStringLiteral("2 = 11355")));
    dymoForm->addRow(new QLabel(QStringLiteral("3 = 11355*")));

    page->addWidget(mailing, 0, 0, 2, 1);
    page->addWidget(invoices, 0, 1);
    page->addWidget(cards, 1, 1);
    page->addWidget(policy, 2, 0);
    page->addWidget(repeat, 2, 1);
    page->addWidget(entry, 3, 0);
    page->addWidget(dymo, 3, 1);

    bind(MailCode1, Mailcode1Edit, Kind::Text);
    bind(MailCode2, Mailcode2Edit, Kind::Text);
    bind(MailCode3, Mailcode3Edit, Kind::Text);
    bind(MailCode4, Mailcode4Edit, Kind::Text);
    bind(MailCode5, MailCode5Edit, Kind::Text);
    bind(MailCode6, Mailcode6Edit, Kind::Text);
    bind(FaktAdresBand, FaktAdresBandEdit, Kind::Text);
    bind(TeFactureren, TeFakturerenCheckBox, Kind::AllesCheck);
    bind(Logo, LogoFaktuurEdit, Kind::Text);
    bind(LogoLinks, LogoFaktuurLinksEdit, Kind::Text);
    bind(LogoBoven, LogoFaktuurBovenEdit, Kind::Text);
    bind(LogoOpVervolgFakt, LogoOpVervolgFaktCheckBox, Kind::JaNeeCheck);
    bind(ServiceAantal, AantalServiceEdit, Kind::Text);
    bind(ServiceKantlijn, KantlijnServiceEdit, Kind::Text);
    bind(LogoService, LogoServiceEdit, Kind::Text);
    bind(LogoServiceLinks, LogoServiceLinksEdit, Kind::Text);
    bind(LogoServiceBoven, LogoServiceBovenEdit, Kind::Text);
    bind(PolisKantlijn, KantlijnPolisEdit, Kind::Text);
    bind(HerhalenAccessoires, AlgHerhAccComboBox, Kind::YesNoCombo);
    bind(HerhalenWerkplaats, AlgHerhWerkpComboBox, Kind::YesNoCombo);
    bind(VerkoopBromfietsen, InvoerComboBox, Kind::YesNoCombo);
    bind(DymoBarcodeFormaat, DymoBarcodeFormaatEdit, Kind::Text);
}

void TParametersForm::buildWerkplaats()
{
    using namespace RovenaIni;
    auto *page = new QVBoxLayout(WerkplaatsTabSheet);

    auto *repairs = named(new QGroupBox(QStringLiteral("Invoer reparaties")), "InvoerReparatiesGroupBox");
    auto *repairForm = new QFormLayout(repairs);
    MonteurLeegComboBox = FormRows::yesNo("MonteurLeegComboBox");
    repairForm->addRow(QStringLiteral("Monteurveld 'leeg'  \nna iedere reparatie ?"), MonteurLeegComboBox);

    auto *ticket = named(new QGroupBox(QStringLiteral("Nota")), "NotaGroupBox");
    auto *ticketForm = new QFormLayout(ticket);
    AantalBonnenEdit = digitsEdit("AantalBonnenEdit", 1);
    ReparatieBonComboBox = named(new QComboBox, "ReparatieBonComboBox");
    ReparatieBonComboBox->setEditable(true);
    ReparatieBonComboBox->addItems({QStringLiteral("GEENNOTA"), QStringLiteral("OPDRACHTBON"),
                                    QStringLiteral("ONTVANGSTBON"), QStringLiteral("PRIJSOPGAVE"),
                                    QStringLiteral("NOTA")});
    ArbeidsloonComboBox = FormRows::yesNo("ArbeidsloonComboBox");
    LogoOpBonCheckBox = named(new QCheckBox(QStringLiteral("Logo afdrukken op bon")), "LogoOpBonCheckBox");
    ticketForm->addRow(QStringLiteral("Aantal bonnen"), AantalBonnenEdit);
    ticketForm->addRow(QStringLiteral("Welke bon standaard geselecteerd ?"), ReparatieBonComboBox);
    ticketForm->addRow(QStringLiteral("Arbeidsloon spec. op bon?"), ArbeidsloonComboBox);
    ticketForm->addRow(LogoOpBonCheckBox);

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "WerkpHerhalenGroupBox");
    auto *repeatForm = new QFormLayout(repeat);
    WerkpHerhOndComboBox = FormRows::yesNo("WerkpHerhOndComboBox");
    WerkpHerhWerkComboBox = FormRows::yesNo("WerkpHerhWerkComboBox");
    repeatForm->addRow(QStringLiteral("Onderdelen"), WerkpHerhOndComboBox);
    repeatForm->addRow(QStringLiteral("Werkzaamheden"), WerkpHerhWerkComboBox);

    page->addWidget(repairs);
    page->addWidget(ticket);
    page->addWidget(repeat);
    page->addStretch();

    bind(ParamMonteurLeeg, MonteurLeegComboBox, Kind::YesNoCombo);
    bind(WerkplaatsAantalNotas, AantalBonnenEdit, Kind::Text);
    bind(WerkplaatsReparatieBon, ReparatieBonComboBox, Kind::Text);
    bind(WerkplaatsArbeidsloon, ArbeidsloonComboBox, Kind::YesNoCombo);
    bind(WerkplaatsLogoOpBon, LogoOpBonCheckBox, Kind::JaNeeCheck);
    bind(ParamHerhalenOnderdelen, WerkpHerhOndComboBox, Kind::YesNoCombo);
    bind(ParamHerhalenWerkzaamheden, WerkpHerhWerkComboBox, Kind::YesNoCombo);
}

void TParametersForm::buildFinancieel()
{
    using namespace RovenaIni;
    auto *page = new QVBoxLayout(FinancieelTabSheet);

    auto *lbx = named(new QGroupBox(QStringLiteral("Doorboeking naar LBX")), "LbxGroupBox");
    auto *lbxForm = new QFormLayout(lbx);
    DebNrLBXEdit = digitsEdit("DebNrLBXEdit");
    DebNaamLBXEdit = FormRows::text("DebNaamLBXEdit", 30);
    PadLBXEdit = FormRows::text("PadLBXEdit");
    RekNrBtwHoogLBXEdit = digitsEdit("RekNrBtwHoogLBXEdit");
    RekNrBtwLaagLBXEdit = digitsEdit("RekNrBtwLaagLBXEdit");
    RekNrDebLBXEdit = digitsEdit("RekNrDebLBXEdit");
    DagboekLBXEdit = digitsEdit("DagboekLBXEdit");
    lbxForm->addRow(QStringLiteral("Debiteurnummer"), DebNrLBXEdit);
    lbxForm->addRow(QStringLiteral("Debiteurnaam"), DebNaamLBXEdit);
    lbxForm->addRow(QStringLiteral("Pad LBX"), PadLBXEdit);
    lbxForm->addRow(QStringLiteral("Reknr BTW Hoog"), RekNrBtwHoogLBXEdit);
    lbxForm->addRow(QStringLiteral("Reknr BTW Laag"), RekNrBtwLaagLBXEdit);
    lbxForm->addRow(QStringLiteral("Reknr. Debiteuren"), RekNrDebLBXEdit);
    lbxForm->addRow(QStringLiteral("Dagboek"), DagboekLBXEdit);

    auto *adm = named(new QGroupBox(QStringLiteral("Doorboeking naar ADM")), "AdmGroupBox");
    auto *admForm = new QFormLayout(adm);
    DebNrADMEdit = digitsEdit("DebNrADMEdit");
    DebNaamADMEdit = FormRows::text("DebNaamADMEdit", 30);
    admForm->addRow(QStringLiteral("Debiteurnummer"), DebNrADMEdit);
    admForm->addRow(QStringLiteral("Debiteurnaam"), DebNaamADMEdit);

    page->addWidget(lbx);
    page->addWidget(adm);
    page->addStretch();

    bind(LbxKlantNr, DebNrLBXEdit, Kind::Text);
    bind(LbxKlantNaam, DebNaamLBXEdit, Kind::Text);
    bind(LbxPad, PadLBXEdit, Kind::Text);
    bind(LbxRekBtwHoog, RekNrBtwHoogLBXEdit, Kind::Text);
    bind(LbxRekBtwLaag, RekNrBtwLaagLBXEdit, Kind::Text);
    bind(LbxRekDebiteuren, RekNrDebLBXEdit, Kind::Text);
    bind(LbxDagboek, DagboekLBXEdit, Kind::Text);
    bind(DoorboekingKlantNr, DebNrADMEdit, Kind::Text);
    bind(DoorboekingKlantNaam, DebNaamADMEdit, Kind::Text);
}

void TParametersForm::bind(const RovenaIni::Key &key, QWidget *control, Kind kind)
{
    const QString name = addKey(*m_settings, key);
    switch (kind) {
    case Kind::Text:
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            binder().bind(edit, name);
        else
            binder().bind(static_cast<QComboBox *>(control), name);
        break;
    case Kind::YesNoCombo:
        binder().bindYesNo(static_cast<QComboBox *>(control), name);
        break;
    case Kind::JaNeeCheck:
        binder().bind(static_cast<QCheckBox *>(control), name, QStringLiteral("JA"), QStringLiteral("NEE"));
        break;
    case Kind::AllesCheck:
        binder().bind(static_cast<QCheckBox *>(control), name, QStringLiteral("ALLES"), QString());
        break;
    }
}

bool TParametersForm::save()
{
    // The main window converts the barcode format at start-up; a value it cannot read would keep
    // the program from starting again, so it is refused here.
    if (!parseWholeNumber(DymoBarcodeFormaatEdit->text())) {
        Prompts::error(barcodeFormatMessage);
        ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
        DymoBarcodeFormaatEdit->setFocus();
        return false;
    }
    return EditForm::save();
}

void TParametersForm::cancelled(bool)
{
    ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
}

void TParametersForm::choosePicture(QLineEdit *target)
{
    if (!m_lastPicture.isEmpty())
        OpenPictureDialog->selectFile(m_lastPicture);
    if (ModalForms::show(OpenPictureDialog) != QDialog::Accepted)
        return;
    const QStringList files = OpenPictureDialog->selectedFiles();
    const QString chosen = files.isEmpty() ? QString() : files.first();
    if (chosen.isEmpty())
        return;
    m_lastPicture = chosen;
    target->setText(chosen);
}

void TParametersForm::done(int result)
{
    QDialog::done(result);
    ProgramEnd::request();
}
