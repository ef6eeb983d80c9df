/*
 * Makes the insurance policy for the two-wheeler of a sale: it proposes the values from the sale
 * form and the scratch row, prices the chosen coverage and prints or previews the document.
 * Changes of insurer, coverage or insured amount all lead to BerekenPremie, while
 * takeOnlinePremium puts in values calculated elsewhere. Printing and preview both go through
 * checkedPolicy, which turns the fields into one PolicyValues or refuses with a message, and then
 * through writeChoices. Only a successful print writes the policy number to the scratch row.
 */
#include "insurance/AanmVerz.h"

#include "insurance/PolicyFile.h"
#include "insurance/PolicyPremium.h"
#include "insurance/PolisLayouts.h"
#include "insurance/WebservicesAanvraagForm.h"
#include "masterdata/BankAccount.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ShowResult.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSalePrint.h"
#include "sales/SaleParties.h"
#include "sales/VerkPart.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the form that was constructed last, for as long as it lives.
TAanmakenVerzekeringForm *AanmakenVerzekeringForm = nullptr;

using FormWidgets::named;

namespace
{
const QString InvalidValue = QStringLiteral("Ongeldige waarde voor dit veld.");
constexpr int PolisnummerWidth = 9; // the scratch row's and the line's Polisnummer

// The field is made without a parent; the layout it is placed in later takes ownership.
QLineEdit *readOnly(const char *name, const QString &text)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setText(text);
    return edit;
}

// Looks at the first four characters only and ignores case, so "Kova" and "KOVA Polis" both match.
// A shorter name simply does not.
bool isKova(const QString &insurer)
{
    return insurer.left(4).toUpper() == QLatin1String("KOVA");
}
} // namespace

// The controls and their connections are built first, so filling the fields below already triggers
// the calculation. The form is not visible at that time, which keeps BerekenPremie from showing
// its postcode message.
TAanmakenVerzekeringForm::TAanmakenVerzekeringForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel,
                                                   int proposedPolicyNumber, bool dealerEdition)
    : m_sale(sale), m_tempTabel(TempTabel), m_dealerEdition(dealerEdition)
{
    setObjectName(QStringLiteral("AanmakenVerzekeringForm"));
    setWindowTitle(QStringLiteral("Aanmaken verzekering"));
    buildControls(dealerEdition);
    AanmakenVerzekeringForm = this;

    Database &db = *RovenaDataModule->RovenaDataBase;
    for (const SqlRow &row : db.select(
             QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(q("Naam"), q("VERZEKER"), q("Nummer"))))
        VerzekeraarComboBox->addItem(row.value(0).toString());
    // Has to follow the filling of the insurer list, as the stored insurer is looked up in it.
    readSettings();

    NaamEdit->setText(sale.NaamEdit->text());
    PostcodeEdit->setText(sale.PcEdit->text());
    PlaatsEdit->setText(sale.PlaatsEdit->text());
    BanknummerEdit->setText(sale.RekeningnummerEdit->text());
    // Without a current row the bike fields stay empty, the insured amount starts at zero and the
    // proposed policy number is used.
    const bool hasRow = TempTabel.isActive() && !TempTabel.isEmpty();
    const auto field = [&](const char *name) {
        return hasRow ? TempTabel.field(QString::fromLatin1(name)).asString().trimmed() : QString();
    };
    MerkEdit->setText(field("MerkOmschrijving"));
    TypeEdit->setText(field("Type"));
    FramenummerEdit->setText(field("FrameNr"));
    const QString policy = field("Polisnummer");
    // A number already on the row wins over the proposed one.
    PolisnummerEdit->setText(policy.isEmpty() ? QString::number(proposedPolicyNumber) : policy);
    VerzekerdbedragEdit->setText(DutchFormat::formatFloat(
        QStringLiteral("0.00"), hasRow ? TempTabel.field(QStringLiteral("Prys")).value().toDouble() : 0));
    IngangsdatumMaskEdit->setDate(sale.AfleverDatum);
    // A long name or type shows from its start.
    for (QLineEdit *edit : {NaamEdit, PostcodeEdit, PlaatsEdit, MerkEdit, TypeEdit, FramenummerEdit})
        edit->setCursorPosition(0);
}

