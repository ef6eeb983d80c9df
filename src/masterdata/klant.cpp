/*
 * Runs the customer maintenance screen: it builds the widgets, hands the KLANT table and a
 * settings record to the inherited maintenance pattern, and adds what that pattern is not given
 * here. ZoekEdit is the hub: look-ups write the chosen number into it, and its text is what goes
 * back to the form that opened this one. Mail codes and the remark are not bound to fields, so
 * they are filled from the record whenever it changes and written back just before a save. Leaving
 * certain edits starts the place look-up or the account test.
 */
#include "masterdata/klant.h"

#include "masterdata/AddressLabel.h"
#include "masterdata/BankAccount.h"
#include "masterdata/CustomerFormOpener.h"
#include "masterdata/CustomerMerge.h"
#include "masterdata/Historie.h"
#include "masterdata/Histtwee.h"
#include "masterdata/ZknKlanB.h"
#include "masterdata/ZknKlanF.h"
#include "masterdata/ZknKlanH.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanO.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlanS.h"
#include "masterdata/ZknKlant.h"
#include "masterdata/ZoekKlanY.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

bool OpenVanuitOrder = false;

namespace
{
// opener() compares these with ZoekBron, so they must match the texts the opening forms put there,
// letter for letter.
const QString Verkoop = QStringLiteral("Verkoop");
const QString Reparaties = QStringLiteral("Reparaties");
constexpr int RemarkLength = 255;

// The form that opened this one and takes a customer back from it, if any.
CustomerFormOpener *opener()
{
    // Without the flag, or with another source in ZoekBron, the form stands alone and hands
    // nothing back. Callers must therefore expect a null pointer.
    if (!OpenVanuitOrder || (ZoekBron != Verkoop && ZoekBron != Reparaties))
        return nullptr;
    return CustomerFormOpener::forZoekBron(ZoekBron);
}

QString trimmed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}
} // namespace

TOnderhoudKlantGegevensForm::TOnderhoudKlantGegevensForm()
    : TOnderhoudKlantGegevensForm(*RovenaDataModule->RovenaDataBase)
{
}

