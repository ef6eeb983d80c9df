/*
 * Shows and edits the general program settings from the ini file on three tabs. The constructor
 * creates the settings record first, and the build functions then make the fields, each bound
 * through key(), which also adds the key to that record. Only after that does the record become
 * the source of the form. save() holds back a barcode format that does not parse, and done() asks
 * for the end of the program however the dialog is closed.
 */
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
#include "platform/ui/ScrollPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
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
    // The last argument allows the minus sign for each number field made through this helper.
    return FormRows::digits(name, maxLength, true);
}

const QString barcodeFormatMessage = QStringLiteral(
    "Het barcodeformaat moet een geheel getal zijn (1 = 99010, 2 = 11355, 3 = 11355*).\n"
    "Met deze waarde zou het programma niet meer starten; de parameters zijn niet opgeslagen.");

} // namespace

// The settings record is made in the initializer list, because the build functions called below
// already add keys to it.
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

    // One dialog serves both logo buttons and goes with the form, its parent. Without the native
    // variant it remains a Qt widget, which can be shown like the other modal forms.
    OpenPictureDialog = named(new QFileDialog(this), "OpenPictureDialog");
    OpenPictureDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenPictureDialog->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed without an extension gets this one: logo becomes logo.bmp.
    OpenPictureDialog->setDefaultSuffix(QStringLiteral("bmp"));
    // The first filter is the one in force when the dialog opens, so the combined list comes
    // before the single types.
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

    // These calls create the widgets used further down, among them the two logo buttons, so they
    // must stay ahead of the connect calls.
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
    scrollInPlace(GegevensPanel);

    // Both buttons share choosePicture() and differ only in the edit that receives the path.
    connect(LogoFaktuurSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoFaktuurEdit); });
    connect(LogoServiceSpeedButton, &QToolButton::clicked, this, [this] { choosePicture(LogoServiceEdit); });

    // Comes after the three build functions, so that the record already knows every key of the
    // form when it becomes the source.
    setSource(m_settings);
    enterState(State::Browsing);
    ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
}

TParametersForm::~TParametersForm() = default;

