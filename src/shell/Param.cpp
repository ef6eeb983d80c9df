#include "shell/Param.h"

#include "platform/sys/IniFile.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"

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

QLineEdit *textEdit(const char *name, int maxLength = 0)
{
    auto *edit = named(new QLineEdit, name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

DigitsEdit *digitsEdit(const char *name, int maxLength = 0)
{
    auto *edit = named(new DigitsEdit(nullptr, true), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

AmountEdit *marginEdit(const char *name)
{
    return named(new AmountEdit, name);
}

QComboBox *yesNoCombo(const char *name)
{
    auto *combo = named(new QComboBox, name);
    combo->addItems({QStringLiteral("N"), QStringLiteral("J")});
    return combo;
}

const QString barcodeFormatMessage = QStringLiteral(
    "Het barcodeformaat moet een geheel getal zijn (1 = 99010, 2 = 11355, 3 = 11355*).\n"
    "Met deze waarde zou het programma niet meer starten; de parameters zijn niet opgeslagen.");

} // namespace

TParametersForm::TParametersForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParametersForm"));
    setWindowTitle(QStringLiteral("Diverse parameters"));
    setAttribute(Qt::WA_DeleteOnClose);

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

    WijzigenBitBtn = m_buttons.wijzigen;
    OpslaanBitBtn = m_buttons.opslaan;
    AnnulerenBitBtn = m_buttons.annuleren;
    AfsluitenBitBtn = m_buttons.afsluiten;
    auto *controlPanel = named(new QWidget, "BesturingPanel");
    m_buttons.addTo(new QHBoxLayout(controlPanel));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ParametersPageControl);
    layout->addWidget(controlPanel);

    connect(WijzigenBitBtn, &QPushButton::clicked, this, &TParametersForm::WijzigenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TParametersForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TParametersForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(LogoFaktuurSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoFaktuurEdit); });
    connect(LogoServiceSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoServiceEdit); });

    readSettings();
    showStored();
    setBrowseState();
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
    Mailcode1Edit = textEdit("Mailcode1Edit", 20);
    Mailcode2Edit = textEdit("Mailcode2Edit", 20);
    Mailcode3Edit = textEdit("Mailcode3Edit", 20);
    Mailcode4Edit = textEdit("Mailcode4Edit", 20);
    MailCode5Edit = textEdit("MailCode5Edit", 20);
    Mailcode6Edit = textEdit("Mailcode6Edit", 20);
    const QList<QLineEdit *> mailEdits{Mailcode1Edit, Mailcode2Edit, Mailcode3Edit,
                                       Mailcode4Edit, MailCode5Edit, Mailcode6Edit};
    for (int n = 1; n <= 6; ++n)
        mailForm->addRow(QStringLiteral("mailcode %1").arg(n), mailEdits[n - 1]);

    auto *invoices = named(new QGroupBox(QStringLiteral("Fakturen/Orders")), "FakturenGroupBox");
    auto *invoiceForm = new QFormLayout(invoices);
    FaktAdresBandEdit = digitsEdit("FaktAdresBandEdit");
    TeFakturerenCheckBox = named(new QCheckBox(QStringLiteral("Werkpl. ord. laten zien bij Te Faktureren")),
                                 "TeFakturerenCheckBox");
    LogoFaktuurEdit = textEdit("LogoFaktuurEdit");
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
    KantlijnServiceEdit = marginEdit("KantlijnServiceEdit");
    LogoServiceEdit = textEdit("LogoServiceEdit");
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
    KantlijnPolisEdit = marginEdit("KantlijnPolisEdit");
    policyForm->addRow(QStringLiteral("Kantlijn"), KantlijnPolisEdit);

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "AlgHerhalenGroupBox");
    auto *repeatForm = new QFormLayout(repeat);
    AlgHerhAccComboBox = yesNoCombo("AlgHerhAccComboBox");
    AlgHerhWerkpComboBox = yesNoCombo("AlgHerhWerkpComboBox");
    repeatForm->addRow(QStringLiteral("Accessoires"), AlgHerhAccComboBox);
    repeatForm->addRow(QStringLiteral("Werkplaats"), AlgHerhWerkpComboBox);

    auto *entry = named(new QGroupBox(QStringLiteral("Invoer")), "InvoerGroupBox");
    auto *entryForm = new QFormLayout(entry);
    InvoerComboBox = yesNoCombo("InvoerComboBox");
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
    MonteurLeegComboBox = yesNoCombo("MonteurLeegComboBox");
    repairForm->addRow(QStringLiteral("Monteurveld 'leeg'  \nna iedere reparatie ?"), MonteurLeegComboBox);

    auto *ticket = named(new QGroupBox(QStringLiteral("Nota")), "NotaGroupBox");
    auto *ticketForm = new QFormLayout(ticket);
    AantalBonnenEdit = digitsEdit("AantalBonnenEdit", 1);
    ReparatieBonComboBox = named(new QComboBox, "ReparatieBonComboBox");
    ReparatieBonComboBox->setEditable(true);
    ReparatieBonComboBox->addItems({QStringLiteral("GEENNOTA"), QStringLiteral("OPDRACHTBON"),
                                    QStringLiteral("ONTVANGSTBON"), QStringLiteral("PRIJSOPGAVE"),
                                    QStringLiteral("NOTA")});
    ArbeidsloonComboBox = yesNoCombo("ArbeidsloonComboBox");
    LogoOpBonCheckBox = named(new QCheckBox(QStringLiteral("Logo afdrukken op bon")), "LogoOpBonCheckBox");
    ticketForm->addRow(QStringLiteral("Aantal bonnen"), AantalBonnenEdit);
    ticketForm->addRow(QStringLiteral("Welke bon standaard geselecteerd ?"), ReparatieBonComboBox);
    ticketForm->addRow(QStringLiteral("Arbeidsloon spec. op bon?"), ArbeidsloonComboBox);
    ticketForm->addRow(LogoOpBonCheckBox);

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "WerkpHerhalenGroupBox");
    auto *repeatForm = new QFormLayout(repeat);
    WerkpHerhOndComboBox = yesNoCombo("WerkpHerhOndComboBox");
    WerkpHerhWerkComboBox = yesNoCombo("WerkpHerhWerkComboBox");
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
    DebNaamLBXEdit = textEdit("DebNaamLBXEdit", 30);
    PadLBXEdit = textEdit("PadLBXEdit");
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
    DebNaamADMEdit = textEdit("DebNaamADMEdit", 30);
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
    m_bindings.append(Binding{key, control, kind, {}});
}