// The global is cleared only if it still points here, so a form constructed later keeps its entry.
TAanmakenVerzekeringForm::~TAanmakenVerzekeringForm()
{
    if (AanmakenVerzekeringForm == this)
        AanmakenVerzekeringForm = nullptr;
    // done() may have deleted the preview already, so m_preview must read null by then; deleting
    // null does nothing.
    delete m_preview.data();
}

TOrviconPreviewForm *TAanmakenVerzekeringForm::previewForm() const
{
    return m_preview;
}

// Makes the widgets, arranges them and only then connects them, so the starting texts set here
// trigger no calculation. Most widgets get their parent from the layouts.
void TAanmakenVerzekeringForm::buildControls(bool dealerEdition)
{
    NaamEdit = readOnly("NaamEdit", {});
    // Room for a buyer's whole name (first name and surname of the customer file).
    NaamEdit->setMinimumWidth(NaamEdit->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))));
    PostcodeEdit = readOnly("PostcodeEdit", {});
    PlaatsEdit = readOnly("PlaatsEdit", {});
    BanknummerEdit = named(new QLineEdit, "BanknummerEdit");
    MerkEdit = readOnly("MerkEdit", {});
    TypeEdit = readOnly("TypeEdit", {});
    FramenummerEdit = readOnly("FramenummerEdit", {});

    VerzekeraarComboBox = named(new QComboBox, "VerzekeraarComboBox");
    DekkingComboBox = named(new QComboBox, "DekkingComboBox");
    DocumentComboBox = named(new QComboBox, "DocumentComboBox");
    // The position chosen in this list is passed on to PolicyDocuments::layout, so the order of
    // the entries carries meaning. The dealer edition has a single entry, at position 0.
    DocumentComboBox->addItems(dealerEdition ? QStringList{PolicyDocuments::Aanvraag}
                                             : PolicyDocuments::kinds());

    AantalEdit = named(new DigitsEdit, "AantalEdit");
    AantalSpinButton = named(new QWidget, "AantalSpinButton");
    AantalOmhoogButton = named(new QToolButton(AantalSpinButton), "AantalOmhoogButton");
    AantalOmhoogButton->setArrowType(Qt::UpArrow);
    AantalOmlaagButton = named(new QToolButton(AantalSpinButton), "AantalOmlaagButton");
    AantalOmlaagButton->setArrowType(Qt::DownArrow);
    // Clicking an arrow does not take the focus from a field, so it does not set off the checks in
    // eventFilter either.
    for (QToolButton *b : {AantalOmhoogButton, AantalOmlaagButton})
        b->setFocusPolicy(Qt::NoFocus);
    auto *spin = new QVBoxLayout(AantalSpinButton);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(AantalOmhoogButton);
    spin->addWidget(AantalOmlaagButton);

    PolisnummerEdit = named(new QLineEdit, "PolisnummerEdit");
    IngangsdatumMaskEdit = named(new DateEdit, "IngangsdatumMaskEdit");
    VerzekerdbedragEdit = named(new AmountEdit, "VerzekerdbedragEdit");
    PremieEdit = named(new AmountEdit, "PremieEdit");
    // Premium and costs start as a valid amount, because checkedPolicy refuses a field that holds
    // none.
    PremieEdit->setText(QStringLiteral("0,00"));
    CertKostenEdit = named(new AmountEdit, "CertKostenEdit");
    CertKostenEdit->setText(QStringLiteral("0,00"));
    // Never shown: it carries the coverage code from BerekenPremie or takeOnlinePremium to
    // checkedPolicy.
    DekkingsCodeEdit = named(new QLineEdit, "DekkingsCodeEdit");
    DekkingsCodeEdit->setVisible(false);

    KOVAPremieBerBitBtn = FormWidgets::button("KOVAPremieBerBitBtn", QStringLiteral("Kova Premieberek."));
    KOVAPremieBerBitBtn->setVisible(false);
    WebServicesBitBtn = FormWidgets::button("WebServicesBitBtn", QStringLiteral("&KovaOnline"));
    DoorgaanBitBtn = FormWidgets::button("DoorgaanBitBtn", QStringLiteral("&Doorgaan/Afdrukken"));
    VoorbeeldBitBtn = FormWidgets::button("VoorbeeldBitBtn", QStringLiteral("&Voorbeeld op scherm"));
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));

    const auto group = [](const QString &title, std::initializer_list<std::pair<QString, QWidget *>> rows) {
        auto *box = new QGroupBox(title);
        auto *form = new QFormLayout(box);
        for (const auto &[caption, widget] : rows)
            form->addRow(caption, widget);
        return box;
    };
    auto *premium = FormWidgets::pair(PremieEdit, KOVAPremieBerBitBtn);
    auto *top = new QHBoxLayout;
    top->addWidget(group(QStringLiteral("Verzekerde"), {{QStringLiteral("Naam"), NaamEdit},
                                                        {QStringLiteral("Postcode"), PostcodeEdit},
                                                        {QStringLiteral("Woonplaats"), PlaatsEdit},
                                                        {QStringLiteral("(Post)Banknr."), BanknummerEdit}}));
    top->addWidget(group(QStringLiteral("Tweewieler"), {{QStringLiteral("Merk"), MerkEdit},
                                                        {QStringLiteral("Type"), TypeEdit},
                                                        {QStringLiteral("Framenr."), FramenummerEdit}}));
    auto *policy =
        group(QStringLiteral("Polis"),
              {{QStringLiteral("Verzekeraar"), VerzekeraarComboBox},
               {QStringLiteral("Dekking"), DekkingComboBox},
               {QStringLiteral("Documentsoort"), DocumentComboBox},
               {QStringLiteral("Aantal exemplaren"), FormWidgets::pair(AantalEdit, AantalSpinButton)},
               {QStringLiteral("Polis-/Documentnr."), PolisnummerEdit},
               {QStringLiteral("Ingangsdatum"), IngangsdatumMaskEdit},
               {QStringLiteral("Verzekerd bedrag"), VerzekerdbedragEdit},
               {QStringLiteral("Premie"), premium},
               {QStringLiteral("Kosten"), CertKostenEdit}});
    // Hidden, but still placed in the layout so that it gets a parent and is destroyed with the
    // form.
    policy->layout()->addWidget(DekkingsCodeEdit);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(WebServicesBitBtn);
    buttons->addStretch();
    for (QPushButton *b : {DoorgaanBitBtn, VoorbeeldBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(policy);
    layout->addLayout(buttons);

    connect(VerzekeraarComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot([this](const QString &) { VerzekeraarChange(); }));
    connect(DekkingComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot([this](const QString &) { BerekenPremie(); }));
    // Emptying the field in order to type a new amount does not calculate; the last premium stands
    // until there is text again.
    connect(VerzekerdbedragEdit, &QLineEdit::textChanged, this, guardedSlot([this](const QString &text) {
                if (!text.isEmpty())
                    BerekenPremie();
            }));
    // textEdited fires for typing only, not for setText, so the number copied from the sale is not
    // tested while the form is being built.
    connect(BanknummerEdit, &QLineEdit::textEdited, this,
            guardedSlot(this, &TAanmakenVerzekeringForm::testBankNumber));
    connect(AantalEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A cleared field asks for no copies rather than the count typed before it.
        Aantal = text.isEmpty() ? 0 : text.toInt();
    });
    connect(AantalOmhoogButton, &QToolButton::clicked, this, [this] { stepCopies(1); });
    connect(AantalOmlaagButton, &QToolButton::clicked, this, [this] { stepCopies(-1); });
    connect(IngangsdatumMaskEdit, &DateEdit::dateChosen, this, [this] { IngangsdatumMaskEdit->setFocus(); });
    connect(DoorgaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAanmakenVerzekeringForm::DoorgaanBitBtnClick));
    connect(VoorbeeldBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAanmakenVerzekeringForm::VoorbeeldBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WebServicesBitBtn, &QPushButton::clicked, this, guardedSlot([this] { openWebservices(false); }));
    connect(KOVAPremieBerBitBtn, &QPushButton::clicked, this, guardedSlot([this] { openWebservices(true); }));
    // These three are also checked when the focus leaves them; see eventFilter.
    for (QWidget *w :
         std::initializer_list<QWidget *>{BanknummerEdit, VerzekerdbedragEdit, IngangsdatumMaskEdit})
        w->installEventFilter(this);
}