// Each group box has its own FormRows for the layout, while all of them share the form's one
// binder. A field() call places the edit and ties it to its key in one step, so a new setting
// needs a single call here plus a member in the class.
void TParametersForm::buildAlgemeen()
{
    using namespace RovenaIni;
    auto *page = new QGridLayout(AlgemeenTabSheet);

    auto *mailing = named(new QGroupBox(QStringLiteral("Mailing")), "MailingGroupBox");
    FormRows mail(mailing, &binder());
    mail.span().row(QString(), new QLabel(QStringLiteral("Omschrijving mailcodes klanten :")));
    Mailcode1Edit = mail.field(FormRows::text("Mailcode1Edit", 20), QStringLiteral("mailcode 1"), key(MailCode1));
    Mailcode2Edit = mail.field(FormRows::text("Mailcode2Edit", 20), QStringLiteral("mailcode 2"), key(MailCode2));
    Mailcode3Edit = mail.field(FormRows::text("Mailcode3Edit", 20), QStringLiteral("mailcode 3"), key(MailCode3));
    Mailcode4Edit = mail.field(FormRows::text("Mailcode4Edit", 20), QStringLiteral("mailcode 4"), key(MailCode4));
    MailCode5Edit = mail.field(FormRows::text("MailCode5Edit", 20), QStringLiteral("mailcode 5"), key(MailCode5));
    Mailcode6Edit = mail.field(FormRows::text("Mailcode6Edit", 20), QStringLiteral("mailcode 6"), key(MailCode6));

    auto *invoices = named(new QGroupBox(QStringLiteral("Fakturen/Orders")), "FakturenGroupBox");
    FormRows invoice(invoices, &binder());
    FaktAdresBandEdit = invoice.field(digitsEdit("FaktAdresBandEdit"), QStringLiteral("Hoogte adresband"),
                                      key(FaktAdresBand));
    // This box is paired with ALLES and an empty text, where the logo boxes use JA and NEE. Code
    // that reads the key has to test for the matching word.
    TeFakturerenCheckBox = invoice.span().field(
        named(new QCheckBox(QStringLiteral("Werkpl. ord. laten zien bij Te Faktureren")), "TeFakturerenCheckBox"),
        QString(), key(TeFactureren), QStringLiteral("ALLES"), QString());
    LogoFaktuurEdit = invoice.field(FormRows::text("LogoFaktuurEdit"), QStringLiteral("Logo faktuur"), key(Logo));
    LogoFaktuurSpeedButton = pictureButton("LogoFaktuurSpeedButton");
    // The button has no key, so it goes in through row() and not field(): it is not a setting,
    // only a way to fill the edit beside it.
    invoice.beside().row(QString(), LogoFaktuurSpeedButton);
    LogoFaktuurLinksEdit = invoice.field(digitsEdit("LogoFaktuurLinksEdit"), QStringLiteral("Pos. logo links"),
                                         key(LogoLinks));
    // The left and top position share one line: the label is placed beside the first edit, and the
    // second edit, which has no caption of its own, beside the label.
    invoice.beside().row(QString(), new QLabel(QStringLiteral("Boven")));
    LogoFaktuurBovenEdit = invoice.beside().field(digitsEdit("LogoFaktuurBovenEdit"), QString(), key(LogoBoven));
    LogoOpVervolgFaktCheckBox = invoice.span().field(
        named(new QCheckBox(QStringLiteral("Logo op vervolgfakturen afdrukken")), "LogoOpVervolgFaktCheckBox"),
        QString(), key(LogoOpVervolgFakt), QStringLiteral("JA"), QStringLiteral("NEE"));

    auto *cards = named(new QGroupBox(QStringLiteral("Service/Garantie")), "ServiceGroupBox");
    FormRows card(cards, &binder());
    // At most one character, so the number of copies cannot go above 9.
    AantalServiceEdit = card.field(digitsEdit("AantalServiceEdit", 1), QStringLiteral("Aantal afdrukken"),
                                   key(ServiceAantal));
    KantlijnServiceEdit = card.field(FormRows::amount("KantlijnServiceEdit"), QStringLiteral("Kantlijn"),
                                     key(ServiceKantlijn));
    LogoServiceEdit = card.field(FormRows::text("LogoServiceEdit"), QStringLiteral("Logo service/garantiekaart"),
                                 key(LogoService));
    LogoServiceSpeedButton = pictureButton("LogoServiceSpeedButton");
    card.beside().row(QString(), LogoServiceSpeedButton);
    LogoServiceLinksEdit = card.field(digitsEdit("LogoServiceLinksEdit"), QStringLiteral("Pos. logo links"),
                                      key(LogoServiceLinks));
    card.beside().row(QString(), new QLabel(QStringLiteral("Boven")));
    LogoServiceBovenEdit = card.beside().field(digitsEdit("LogoServiceBovenEdit"), QString(), key(LogoServiceBoven));

    auto *policy = named(new QGroupBox(QStringLiteral("Verzekeringspolis")), "PolisGroupBox");
    // With a single row the FormRows object can be a temporary. It is gone after this statement,
    // while the edit stays in the group box.
    KantlijnPolisEdit = FormRows(policy, &binder())
                            .field(FormRows::amount("KantlijnPolisEdit"), QStringLiteral("Kantlijn"), key(PolisKantlijn));

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "AlgHerhalenGroupBox");
    FormRows repeats(repeat, &binder());
    AlgHerhAccComboBox = repeats.yesNoField(FormRows::yesNo("AlgHerhAccComboBox"), QStringLiteral("Accessoires"),
                                            key(HerhalenAccessoires));
    AlgHerhWerkpComboBox = repeats.yesNoField(FormRows::yesNo("AlgHerhWerkpComboBox"), QStringLiteral("Werkplaats"),
                                              key(HerhalenWerkplaats));

    auto *entry = named(new QGroupBox(QStringLiteral("Invoer")), "InvoerGroupBox");
    InvoerComboBox = FormRows(entry, &binder())
                         .yesNoField(FormRows::yesNo("InvoerComboBox"), QStringLiteral("Verkoop van bromfietsen ?"),
                                     key(VerkoopBromfietsen));

    auto *dymo = named(new QGroupBox(QStringLiteral("Dymo")), "DymoGroupBox");
    FormRows dymoRows(dymo, &binder());
    // The one field that save() checks itself; the labels below tell the user which number stands
    // for which label type.
    DymoBarcodeFormaatEdit = dymoRows.field(digitsEdit("DymoBarcodeFormaatEdit"), QStringLiteral("Barcodeformaat"),
                                            key(DymoBarcodeFormaat));
    for (const char *format : {"1 = 99010", "2 = 11355", "3 = 11355*"})
        dymoRows.span().row(QString(), new QLabel(QString::fromLatin1(format)));

    // The mailing box spans rows 0 and 1 of the left column, so that the invoice and service boxes
    // can stand one above the other to its right. The remaining four fill rows 2 and 3 in pairs.
    page->addWidget(mailing, 0, 0, 2, 1);
    page->addWidget(invoices, 0, 1);
    page->addWidget(cards, 1, 1);
    page->addWidget(policy, 2, 0);
    page->addWidget(repeat, 2, 1);
    page->addWidget(entry, 3, 0);
    page->addWidget(dymo, 3, 1);
}