// The steps build on each other. The widgets come first because the settings hold pointers to
// them, setUp then gets the table and the settings, and the signals are connected after that. The
// opener's number is put in last, when a change of ZoekEdit already reaches keyTextChanged.
TOnderhoudKlantGegevensForm::TOnderhoudKlantGegevensForm(Database &database)
    : KlantTable(new Table(database, QStringLiteral("KLANT"), this)), database_(&database)
{
    const auto text = [](const char *name, int maxLength = 0) { return FormRows::text(name, maxLength); };
    present("OnderhoudKlantGegevensForm", QStringLiteral("Klantgegevens"), 35);
    // These are second names for widgets the pattern already has, not new ones: KlantnummerDBEdit
    // and NummerDBEdit point to the same edit, and so do the two navigator pointers.
    KlantnummerDBEdit = NummerDBEdit;
    KlantnummerDBEdit->setObjectName(QStringLiteral("KlantnummerDBEdit"));
    KlantenDBNavigator = DBNavigator;

    FormRows rows(GegevensPanel, &binder());
    VoorNaamDBEdit = rows.field(text("VoorNaamDBEdit"), QStringLiteral("Naam"), QStringLiteral("VoorNaam"), 1);
    NaamDBEdit = rows.beside().field(text("NaamDBEdit"), {}, QStringLiteral("Naam"), 2);
    AdresDBEdit = rows.field(text("AdresDBEdit"), QStringLiteral("Straat/Huisnr."), QStringLiteral("Straat"), 3);
    HuisNrDBEdit = rows.beside().field(text("HuisNrDBEdit"), {}, QStringLiteral("Hsnr"), 1);
    PostCodeDBEdit = rows.field(text("PostCodeDBEdit"), QStringLiteral("Postcode/Plaats"), QStringLiteral("Pc"), 1);
    FormWidgets::keepUpperCase(PostCodeDBEdit);
    PlaatsDBEdit = rows.beside().field(text("PlaatsDBEdit"), {}, QStringLiteral("Plaats"), 3);
    KengetalDBEdit = rows.field(text("KengetalDBEdit"), QStringLiteral("Telefoon"), QStringLiteral("Kengetal"), 1);
    Tel1DBEdit = rows.beside().field(text("Tel1DBEdit"), {}, QStringLiteral("Telefoon"), 2);
    rows.beside().row({}, new QLabel(QStringLiteral("1")));
    Telefoon2DBEdit = rows.beside().field(text("Telefoon2DBEdit"), {}, QStringLiteral("Telefoon2"), 2);
    Telefoon2DBEdit->setMaxLength(14);
    rows.beside().row({}, new QLabel(QStringLiteral("2")));
    FaxDBEdit = rows.field(text("FaxDBEdit"), QStringLiteral("Fax"), QStringLiteral("Fax"));
    BankRekDBEdit = rows.field(text("BankRekDBEdit"), QStringLiteral("(Post)Banknr."), QStringLiteral("Rekeningnummer"));
    EMailDBEdit = rows.field(text("EMailDBEdit"), QStringLiteral("E-mailadres"), QStringLiteral("EMail"));
    BarcodeDBEdit = rows.field(text("BarcodeDBEdit", 15), QStringLiteral("Barcode"), QStringLiteral("Barcode"));

    auto *mailCodes = FormWidgets::named(new QGroupBox(QStringLiteral("Mailcodes")), "MailcodesGroupBox");
    auto *mailLayout = new QGridLayout(mailCodes);
    const RovenaSettings ini;
    for (int n = 1; n <= 6; ++n) {
        // The first four captions come from the settings of the shop; the last two get a fixed
        // text, such as "mailcode 5".
        const QString caption = n <= 4 ? ini.read(RovenaIni::mailCode(n)) : QStringLiteral("mailcode %1").arg(n);
        auto *box = new QCheckBox(caption, mailCodes);
        box->setObjectName(QStringLiteral("Mail%1CheckBox").arg(n));
        box->setEnabled(n <= 4); // 5 and 6 are never stored
        // Three boxes to a row: n = 5 gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle of the
        // second row.
        mailLayout->addWidget(box, (n - 1) / 3, (n - 1) % 3);
        // Box n must end up at index n - 1, because showMailCodesAndRemark and mayPost pair it
        // with its Mailcode field by that index.
        mailBoxes_ << box;
    }
    Mail1CheckBox = mailBoxes_[0];
    Mail2CheckBox = mailBoxes_[1];
    Mail3CheckBox = mailBoxes_[2];
    Mail4CheckBox = mailBoxes_[3];
    Mail5CheckBox = mailBoxes_[4];
    Mail6CheckBox = mailBoxes_[5];
    rows.span().row({}, mailCodes);
    OpmerkingDBMemo = FormWidgets::named(new QPlainTextEdit, "OpmerkingDBMemo");
    // Tab moves on to the next widget here; by default a plain text edit would take it as a
    // character of the remark.
    OpmerkingDBMemo->setTabChangesFocus(true);
    rows.row(QStringLiteral("Opmerking"), OpmerkingDBMemo);
    FormWidgets::keepAtMost(OpmerkingDBMemo, RemarkLength);

    AdreslabelBitBtn = FormWidgets::button("AdreslabelBitBtn", QStringLiteral("Adres&label"), ZoekPanel);
    HistorieBitBtn = FormWidgets::button("HistorieBitBtn", QStringLiteral("&Historie per factuur"), ZoekPanel);
    HistorieTweeBitBtn = FormWidgets::button("HistorieTweeBitBtn", QStringLiteral("Historie tweewie&lers"), ZoekPanel);
    for (QPushButton *b : {AdreslabelBitBtn, HistorieBitBtn, HistorieTweeBitBtn})
        ZoekPanel->layout()->addWidget(b);
    // The main menu may be absent, so its pointer is tested before the printer is asked for.
    // Without either, the button exists but stays hidden.
    AdreslabelBitBtn->setVisible(Hoofdmenu && Hoofdmenu->DymoLabelPrinter);
    connect(AdreslabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudKlantGegevensForm::AdreslabelBitBtnClick));
    connect(HistorieBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TOnderhoudKlantGegevensForm::HistorieBitBtnClick));
    // The history of the customer's two-wheelers comes with its own part.
    connect(HistorieTweeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudKlantGegevensForm::HistorieTweeBitBtnClick));

    auto *searchPanel = FormWidgets::named(new QGroupBox(QStringLiteral("Zoeken op")), "ZoekenGroupBox");
    // Two rows of buttons: nine beside each other are wider than the smallest screen.
    auto *searchLayout = new QGridLayout(searchPanel);
    using Self = TOnderhoudKlantGegevensForm;
    // Each button is tied to its own instantiation of search(), so the nine differ only in the
    // look-up class they create. Another look-up needs a button here, a place in the grid below
    // and an entry among the browse-only widgets.
    ZoekNaamBitBtn = searchButton("ZoekNaamBitBtn", QStringLiteral("Naa&m"), &Self::search<TZoekenKlantenForm>);
    ZoekTelefoonBitBtn = searchButton("ZoekTelefoonBitBtn", QStringLiteral("&Telefoonnummer"),
                                      &Self::search<TZoekenKlantenTelefoonForm>);
    ZoekPostcodeBitBtn =
        searchButton("ZoekPostcodeBitBtn", QStringLiteral("&Postcode"), &Self::search<TZoekenKlantenPostcodeForm>);
    ZoekFramenummerBitBtn = searchButton("ZoekFramenummerBitBtn", QStringLiteral("&Framenummer"),
                                         &Self::search<TZoekenKlantenFramenummerForm>);
    ZoekKentekenBitBtn =
        searchButton("ZoekKentekenBitBtn", QStringLiteral("&Kenteken"), &Self::search<TZoekenKlantenKentekenForm>);
    ZoekSleutelnummerBitBtn = searchButton("ZoekSleutelnummerBitBtn", QStringLiteral("&Sleutelnummer"),
                                           &Self::search<TZoekenKlantenSleutelNummerForm>);
    ZoekSlotnummerBitBtn = searchButton("ZoekSlotnummerBitBtn", QStringLiteral("Slot&nummer"),
                                        &Self::search<TZoekenKlantenSlotNummerForm>);
    ZoekTypeBitBtn = searchButton("ZoekTypeBitBtn", QStringLiteral("T&ype"), &Self::search<TZoekenKlantenTypeForm>);
    ZoekBarcodeBitBtn =
        searchButton("ZoekBarcodeBitBtn", QStringLiteral("&Barcode"), &Self::search<TZoekenKlantenBarcodeForm>);
    int place = 0;
    for (QPushButton *b : {ZoekNaamBitBtn, ZoekTelefoonBitBtn, ZoekPostcodeBitBtn, ZoekFramenummerBitBtn,
                           ZoekKentekenBitBtn, ZoekSleutelnummerBitBtn, ZoekSlotnummerBitBtn, ZoekTypeBitBtn,
                           ZoekBarcodeBitBtn}) {
        // Five buttons to a row: the sixth has place 5 and comes at row 1, column 0.
        searchLayout->addWidget(b, place / 5, place % 5);
        ++place;
    }
    // The cast is not checked at run time, so the layout of this form has to remain a QVBoxLayout.
    // The search panel goes directly below the data panel.
    auto *formLayout = static_cast<QVBoxLayout *>(layout());
    formLayout->insertWidget(formLayout->indexOf(GegevensPanel) + 1, searchPanel);
    scrollInPlace(GegevensPanel);

    Settings settings;
    settings.nameEdit = VoorNaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Het opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::ShownRecord;
    settings.emptyTableQuestion =
        QStringLiteral("Er zijn nog geen Klanten ingevoerd !") + QStringLiteral("\n\n") + QStringLiteral("Wilt u nu toevoegen?");
    // Runs later, when a new record needs its number, and not while the form is being built.
    settings.takeNewKey = [this] { return takeNextNumber(*database_, SystemCounters::Customer); };
    settings.blankPanelWhenNotFound = true;
    settings.zoekenButton = false;
    // A look-up ends by writing another number into ZoekEdit, which must not happen while a record
    // is being entered or changed.
    settings.browseOnlyWidgets = {ZoekNaamBitBtn,       ZoekTelefoonBitBtn,      ZoekPostcodeBitBtn,
                                  ZoekFramenummerBitBtn, ZoekKentekenBitBtn,     ZoekSleutelnummerBitBtn,
                                  ZoekSlotnummerBitBtn, ZoekTypeBitBtn,         ZoekBarcodeBitBtn,
                                  HistorieBitBtn,        HistorieTweeBitBtn};
    // The question is put together when it is asked, so it names the record current at that
    // moment: number 12 starts it with "Wilt U 12. ", followed by the surname.
    settings.deleteQuestion = [this] {
        return QStringLiteral("Wilt U ") + KlantTable->field(QStringLiteral("Nummer")).asString() +
               QStringLiteral(". ") + KlantTable->field(QStringLiteral("Naam")).asString() +
               QStringLiteral(" en al zijn/haar historische gegevens verwijderen ?");
    };
    settings.deleteSecondQuestion =
        QStringLiteral("Verwijderen kan gevolgen hebben voor de management info (b.v. omzet) !  Doorgaan met verwijderen ?");
    settings.navigatorName = QStringLiteral("KlantenDBNavigator");
    setUp(*KlantTable, settings);

    // The check boxes and the memo were laid out without a field name, unlike the edits, so
    // nothing but this connection makes them follow the record.
    connect(KlantTable, &Dataset::recordChanged, this,
            guardedSlot(this, &TOnderhoudKlantGegevensForm::showMailCodesAndRemark));
    connect(ZoekEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TOnderhoudKlantGegevensForm::keyTextChanged));
    for (QLineEdit *edit : {BankRekDBEdit, EMailDBEdit, BarcodeDBEdit}) {
        // textEdited comes from the user's typing only. Filling the edits from a record goes
        // through setText, which does not send it, so browsing past customers gives no account
        // warnings.
        connect(edit, &QLineEdit::textEdited, this, guardedSlot(this, &TOnderhoudKlantGegevensForm::testAccount));
        edit->installEventFilter(this);
    }
    // The postcode is watched for losing the focus only, so the place is looked up once the
    // postcode is finished and not at every key.
    PostCodeDBEdit->installEventFilter(this);
    // A record that came up during setUp was there before the connection above, so the boxes and
    // the remark are filled once by hand.
    showMailCodesAndRemark();

    // An opener without a number leaves the form on the record it started with. With one, setText
    // sends textChanged only if the text differs from what ZoekEdit holds, hence the direct call
    // after it. When both happen, the same number is simply handed over twice.
    if (CustomerFormOpener *from = opener(); from && !from->ZoekEditText().isEmpty()) {
        ZoekEdit->setText(from->ZoekEditText());
        keyTextChanged(ZoekEdit->text()); // also when it was shown already
    }
}