void TAanmakenVerzekeringForm::readSettings()
{
    const RovenaSettings ini;
    // The first entries are the choice when the settings hold nothing; an insurer list without
    // entries gets -1, which is no choice.
    VerzekeraarComboBox->setCurrentIndex(VerzekeraarComboBox->count() > 0 ? 0 : -1);
    DocumentComboBox->setCurrentIndex(0);
    // A setting that names no entry of the list leaves nothing chosen.
    const QString insurer = ini.read(RovenaIni::PolisVerzekeraar);
    if (!insurer.isEmpty())
        VerzekeraarComboBox->setCurrentIndex(VerzekeraarComboBox->findText(insurer, Qt::MatchExactly));
    const QString document = ini.read(RovenaIni::PolisDocument);
    if (!document.isEmpty())
        DocumentComboBox->setCurrentIndex(DocumentComboBox->findText(document, Qt::MatchExactly));
    const QString copies = ini.read(RovenaIni::PolisAantal).trimmed();
    AantalEdit->setText(copies.isEmpty() ? QStringLiteral("1") : copies);
    // No setting means one copy. A setting that is no whole number gives 0, and checkedPolicy
    // refuses that until a count is typed.
    Aantal = parseWholeNumber(copies).value_or(copies.isEmpty() ? 1 : 0);
}