// Built in the same way as the general tab, with the boxes simply stacked.
void TParametersForm::buildWerkplaats()
{
    using namespace RovenaIni;
    auto *page = new QVBoxLayout(WerkplaatsTabSheet);

    auto *repairs = named(new QGroupBox(QStringLiteral("Invoer reparaties")), "InvoerReparatiesGroupBox");
    MonteurLeegComboBox = FormRows(repairs, &binder())
                              .yesNoField(FormRows::yesNo("MonteurLeegComboBox"),
                                          QStringLiteral("Monteurveld 'leeg'  \nna iedere reparatie ?"),
                                          key(ParamMonteurLeeg));

    auto *ticket = named(new QGroupBox(QStringLiteral("Nota")), "NotaGroupBox");
    FormRows tickets(ticket, &binder());
    AantalBonnenEdit = tickets.field(digitsEdit("AantalBonnenEdit", 1), QStringLiteral("Aantal bonnen"),
                                     key(WerkplaatsAantalNotas));
    ReparatieBonComboBox = named(new QComboBox, "ReparatieBonComboBox");
    // Editable, so a text outside the five listed ones can be entered too. Code that reads this
    // key cannot count on finding one of the five.
    ReparatieBonComboBox->setEditable(true);
    ReparatieBonComboBox->addItems({QStringLiteral("GEENNOTA"), QStringLiteral("OPDRACHTBON"),
                                    QStringLiteral("ONTVANGSTBON"), QStringLiteral("PRIJSOPGAVE"),
                                    QStringLiteral("NOTA")});
    // Bound with field() and not yesNoField(), because the value is the name of a ticket and not a
    // yes or no.
    tickets.field(ReparatieBonComboBox, QStringLiteral("Welke bon standaard geselecteerd ?"),
                  key(WerkplaatsReparatieBon));
    ArbeidsloonComboBox = tickets.yesNoField(FormRows::yesNo("ArbeidsloonComboBox"),
                                             QStringLiteral("Arbeidsloon spec. op bon?"), key(WerkplaatsArbeidsloon));
    LogoOpBonCheckBox = tickets.span().field(
        named(new QCheckBox(QStringLiteral("Logo afdrukken op bon")), "LogoOpBonCheckBox"), QString(),
        key(WerkplaatsLogoOpBon), QStringLiteral("JA"), QStringLiteral("NEE"));

    auto *repeat = named(new QGroupBox(QStringLiteral("Herhalen")), "WerkpHerhalenGroupBox");
    FormRows repeats(repeat, &binder());
    // These two are bound to keys of their own, apart from the repeat settings on the general tab,
    // so a change here does not alter those.
    WerkpHerhOndComboBox = repeats.yesNoField(FormRows::yesNo("WerkpHerhOndComboBox"), QStringLiteral("Onderdelen"),
                                              key(ParamHerhalenOnderdelen));
    WerkpHerhWerkComboBox = repeats.yesNoField(FormRows::yesNo("WerkpHerhWerkComboBox"),
                                               QStringLiteral("Werkzaamheden"), key(ParamHerhalenWerkzaamheden));

    page->addWidget(repairs);
    page->addWidget(ticket);
    page->addWidget(repeat);
    // Takes up the spare height, so that the boxes stay together at the top of the tab.
    page->addStretch();
}