// KlantTable is a child of this form and still exists here, as Qt deletes the children in the base
// destructor, after this body.
TOnderhoudKlantGegevensForm::~TOnderhoudKlantGegevensForm()
{
    // The bases drop a pending record as they go: this form's widgets no longer follow it.
    KlantTable->disconnect(this);
}

QPushButton *TOnderhoudKlantGegevensForm::searchButton(const char *name, const QString &caption,
                                                       void (TOnderhoudKlantGegevensForm::*open)())
{
    QPushButton *b = FormWidgets::button(name, caption, this);
    connect(b, &QPushButton::clicked, this, guardedSlot(this, open));
    return b;
}

// Shows one look-up and waits for it to close. A chosen customer goes into ZoekEdit, whose
// textChanged signal takes it further; closing without a choice leaves the number as it was.
// LookUp must be constructible from a Database and offer Geselecteerd and GekozenKlant.
template <class LookUp> void TOnderhoudKlantGegevensForm::search()
{
    {
        // Opened from here, a look-up starts empty (this form is the active one).
        ClearRememberedCustomerSearch();
        // The look-up belongs to this inner block, so it is gone before the focus is set on
        // ZoekEdit below.
        auto lookUp = ModalForms::create<LookUp>(*database_);
        ModalForms::show(lookUp.get());
        if (lookUp->Geselecteerd)
            ZoekEdit->setText(QString::number(lookUp->GekozenKlant));
    }
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void TOnderhoudKlantGegevensForm::showMailCodesAndRemark()
{
    // An empty table that is being browsed has no record to read, so everything is blanked. During
    // the insert of the very first customer the table can still be empty, but there is a record
    // then, and the state test lets it through.
    const bool shown = KlantTable->isActive() && !(KlantTable->isEmpty() && KlantTable->state() == Table::State::Browse);
    // The test on n comes before the field is fetched, so Mailcode5 and Mailcode6 are never asked
    // for. Only a stored 1 ticks a box; another value leaves it clear.
    for (int n = 1; n <= 6; ++n)
        mailBoxes_[n - 1]->setChecked(shown && n <= 4 &&
                                      KlantTable->field(QStringLiteral("Mailcode%1").arg(n)).asInteger() == 1);
    OpmerkingDBMemo->setPlainText(shown ? KlantTable->field(QStringLiteral("Opmerking")).asString() : QString());
}

void TOnderhoudKlantGegevensForm::panelShownAgain()
{
    showMailCodesAndRemark();
}

// Ticks and remark text the user changed would otherwise stay on screen after a cancel, next to
// edits that show the old record again.
void TOnderhoudKlantGegevensForm::afterCancel()
{
    showMailCodesAndRemark();
}

void TOnderhoudKlantGegevensForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    // Each change of state starts afresh, so an account already warned about in one record is
    // warned about again in the next.
    accountWarned_.clear();
    // On an insert the opener gets the number in ZoekEdit at once, without waiting for the record
    // to be saved.
    if (state == State::Inserting)
        handToOpener();
}