// Does its work on the first show only. A later show would refill the coverages and lose the
// coverage and premium chosen by then.
void TAanmakenVerzekeringForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The calculation in the constructor ran unseen; repeated now that the form is visible, it can
    // tell the user about an unusable postcode.
    runGuarded([this] { VerzekeraarChange(); });
    BanknummerEdit->setFocus(Qt::OtherFocusReason);
}

// Refills the coverages for the chosen insurer and prices the result. Without an insurer, or with
// one that isKova recognises, the list stays empty.
void TAanmakenVerzekeringForm::VerzekeraarChange()
{
    const QString insurer = VerzekeraarComboBox->currentText();
    // Clearing and filling the list would otherwise start a calculation for each passing text.
    // With the signals held back, the one call at the end does the work, and it must therefore not
    // be left out.
    const QSignalBlocker blocker(DekkingComboBox);
    DekkingComboBox->clear();
    const bool kova = !insurer.isEmpty() && isKova(insurer);
    KOVAPremieBerBitBtn->setVisible(kova);
    // The insurer whose premium the web service calculates has no coverages of its own here.
    if (!insurer.isEmpty() && !kova) {
        DekkingComboBox->addItems(PolicyPremium::coverages(*RovenaDataModule->RovenaDataBase, insurer));
        DekkingComboBox->setCurrentIndex(DekkingComboBox->count() > 0 ? 0 : -1);
    }
    BerekenPremie();
}

// Looks up the premium for the insurer, coverage, postcode and insured amount as the fields now
// stand. It runs on many small changes, so it has to be repeatable without repeating its message.
void TAanmakenVerzekeringForm::BerekenPremie()
{
    const QString postcode = PostcodeEdit->text();
    // The message appears once for each form and only while it is visible. The flag is set before
    // the message opens, so a calculation started in the meantime does not show it again.
    if (!PolicyPremium::postcodeNumber(postcode) && !m_postcodeTold && isVisible()) {
        m_postcodeTold = true;
        Prompts::information(
            QStringLiteral("De postcode %1 begint niet met vier cijfers: de premie kan niet worden "
                           "berekend en is 0,00.")
                .arg(postcode));
    }
    const PolicyPremium::Lookup found =
        PolicyPremium::lookUp(*RovenaDataModule->RovenaDataBase, VerzekeraarComboBox->currentText(),
                              DekkingComboBox->currentText(), postcode, VerzekerdbedragEdit->amount());
    // The premium is rewritten after each lookup, also when no coverage was found; the codes and
    // costs below are not.
    PremieEdit->setText(DutchFormat::formatFloat(QStringLiteral("0.00"), found.premium));
    // Only a coverage found gives its codes: the code the online calculation took over stays
    // when the amount changes afterwards, and so does the last one priced.
    if (found.coverageFound) {
        m_tariefCode = found.tariefCode;
        DekkingsCodeEdit->setText(found.dekkingsCode);
        CertKostenEdit->setText(DutchFormat::formatFloat(QStringLiteral("0.00"), found.certKosten));
    }
}

// Both buttons open the same wizard; the flag, set before it is shown, tells it whether it was
// opened from the premium button.
void TAanmakenVerzekeringForm::openWebservices(bool overnemen)
{
    auto wizard = ModalForms::create<TWebservicesAanvraagForm>(*this, m_sale, m_tempTabel, m_dealerEdition);
    wizard->Overnemen = overnemen;
    ModalForms::show(wizard.get());
}