// The two postings, LBX and ADM, each have their own customer number and name. Filling in one
// group leaves the other as it was.
void TParametersForm::buildFinancieel()
{
    using namespace RovenaIni;
    auto *page = new QVBoxLayout(FinancieelTabSheet);

    auto *lbx = named(new QGroupBox(QStringLiteral("Doorboeking naar LBX")), "LbxGroupBox");
    FormRows lbxRows(lbx, &binder());
    DebNrLBXEdit = lbxRows.field(digitsEdit("DebNrLBXEdit"), QStringLiteral("Debiteurnummer"), key(LbxKlantNr));
    // The customer names are limited to 30 characters, here and in the ADM group; the path below
    // is given no such limit.
    DebNaamLBXEdit = lbxRows.field(FormRows::text("DebNaamLBXEdit", 30), QStringLiteral("Debiteurnaam"),
                                   key(LbxKlantNaam));
    PadLBXEdit = lbxRows.field(FormRows::text("PadLBXEdit"), QStringLiteral("Pad LBX"), key(LbxPad));
    RekNrBtwHoogLBXEdit = lbxRows.field(digitsEdit("RekNrBtwHoogLBXEdit"), QStringLiteral("Reknr BTW Hoog"),
                                        key(LbxRekBtwHoog));
    RekNrBtwLaagLBXEdit = lbxRows.field(digitsEdit("RekNrBtwLaagLBXEdit"), QStringLiteral("Reknr BTW Laag"),
                                        key(LbxRekBtwLaag));
    RekNrDebLBXEdit = lbxRows.field(digitsEdit("RekNrDebLBXEdit"), QStringLiteral("Reknr. Debiteuren"),
                                    key(LbxRekDebiteuren));
    DagboekLBXEdit = lbxRows.field(digitsEdit("DagboekLBXEdit"), QStringLiteral("Dagboek"), key(LbxDagboek));

    auto *adm = named(new QGroupBox(QStringLiteral("Doorboeking naar ADM")), "AdmGroupBox");
    FormRows admRows(adm, &binder());
    DebNrADMEdit = admRows.field(digitsEdit("DebNrADMEdit"), QStringLiteral("Debiteurnummer"), key(DoorboekingKlantNr));
    DebNaamADMEdit = admRows.field(FormRows::text("DebNaamADMEdit", 30), QStringLiteral("Debiteurnaam"),
                                   key(DoorboekingKlantNaam));

    page->addWidget(lbx);
    page->addWidget(adm);
    page->addStretch();
}

// Has a side effect besides returning the name: it adds the key to m_settings. Binding a field by
// a literal name would skip that step, so pass each key through here. The parameter hides the
// method inside the body, which is why the work is left to addKey().
QString TParametersForm::key(const RovenaIni::Key &key)
{
    return addKey(*m_settings, key);
}

// Only makes the button. The caller places it in a row, and the constructor connects it to
// choosePicture().
QToolButton *TParametersForm::pictureButton(const char *name)
{
    auto *button = named(new QToolButton, name);
    button->setText(QStringLiteral("..."));
    return button;
}

// The check runs before the base class saves, so a refusal writes none of the keys, not even the
// correct ones on other tabs. It looks only at whether the text is a whole number, not at which
// number it is.
bool TParametersForm::save()
{
    // The main window converts the barcode format at start-up; a value it cannot read would keep
    // the program from starting again, so it is refused here.
    if (!parseWholeNumber(DymoBarcodeFormaatEdit->text())) {
        Prompts::error(barcodeFormatMessage);
        // The user may have pressed save on another tab. The tab is switched first, because an
        // edit on a hidden page cannot show the focus.
        ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
        DymoBarcodeFormaatEdit->setFocus();
        return false;
    }
    return EditForm::save();
}

// The flag is ignored: the form goes back to the first tab whether or not an edit was under way.
void TParametersForm::cancelled(bool)
{
    ParametersPageControl->setCurrentWidget(AlgemeenTabSheet);
}

// Puts the picked path in target. Cancelling, or an empty selection, leaves both target and the
// remembered picture as they were.
void TParametersForm::choosePicture(QLineEdit *target)
{
    // Shared by both buttons: after /a/logo.bmp is picked for the invoice, the dialog for the
    // service card starts at that file. It is kept only as long as the form exists, so the first
    // time there is nothing to preselect.
    if (!m_lastPicture.isEmpty())
        OpenPictureDialog->selectFile(m_lastPicture);
    if (ModalForms::show(OpenPictureDialog) != QDialog::Accepted)
        return;
    const QStringList files = OpenPictureDialog->selectedFiles();
    const QString chosen = files.isEmpty() ? QString() : files.first();
    if (chosen.isEmpty())
        return;
    m_lastPicture = chosen;
    // Changes the edit only; the ini file is written when the user saves.
    target->setText(chosen);
}

// QDialog sends accept, reject and the window's close button through this method, so overriding it
// covers each way out. The result makes no difference.
void TParametersForm::done(int result)
{
    // The dialog is closed first, with its result set, and only then is the end of the program
    // requested.
    QDialog::done(result);
    ProgramEnd::request();
}