void TOnderhoudKlantGegevensForm::keyTextChanged(const QString &text)
{
    // Outside browsing the number is passed on without a check, because a customer being entered
    // need not be in the table yet.
    if (state() != State::Browsing) {
        handToOpener();
        return;
    }
    // While browsing only a number that shows a customer goes to the opener.
    if (!text.isEmpty() && KlantTable->isActive() && !KlantTable->isEmpty() &&
        KlantTable->field(QStringLiteral("Nummer")).asString() == text)
        handToOpener();
}

// Hands over the text exactly as it stands in ZoekEdit, also when it is empty, and does nothing
// when there is no opener.
void TOnderhoudKlantGegevensForm::handToOpener()
{
    if (CustomerFormOpener *to = opener())
        to->KlantUitOnderhoud = ZoekEdit->text();
}

// A returned text refuses the deletion and tells the user why; nullopt lets it go on.
std::optional<QString> TOnderhoudKlantGegevensForm::deleteRefusal()
{
    // Documents name their customer by number and would be left naming nobody. A customer's bikes
    // and their service turns are found through its documents, so one without documents has none
    // to take along.
    if (CustomerMerge::carriesDocuments(*database_, KlantTable->field(QStringLiteral("Nummer")).asInteger()))
        return CustomerMerge::CarriesDocumentsMessage;
    return std::nullopt;
}