// Replaces the coverage list by the single coverage given, or by nothing when its name is empty,
// and takes the code, date, premium and costs as they come. The amounts are texts here;
// checkedPolicy decides later whether they are valid.
void TAanmakenVerzekeringForm::takeOnlinePremium(const QString &dekking, const QString &code,
                                                 const QDate &start, const QString &premie,
                                                 const QString &kosten)
{
    {
        // The service's coverage is no row of the insurer's tables: choosing it must not price it.
        const QSignalBlocker blocker(DekkingComboBox);
        DekkingComboBox->clear();
        if (!dekking.isEmpty()) {
            DekkingComboBox->addItem(dekking);
            DekkingComboBox->setCurrentIndex(0);
        }
    }
    DekkingsCodeEdit->setText(code);
    // Without a valid start date the field is emptied, so the earlier date cannot pass for the one
    // belonging to this premium.
    if (start.isValid())
        IngangsdatumMaskEdit->setDate(start);
    else
        IngangsdatumMaskEdit->clear();
    PremieEdit->setText(premie);
    CertKostenEdit->setText(kosten);
}

void TAanmakenVerzekeringForm::stepCopies(int by)
{
    // Stepping down ends at 0: from 1 it goes to 0 and then stays. Zero may be shown, but
    // checkedPolicy refuses it.
    if (by < 0 && Aantal <= 0)
        return;
    Aantal += by;
    // The new text fires textChanged, which sets Aantal to the same number once more.
    AantalEdit->setText(QString::number(Aantal));
}

// Runs while typing and again when the field is left. m_accountWarned holds the last number that
// was objected to, so the same number is reported once and a changed one is tested afresh.
void TAanmakenVerzekeringForm::testBankNumber()
{
    const QString account = BanknummerEdit->text();
    if (bankAccountMessage(account).isEmpty() || account == m_accountWarned)
        return;
    // Remembered before the message appears, since the message itself can move the focus and bring
    // control back here.
    m_accountWarned = account;
    testBankAccount(*BanknummerEdit);
}

// Warns once for each invalid text, in the same way as testBankNumber, but only on leaving the
// field, as a half-typed amount is no mistake yet.
void TAanmakenVerzekeringForm::amountLeft()
{
    const QString text = VerzekerdbedragEdit->text();
    if (VerzekerdbedragEdit->amount() || text == m_amountWarned)
        return;
    m_amountWarned = text;
    Prompts::error(
        QStringLiteral("'%1' is geen geldig bedrag: de premie kan niet worden berekend.").arg(text));
}

bool TAanmakenVerzekeringForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening a popup or switching to another window, a message box included, also takes the
        // focus away, but the user has not left the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == BanknummerEdit)
                runGuarded([this] { testBankNumber(); });
            else if (watched == VerzekerdbedragEdit)
                runGuarded([this] { amountLeft(); });
            else if (watched == IngangsdatumMaskEdit && !IngangsdatumMaskEdit->text().trimmed().isEmpty() &&
                     !IngangsdatumMaskEdit->hasValidDate()) {
                Prompts::error(InvalidValue);
                // Unlike the other two fields, the date takes the focus back: the user goes on
                // with a valid date or an empty field. An empty one is refused later by
                // checkedPolicy.
                IngangsdatumMaskEdit->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    // The event is passed on in all cases, so the field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Shows the message and moves the focus to the field; with a null field the focus stays where it
// is.
bool TAanmakenVerzekeringForm::refuse(const QString &message, QWidget *field)
{
    Prompts::information(message);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks the fields one after another and stops at the first that fails, after its message. The
// database is read only once the fields have passed, and nothing is stored here, so a refusal
// leaves the sale as it was.
std::optional<PolicyValues> TAanmakenVerzekeringForm::checkedPolicy()
{
    const QString bank = BanknummerEdit->text().trimmed();
    if (bank.isEmpty()) {
        refuse(QStringLiteral("Voer bankrekeningnummer in a.u.b.!!!"), BanknummerEdit);
        return std::nullopt;
    }
    if (DocumentComboBox->currentIndex() < 0) {
        refuse(QStringLiteral("Kies een documentsoort a.u.b.!!!"), DocumentComboBox);
        return std::nullopt;
    }
    if (Aantal < 1) {
        refuse(QStringLiteral("Aantal exemplaren moet minstens 1 zijn"), AantalEdit);
        return std::nullopt;
    }
    if (!IngangsdatumMaskEdit->hasValidDate()) {
        Prompts::error(InvalidValue);
        IngangsdatumMaskEdit->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    // All three must hold an amount, because they are dereferenced further down without another
    // test.
    const QList<std::pair<AmountEdit *, QString>> amounts{
        {VerzekerdbedragEdit, QStringLiteral("het verzekerd bedrag")},
        {PremieEdit, QStringLiteral("de premie")},
        {CertKostenEdit, QStringLiteral("de kosten")}};
    for (const auto &[edit, what] : amounts)
        if (!edit->amount()) {
            refuse(QStringLiteral("'%1' is geen geldig bedrag voor %2.").arg(edit->text(), what), edit);
            return std::nullopt;
        }
    const QString policyNumber = PolisnummerEdit->text().trimmed();
    // Nine characters pass and ten are refused, as the number has to fit the column it is written
    // to after the print.
    if (policyNumber.size() > PolisnummerWidth) {
        refuse(QStringLiteral("Het polisnummer mag niet langer zijn dan %1 tekens.").arg(PolisnummerWidth),
               PolisnummerEdit);
        return std::nullopt;
    }

    PolicyValues p;
    Database &db = *RovenaDataModule->RovenaDataBase;
    const SaleParties parties = SaleParties::read(db, m_sale.customerNumber());
    p.customer = parties.customer;
    p.company = parties.company;
    // Takes over the whole scratch row under its field names, so the layouts can use fields this
    // form does not show. Without a row the bike stays empty.
    if (m_tempTabel.isActive() && !m_tempTabel.isEmpty())
        for (const QString &field : m_tempTabel.fieldNames())
            p.bike.insert(field, m_tempTabel.field(field).value());
    p.polisnummer = policyNumber;
    p.banknummer = bank;
    p.ingangsdatum = IngangsdatumMaskEdit->date();
    p.verzekeraar = VerzekeraarComboBox->currentText();
    // The insurer is found by name, since the list holds no numbers. If a name occurs twice the
    // lowest Nummer wins; if it is not found, relation number and certificate text remain empty.
    const QList<SqlRow> insurer =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %5")
                      .arg(q("Relatienummer"), q("CertOmschr"), q("VERZEKER"), q("Naam"), q("Nummer")),
                  {p.verzekeraar});
    if (!insurer.isEmpty()) {
        p.relatienummer = insurer.first().value(0).toString().trimmed();
        p.certOmschr = insurer.first().value(1).toString().trimmed();
    }
    p.dekking = DekkingComboBox->currentText();
    p.dekkingsCode = DekkingsCodeEdit->text();
    // Not a field on the form: it dates from the last lookup that found a coverage.
    p.tariefCode = m_tariefCode;
    p.verzekerdBedrag = *VerzekerdbedragEdit->amount();
    p.premie = *PremieEdit->amount();
    p.kosten = *CertKostenEdit->amount();
    p.kostenText = CertKostenEdit->text();
    p.merk = MerkEdit->text();
    p.type = TypeEdit->text();
    p.framenummer = FramenummerEdit->text();

    // Only the electronic document has to meet the demands of the policy file as well. It is
    // checked here so that a refusal comes before anything is printed; it names no field, so the
    // focus does not move.
    if (DocumentComboBox->currentText() == PolicyDocuments::Electronisch) {
        const QString refused = PolicyFile::refusal(p);
        if (!refused.isEmpty()) {
            refuse(refused, nullptr);
            return std::nullopt;
        }
    }
    return p;
}

// Checks, stores the choices, prints, records and closes, in that order. When the scratch row is
// absent there is nothing to print, and the form closes after storing the choices.
void TAanmakenVerzekeringForm::DoorgaanBitBtnClick()
{
    const std::optional<PolicyValues> policy = checkedPolicy();
    if (!policy)
        return;
    const bool hasRow = m_tempTabel.isActive() && !m_tempTabel.isEmpty();
    // Comes before the print, so the bank number and the choices are kept even if printing fails.
    writeChoices(*policy);
    DoorgaanBitBtn->setEnabled(false);
    // However the print ends (no copy, a failed policy file, an error from the layout or the
    // printer) the form stays open for another try, unless the policy went out.
    auto enableAgain = qScopeGuard([this] { DoorgaanBitBtn->setEnabled(true); });

    if (hasRow) {
        const int position = DocumentComboBox->currentIndex();
        // Prepared once; the copies are all printed from the same document.
        const std::shared_ptr<ReportDocument> document =
            PolicyDocuments::layout(position, *policy)->prepare();
        const bool electronic = DocumentComboBox->currentText() == PolicyDocuments::Electronisch;
        // True from the start for a document that needs no record. For an electronic one it turns
        // true only when the append succeeds: if that fails, the method returns below even though
        // paper came out, and the line gets no number.
        bool recorded = !electronic;
        const int printed = AfterSalePrint::printCopies(*document, Aantal, [&] {
            if (electronic)
                recorded = AanmakenAsciiBestand(*policy);
        });
        // The sale line takes the policy number only once its first copy went out (and, for an
        // electronic policy, its record reached the policy file): a line with a number is never
        // offered a policy again.
        if (printed == 0 || !recorded)
            return;
        writePolicyNumber(policy->polisnummer);
    }
    // The form is about to close, so the button is not enabled again.
    enableAgain.dismiss();
    accept();
}

// Needs a current row in the scratch table; the caller makes sure of that with hasRow. The value
// takes effect between edit() and post(), which belong together.
void TAanmakenVerzekeringForm::writePolicyNumber(const QString &polisnummer)
{
    m_tempTabel.edit();
    m_tempTabel.field(QStringLiteral("Polisnummer")).setValue(polisnummer);
    m_tempTabel.post();
}

// Hands the bank number back to the sale form and keeps insurer and document as the proposal for
// the next policy. Called after checkedPolicy, so a document has been chosen; an insurer may be
// missing, and then the stored one is left alone.
void TAanmakenVerzekeringForm::writeChoices(const PolicyValues &policy)
{
    m_sale.RekeningnummerEdit->setText(policy.banknummer);
    QList<QPair<RovenaIni::Key, QString>> settings;
    if (!VerzekeraarComboBox->currentText().isEmpty())
        settings.append({RovenaIni::PolisVerzekeraar, VerzekeraarComboBox->currentText()});
    settings.append({RovenaIni::PolisDocument, DocumentComboBox->currentText()});
    // Only a failed write of the settings is caught; other exceptions go on to the caller.
    try {
        RovenaSettings().write(settings);
    } catch (const IniWriteError &e) {
        // Only the next policy's choices are lost: the policy itself goes on.
        Prompts::error(QString::fromStdString(e.what()));
    }
}

// Appends the policy as one line to the policy file. A failure is reported here, so the caller
// needs only the outcome.
bool TAanmakenVerzekeringForm::AanmakenAsciiBestand(const PolicyValues &policy)
{
    const Result appended = PolicyFile::append(PolicyFile::path(), PolicyFile::line(policy));
    if (!appended.ok)
        showResult(appended);
    return appended.ok;
}

void TAanmakenVerzekeringForm::VoorbeeldBitBtnClick()
{
    const std::optional<PolicyValues> policy = checkedPolicy();
    if (!policy)
        return;
    // The policy number waits for the print: a sale closed after a look at the document keeps
    // no policy that was never made.
    writeChoices(*policy);
    // One preview window is made at the first look and used again afterwards. It has no parent, so
    // this form has to delete it, in done() or in the destructor.
    if (!m_preview)
        m_preview = new TOrviconPreviewForm;
    // ToonVoorbeeld is given the document only; the global is pointed at this form's window before
    // the call.
    OrviconPreviewForm = m_preview;
    ToonVoorbeeld(PolicyDocuments::layout(DocumentComboBox->currentIndex(), *policy)->prepare());
}

// QDialog sends both accept() and reject() through here, so the preview goes with the form
// whichever way it closes.
void TAanmakenVerzekeringForm::done(int result)
{
    if (m_preview) {
        // Cleared before the delete so that the global does not keep pointing at a destroyed
        // window; a preview belonging to someone else is left alone.
        if (OrviconPreviewForm == m_preview)
            OrviconPreviewForm = nullptr;
        delete m_preview.data();
    }
    QDialog::done(result);
}