void TParametersForm::readSettings()
{
    const RovenaSettings settings;
    for (Binding &b : m_bindings)
        b.stored = settings.read(b.key);
}

void TParametersForm::showStored()
{
    for (const Binding &b : m_bindings) {
        switch (b.kind) {
        case Kind::Text:
            if (auto *edit = qobject_cast<QLineEdit *>(b.control))
                edit->setText(b.stored);
            else if (auto *combo = qobject_cast<QComboBox *>(b.control))
                combo->setCurrentText(b.stored);
            break;
        case Kind::YesNoCombo:
            static_cast<QComboBox *>(b.control)->setCurrentText(
                b.stored == QLatin1String("JA") ? QStringLiteral("J") : QStringLiteral("N"));
            break;
        case Kind::JaNeeCheck:
            static_cast<QCheckBox *>(b.control)->setChecked(b.stored == QLatin1String("JA"));
            break;
        case Kind::AllesCheck:
            static_cast<QCheckBox *>(b.control)->setChecked(b.stored == QLatin1String("ALLES"));
            break;
        }
    }
}

QString TParametersForm::controlValue(const Binding &b) const
{
    switch (b.kind) {
    case Kind::Text:
        if (auto *edit = qobject_cast<QLineEdit *>(b.control))
            return edit->text();
        return static_cast<QComboBox *>(b.control)->currentText();
    case Kind::YesNoCombo:
        return static_cast<QComboBox *>(b.control)->currentText() == QLatin1String("J")
                   ? QStringLiteral("JA")
                   : QStringLiteral("NEE");
    case Kind::JaNeeCheck:
        return static_cast<QCheckBox *>(b.control)->isChecked() ? QStringLiteral("JA")
                                                                : QStringLiteral("NEE");
    case Kind::AllesCheck:
        return static_cast<QCheckBox *>(b.control)->isChecked() ? QStringLiteral("ALLES") : QString();
    }
    return {};
}

void TParametersForm::setBrowseState()
{
    m_editing = false;
    AlgemeenTabSheet->setEnabled(false);
    WerkplaatsTabSheet->setEnabled(false);
    FinancieelTabSheet->setEnabled(false);
    m_buttons.showEditing(false);
}

void TParametersForm::setEditState()
{
    m_editing = true;
    AlgemeenTabSheet->setEnabled(true);
    WerkplaatsTabSheet->setEnabled(true);
    FinancieelTabSheet->setEnabled(true);
    m_buttons.showEditing(true);
}

void TParametersForm::WijzigenBitBtnClick()
{
    setEditState();
}

void TParametersForm::OpslaanBitBtnClick()
{
    if (!m_editing)
        return;
    // The main window converts the barcode format at start-up; a value it cannot read would keep
    // the program from starting again, so it is refused here.
    if (!parseWholeNumber(DymoBarcodeFormaatEdit->text())) {
        Prompts::error(barcodeFormatMessage);
        ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
        DymoBarcodeFormaatEdit->setFocus();
        return;
    }
    QList<QPair<RovenaIni::Key, QString>> values;
    values.reserve(m_bindings.size());
    for (const Binding &b : m_bindings)
        values.append({b.key, controlValue(b)});
    try {
        RovenaSettings().write(values);
    } catch (const IniWriteError &e) {
        Prompts::error(QString::fromStdString(e.what()));
        return;
    }
    for (int i = 0; i < m_bindings.size(); ++i)
        m_bindings[i].stored = values[i].second;
    setBrowseState();
}

void TParametersForm::AnnulerenBitBtnClick()
{
    showStored();
    setBrowseState();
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