// Checks the record before it is saved and then moves the unbound widgets into it. The name is
// tested first, so a refused save has not touched the mail codes or the remark.
bool TOnderhoudKlantGegevensForm::mayPost()
{
    // The name is read from the record, not from the edit, and one of blanks alone counts as
    // empty.
    if (KlantTable->field(QStringLiteral("Naam")).asString().trimmed().isEmpty()) {
        Prompts::information(QStringLiteral("U moet een naam invullen!"));
        NaamDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Stored as 1 or 0, which is how showMailCodesAndRemark reads them back.
    for (int n = 1; n <= 4; ++n)
        KlantTable->field(QStringLiteral("Mailcode%1").arg(n)).setValue(mailBoxes_[n - 1]->isChecked() ? 1 : 0);
    // The field is set only when the text differs, so saving a customer whose remark was left
    // alone does not write it.
    const QString remark = OpmerkingDBMemo->toPlainText();
    if (remark != KlantTable->field(QStringLiteral("Opmerking")).asString())
        KlantTable->field(QStringLiteral("Opmerking")).setValue(remark);
    return true;
}

void TOnderhoudKlantGegevensForm::testAccount()
{
    // The flag holds off a call that arrives while testBankAccount is still busy, which would
    // otherwise start a second test of the same text.
    if (!editing() || testingAccount_)
        return;
    // A warning is given once for each account text: the test only warns, and the user must be
    // able to leave the field and save with an account that fails it.
    const QString account = BankRekDBEdit->text();
    // An account that passes does not clear the remembered text. After a warning for A, a
    // correction to a good B and back to A stays silent; only another failing text C in between
    // makes A warn again.
    if (bankAccountMessage(account).isEmpty() || account == accountWarned_)
        return;
    accountWarned_ = account;
    testingAccount_ = true;
    testBankAccount(*BankRekDBEdit);
    testingAccount_ = false;
}

void TOnderhoudKlantGegevensForm::ZoekPlaats()
{
    const QString postcode = trimmed(PostCodeDBEdit);
    // A place that is already filled in is kept, even when the postcode was changed after it.
    if (postcode.isEmpty() || !trimmed(PlaatsDBEdit).isEmpty())
        return;
    // Only a postcode that begins with its four digits names a place; anything else would give
    // the first place of the list, a wrong address on every later invoice and label.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}"));
    if (!fourDigits.match(postcode).hasMatch())
        return;
    // Postcodes are compared as numbers. With rows for 1200 and 1300, "1234 AB" searches from 1234
    // and gives the place of 1300, while "1200 AB" gives that of 1200 itself. Above the highest
    // row nothing is found and the place stays empty.
    const QVariant place = database_->selectValue(
        QStringLiteral("SELECT \"Plaats\" FROM \"PLAATS\" WHERE \"Postcode\" >= ? ORDER BY \"Postcode\", \"Plaats\" LIMIT 1"),
        {postcode.left(4).toInt()});
    if (place.isNull())
        return;
    PlaatsDBEdit->setText(place.toString());
    // The place needs no typing any more, so the focus moves past it to the area code.
    KengetalDBEdit->setFocus(Qt::OtherFocusReason);
}

bool TOnderhoudKlantGegevensForm::eventFilter(QObject *watched, QEvent *event)
{
    // The base handles the event first, and its answer is returned on every path below. The work
    // done here never stops an event from reaching its widget.
    const bool handled = MaintenanceForm::eventFilter(watched, event);
    if (event->type() != QEvent::FocusOut)
        return handled;
    // Leaving for a message box or a menu is not leaving the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return handled;
    // The place look-up needs the editing test here, whereas testAccount makes it itself.
    // guardedSlot is called on the spot because an event filter is not reached through a guarded
    // connection, as the buttons are.
    if (watched == ZoekEdit)
        handToOpener();
    else if (watched == PostCodeDBEdit && editing())
        guardedSlot([this] { ZoekPlaats(); })();
    else if (watched == BankRekDBEdit || watched == EMailDBEdit || watched == BarcodeDBEdit)
        testAccount();
    return handled;
}

void TOnderhoudKlantGegevensForm::showEvent(QShowEvent *event)
{
    MaintenanceForm::showEvent(event);
    ClearRememberedCustomerSearch();
}

bool TOnderhoudKlantGegevensForm::event(QEvent *event)
{
    // Look-ups opened from here start empty.
    if (event->type() == QEvent::WindowActivate)
        ClearRememberedCustomerSearch();
    return MaintenanceForm::event(event);
}

// Reads the edits and not the record, so changes not yet saved are printed too. The three lines
// are parted by a single CR; a street, a house number and a postcode give, after the name,
// "Kerkstraat 5" and then "1234 AB  Utrecht" with two blanks.
QString TOnderhoudKlantGegevensForm::labelAddress() const
{
    const QChar cr(13);
    return labelLineStart(VoorNaamDBEdit->text()) + trimmed(NaamDBEdit) + cr + trimmed(AdresDBEdit) +
           QLatin1Char(' ') + trimmed(HuisNrDBEdit) + cr +
           trimmed(PostCodeDBEdit) + QStringLiteral("  ") + trimmed(PlaatsDBEdit);
}

void TOnderhoudKlantGegevensForm::HistorieBitBtnClick()
{
    // The history form gets a reference to this form. It is shown modally and destroyed on return,
    // so it does not outlive what it refers to.
    auto history = ModalForms::create<THistorischForm>(*this);
    ModalForms::show(history.get());
}

void TOnderhoudKlantGegevensForm::HistorieTweeBitBtnClick()
{
    auto history = ModalForms::create<THistorischTweewielersForm>(*this);
    ModalForms::show(history.get());
}

void TOnderhoudKlantGegevensForm::AdreslabelBitBtnClick()
{
    printAddressLabelFrom(*AdreslabelBitBtn, labelAddress());
}
