/*
 * Runs the sales screen for a customer with two-wheeler, part and labour lines, either as a fresh
 * order or on an invoice picked for a duplicate or a credit. m_mode decides which of these it is,
 * and OrderNummer, VolgNummer, m_hasLines and m_repairOrder describe the document on screen. The
 * line buttons check the customer and the posting state before a dialog opens, and
 * SchrijfFactuurTable recomputes the totals from the stored lines and rewrites the header.
 * DoorgaanBitButtonClick hands the document to the finishing dialog, then runs the after-sale
 * steps and either starts the next order or closes. Setting the kind buttons from code also fires
 * kindChanged, so the state it reads has to be right beforehand.
 */
#include "sales/VerkPart.h"

#include "masterdata/BrandDelegate.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSale.h"
#include "sales/DocumentMoves.h"
#include "sales/MemoInv.h"
#include "sales/OrderFak.h"
#include "sales/SaleFinishing.h"
#include "sales/SaleScratch.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"
#include "sales/TeFact.h"
#include "shell/HourlyRate.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

TInvoerenVerkoopPartForm *InvoerenVerkoopPartForm = nullptr;

using LineKind = SalesDocuments::LineKind;
using FormWidgets::named;

namespace
{
// The first three are the values m_mode can take in this form and are compared as text; Verkoop
// goes to the base form as its search source.
const QString Normaal = QStringLiteral("Normaal");
const QString Duplicaat = QStringLiteral("Duplicaat");
const QString Credit = QStringLiteral("Credit");
const QString Verkoop = QStringLiteral("Verkoop");
const QString NoCustomerMessage = QStringLiteral("Eerst klantgegevens invoeren !");

ModelColumn column(const char *field, const char *title)
{
    return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
}

// A limit of the settings file: trimmed, with decimal comma; empty (or not an amount) is 0.
Money limitSetting(const RovenaSettings &ini, const RovenaIni::Key &key)
{
    const std::optional<double> value = DutchFormat::parseAmount(ini.read(key).trimmed());
    return value ? Money::fromDouble(*value) : Money();
}

// What the shared DocumentForm needs to know about this screen. The repeat settings are passed as
// addresses of THoofdmenu members, not as values read at this moment.
DocumentForm::Settings formSettings()
{
    DocumentForm::Settings settings;
    settings.objectName = QStringLiteral("InvoerenVerkoopPartForm");
    settings.caption = QStringLiteral("Verkoop particulier");
    settings.zoekBron = Verkoop;
    settings.normalMode = Normaal;
    settings.repeatParts = &THoofdmenu::HerhalenAccessoires;
    settings.repeatLabour = &THoofdmenu::HerhalenWerkplaats;
    return settings;
}
} // namespace

TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm() : TInvoerenVerkoopPartForm(Normaal, PickedInvoice{}) {}

// Takes its mode from InvoerModus as it stands when the form is constructed; the constructor below
// decides what an unknown mode means.
TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm(PickedInvoice picked)
    : TInvoerenVerkoopPartForm(InvoerModus, std::move(picked))
{
}

// Any mode other than Duplicaat or Credit becomes Normaal. The controls have to exist before
// openDocument runs its step, since both opening routes fill and disable them.
TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm(const QString &mode, PickedInvoice picked)
    : DocumentForm(mode == Duplicaat || mode == Credit ? mode : Normaal, formSettings()),
      MerkenTable(RovenaDataModule->MerkenTable(this)), Rgl2WielTable(RovenaDataModule->Rgl2wielTable(this)),
      m_picked(std::move(picked))
{
    buildControls();
    readSettings();
    install();
    // The brands are read before a document is shown, because the lines hold a brand number and
    // MerkType looks its name up in m_brands.
    openDocument([this] {
        MerkenTable->open();
        m_brands = BrandDelegate::readBrands(*m_db);
        if (m_mode == Normaal)
            openNormal();
        else
            openPicked();
    });
}

TInvoerenVerkoopPartForm::~TInvoerenVerkoopPartForm() = default;

// Creates the controls, lays them out, then ties tables to grids and signals to handlers. The
// customer controls come first, as the navigator and OnderhoudBitButton used further on are not
// created here. The signals are connected last, so the initial settings made here do not reach the
// handlers.
void TInvoerenVerkoopPartForm::buildControls()
{
    using FormWidgets::button;

    // The customer panel.
    makeCustomerControls(this, *m_db, *KlantTable, Searches::Basic, QStringLiteral("&Onderhoud klant"));
    m_lookUpEnablesNavigator = true;
    KlantDBNavigator->firstButton()->setToolTip(QStringLiteral("Eertste Record"));
    KlantDBNavigator->priorButton()->setToolTip(QStringLiteral("Vorige Record"));
    KlantDBNavigator->nextButton()->setToolTip(QStringLiteral("Volgende Record"));
    KlantDBNavigator->lastButton()->setToolTip(QStringLiteral("Laatste Record"));
    // Stays hidden; customerShown keeps the number of the customer found in it, or empties it.
    KlantNrDBEdit = named(new QLineEdit(this), "KlantNrDBEdit");
    KlantNrDBEdit->setVisible(false);
    ParticulierRadioButton = named(new QRadioButton(QStringLiteral("Particulier")), "ParticulierRadioButton");
    DoorleveringRadioButton = named(new QRadioButton(QStringLiteral("Doorlevering")), "DoorleveringRadioButton");
    ParticulierRadioButton->setChecked(true);
    TeFactBitBtn = button("TeFactBitBtn", QStringLiteral("&Te factureren"), this);
    MemoBitBtn = button("MemoBitBtn", QStringLiteral("&Maak memo"), this);

    auto *side = new QVBoxLayout;
    side->addWidget(ParticulierRadioButton);
    side->addWidget(DoorleveringRadioButton);
    for (QPushButton *b : {OnderhoudBitButton, TeFactBitBtn, MemoBitBtn})
        side->addWidget(b);
    side->addStretch();
    QGroupBox *customer = customerGroup(side);

    // The two-wheeler lines.
    NieuweTweewielerBitButton = button("NieuweTweewielerBitButton", QStringLiteral("&Nieuwe Tweewieler"), this);
    GebruikteTweewielerBitButton =
        button("GebruikteTweewielerBitButton", QStringLiteral("&Gebruikte Tweewieler"), this);
    InruilenTweewielerBitButton =
        button("InruilenTweewielerBitButton", QStringLiteral("&Inruilen Tweewieler"), this);
    Order2WielerDBGrid = named(new DataGrid(this), "Order2WielerDBGrid");
    auto *bikes = named(new QGroupBox, "TweewielerPanel");
    auto *bikeLayout = new QVBoxLayout(bikes);
    auto *bikeButtons = new QHBoxLayout;
    for (QPushButton *b : {NieuweTweewielerBitButton, GebruikteTweewielerBitButton, InruilenTweewielerBitButton})
        bikeButtons->addWidget(b);
    bikeButtons->addStretch();
    bikeLayout->addLayout(bikeButtons);
    bikeLayout->addWidget(Order2WielerDBGrid);

    // Parts, labour, the figures and the actions.
    AccesssoiresBitButton = button("AccesssoiresBitButton", QStringLiteral("A&ccessoires"), this);
    RglOnderDBGrid = named(new DataGrid(this), "RglOnderDBGrid");
    WerkzaamhedenBitButton = button("WerkzaamhedenBitButton", QStringLiteral("&Werkzaamheden"), this);
    RglWerkpDBGrid = named(new DataGrid(this), "RglWerkpDBGrid");
    OrderLabel = named(new QLabel(QStringLiteral("Order")), "OrderLabel");
    OrdernummerEdit = figureEdit("OrdernummerEdit");
    TotaalEdit = figureEdit("TotaalEdit");
    DoorgaanBitButton = button("DoorgaanBitButton", QStringLiteral("&Doorgaan"), this);
    NieuweOrderBitBtn = button("NieuweOrderBitBtn", QStringLiteral("&Nieuwe order"), this);
    VerwijderenBitBtn = button("VerwijderenBitBtn", QStringLiteral("&Verwijderen order"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *bottom = named(new QGroupBox, "RegelPanel");
    auto *bottomLayout = new QHBoxLayout(bottom);
    auto *parts = new QVBoxLayout;
    parts->addWidget(AccesssoiresBitButton, 0, Qt::AlignLeft);
    parts->addWidget(RglOnderDBGrid);
    auto *figures = orderFiguresLayout(OrderLabel, OrdernummerEdit, TotaalEdit,
                                       {DoorgaanBitButton, NieuweOrderBitBtn, VerwijderenBitBtn, AfsluitenBitBtn});
    auto *labour = new QVBoxLayout;
    labour->addWidget(WerkzaamhedenBitButton, 0, Qt::AlignLeft);
    labour->addWidget(RglWerkpDBGrid);
    bottomLayout->addLayout(parts, 2);
    bottomLayout->addLayout(figures, 1);
    bottomLayout->addLayout(labour, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(bikes, 1);
    layout->addWidget(bottom, 1);
    // Within the smallest screen the program accepts.
    resize(784, 560);

    // The line tables and their grids.
    m_bikeModel = new TableModel(*Rgl2WielTable,
                                 {column("ArtikelSoort", "soort"), column("Prys", "prijs"),
                                  column("Merk", "merk"), column("Type", "type"),
                                  column("Uitvoering", "uitv."), column("Kleur", "kleur"),
                                  column("Soort", "soort"), column("FrameHoogte", "hgt"),
                                  column("Wielmaat", "wiel"), column("FrameNr", "framenummer"),
                                  column("Kenteken", "kenteken"), column("Slotmerk", "slotmerk"),
                                  column("SlotNr", "slotnr"), column("TagId", "tagid"),
                                  column("SleutelNr", "sleutelnr")},
                                 this);
    m_partModel = new TableModel(*RglOnderTable, {column("Omschrijving", "omschrijving"), column("Prys", "prijs")},
                                 this);
    m_labourModel =
        new TableModel(*RglWerkpTable, {column("Omschrijving", "omschrijving"), column("Prys", "prijs")}, this);
    Order2WielerDBGrid->setTableModel(m_bikeModel);
    // Column 2, counted from 0, is Merk: the line stores a brand number and the delegate deals
    // with its name. Inserting a column before it means changing this index.
    Order2WielerDBGrid->setItemDelegateForColumn(2, new BrandDelegate(m_brands, Order2WielerDBGrid));
    RglOnderDBGrid->setTableModel(m_partModel);
    RglWerkpDBGrid->setTableModel(m_labourModel);

    // Registers each grid and its table under a line kind. The checks and dialogs that take a
    // LineKind depend on this pairing.
    addLineView(LineKind::TwoWheeler, Rgl2WielTable, Order2WielerDBGrid);
    addLineView(LineKind::Part, RglOnderTable, RglOnderDBGrid);
    addLineView(LineKind::Labour, RglWerkpTable, RglWerkpDBGrid);

    // Wiring.
    using Self = TInvoerenVerkoopPartForm;
    // One connection covers both directions, because this button toggles when it is switched on
    // and also when Doorlevering switches it off. Unlike clicked, toggled also fires when code
    // changes the choice.
    connect(ParticulierRadioButton, &QRadioButton::toggled, this, guardedSlot(this, &Self::kindChanged));
    connect(TeFactBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::TeFactBitBtnClick));
    connect(NieuweTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Nieuw")); }));
    connect(GebruikteTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Gebruikt")); }));
    connect(InruilenTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Inruil")); }));
    wireDocumentControls(AccesssoiresBitButton, DoorgaanBitButton);
}

// Read once, while the form is built. TeFaktureren goes to the order picker, and the two limits
// decide in SchrijfFactuurTable whether a purchase declaration is needed.
void TInvoerenVerkoopPartForm::readSettings()
{
    const RovenaSettings ini;
    TeFaktureren = ini.read(RovenaIni::TeFactureren);
    InkVerklGrensFiets = limitSetting(ini, RovenaIni::InkVerklGrensFiets);
    InkVerklGrensBromfiets = limitSetting(ini, RovenaIni::InkVerklGrensBromfiets);
}

void TInvoerenVerkoopPartForm::openNormal()
{
    NieuweOrderStap(false);
    MemoBitBtn->setEnabled(false);
}

// Shows the picked invoice and leaves its customer, kind and order number fixed. A number text
// that cannot be read becomes 0 here, and nothing further is set up when showPicked returns false.
void TInvoerenVerkoopPartForm::openPicked()
{
    if (!showPicked(m_mode == Credit, m_picked.FactuurNummer.trimmed().toInt(), m_picked.KlantNummer))
        return;
    // Only the code B, in either case, means delivery; any other kind shows as private. The toggle
    // this may cause has no effect, since kindChanged returns at once outside Normaal.
    const bool delivery = m_picked.FactuurSoort.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
    (delivery ? DoorleveringRadioButton : ParticulierRadioButton)->setChecked(true);
    // VolgNummer continues from the last stored sequence: with lines up to 3 it becomes 3. It also
    // has to be non-zero for DoorgaanBitButtonClick to accept the document.
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    VolgNummer = totals.lastSequence;
    showTotals(totals);

    setCustomerControlsEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ParticulierRadioButton), static_cast<QWidget *>(DoorleveringRadioButton),
                       static_cast<QWidget *>(TeFactBitBtn), static_cast<QWidget *>(MemoBitBtn),
                       static_cast<QWidget *>(NieuweOrderBitBtn), static_cast<QWidget *>(VerwijderenBitBtn)})
        w->setEnabled(false);
    OrderLabel->setText(QStringLiteral("Factuur"));
    lockLinesWhenCredited();
}

// A credit invoice, and the invoice it credits, can only be printed again: the credit settled
// their stock.
void TInvoerenVerkoopPartForm::lockLinesWhenCredited()
{
    // In Credit mode the database is not asked. The grids are disabled along with the buttons, so
    // a line cannot be changed or deleted from there either. This method only switches off, so
    // showPickedAgain can call it repeatedly.
    if (m_mode == Credit || SalesDocuments::isCreditLocked(*m_db, OrderNummer))
        for (QWidget *w : {static_cast<QWidget *>(NieuweTweewielerBitButton),
                           static_cast<QWidget *>(GebruikteTweewielerBitButton),
                           static_cast<QWidget *>(InruilenTweewielerBitButton),
                           static_cast<QWidget *>(AccesssoiresBitButton), static_cast<QWidget *>(WerkzaamhedenBitButton),
                           static_cast<QWidget *>(Order2WielerDBGrid), static_cast<QWidget *>(RglOnderDBGrid),
                           static_cast<QWidget *>(RglWerkpDBGrid)})
            w->setEnabled(false);
}

// Gives makeCredit the step that creates the credit invoice. A number text such as "12a" is
// refused with a message here, instead of going on as invoice 0.
bool TInvoerenVerkoopPartForm::AanmakenCreditOrder()
{
    return makeCredit([this] {
        bool ok = false;
        const int invoice = m_picked.FactuurNummer.trimmed().toInt(&ok);
        if (!ok)
            throw SalesDocuments::DocumentRefused(DocumentMoves::NoInvoiceMessage);
        return DocumentMoves::makeCreditInvoice(*m_db, invoice);
    });
}

// Price and discount are kept apart in their own fields, while the screen shows the single figure
// from totals.amount().
void TInvoerenVerkoopPartForm::showTotals(const SalesDocuments::Totals &totals)
{
    TotaalPrijs = totals.price;
    TotaalKorting = totals.discount;
    TotaalEdit->setText(DutchFormat::amount(totals.amount().toDouble()));
}

// An invoice finished elsewhere shows as it is now, its lines locked when it was credited.
void TInvoerenVerkoopPartForm::showPickedAgain()
{
    showDocument(OrderNummer);
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    VolgNummer = totals.lastSequence;
    showTotals(totals);
    lockLinesWhenCredited();
}

void TInvoerenVerkoopPartForm::continueWithNextOrder()
{
    // Enabled before the new order starts, because NieuweOrderStap may put the focus in ZoekEdit
    // and a disabled field cannot take it.
    setCustomerControlsEnabled(true);
    NieuweOrderStap();
}

// Takes a new order number and clears what belonged to the previous document: customer, totals,
// kind, memo and flags. The number is taken right away, before there is any line. focusCustomer is
// false while the form is still being opened.
void TInvoerenVerkoopPartForm::NieuweOrderStap(bool focusCustomer)
{
    OrderNummer = SalesNumbers::takeOrderNumber(*m_db);
    // Read once per order and kept, so each header rewrite of this order uses the same hourly
    // rate.
    OrderUurtarief = Money::fromDouble(wholeHourlyRate(*m_db));
    m_repairOrder = false;
    // Has to be false before ParticulierRadioButton is checked below. Coming from a delivery order
    // that fires kindChanged, which would otherwise write a header for an order without lines.
    m_hasLines = false;
    showDocument(OrderNummer);
    VolgNummer = 0;
    ZoekEdit->clear();
    lookUpCustomer(QString());
    TotaalPrijs = Money();
    TotaalKorting = Money();
    TotaalEdit->setText(QStringLiteral("0,00"));
    InkoopverklaringNodig = false;
    ParticulierRadioButton->setChecked(true);
    OrderMemo.clear();
    showMemoButton();
    MemoBitBtn->setEnabled(false);
    TeFactBitBtn->setEnabled(true);
    if (focusCustomer)
        ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void TInvoerenVerkoopPartForm::customerShown(bool found)
{
    KlantNrDBEdit->setText(found ? QString::number(m_customer) : QString());
}

// A number handed back by the maintenance screen goes before the text in the search field. With
// nothing handed back and "abc" in the field there is no number to look up, so the form is left
// alone.
void TInvoerenVerkoopPartForm::OnderhoudBitButtonClick()
{
    const QString handedBack = openCustomerMaintenance();
    const QString text = handedBack.isEmpty() ? ZoekEdit->text() : handedBack;
    bool whole = false;
    text.toInt(&whole);
    if (!whole)
        return; // neither a handed-back nor a typed number: the form stays as it was
    // Read again before the look-up, so that it finds a customer added or changed in the
    // maintenance screen.
    KlantTable->refresh();
    setCustomerText(text);
}

// Follows the kind choice in a normal order. A picked invoice keeps its title and its stored kind.
void TInvoerenVerkoopPartForm::kindChanged()
{
    if (m_mode != Normaal)
        return;
    setWindowTitle(ParticulierRadioButton->isChecked() ? QStringLiteral("Verkoop particulier")
                                                       : QStringLiteral("Verkoop doorlevering"));
    // The stored kind follows the choice at once: an order parked or finished right after the
    // switch prints the title it shows.
    if (m_hasLines)
        SchrijfFactuurTable();
}

bool TInvoerenVerkoopPartForm::throughDelivery() const
{
    return DoorleveringRadioButton->isChecked();
}

// A duplicate picked as already posted counts as posted without a query. In the other cases the
// database is asked each time, so a posting made while the form is open is noticed.
bool TInvoerenVerkoopPartForm::isPosted() const
{
    return (m_mode == Duplicaat && m_picked.Doorgeboekt) || SalesDocuments::isPosted(*m_db, OrderNummer);
}

// Collects what rewriteHeader takes from the screen. A new normal order rewrites the kind and does
// not keep the workshop fields. A repair order does the reverse, so its stored kind survives
// although the screen shows Particulier. A duplicate also keeps both.
SalesDocuments::HeaderContext TInvoerenVerkoopPartForm::headerContext() const
{
    SalesDocuments::HeaderContext context;
    context.customer = m_customer;
    context.kind = throughDelivery() ? QStringLiteral("B") : QStringLiteral("P");
    context.hourlyRate = OrderUurtarief;
    context.keepWorkshopFields = m_mode == Duplicaat || m_repairOrder;
    context.rewritesKind = m_mode == Normaal && !m_repairOrder;
    context.today = QDate::currentDate();
    return context;
}

// Brand and type of the current two-wheeler line, cut to 60 characters. Without a line the result
// is empty; a brand number missing from m_brands leaves the part before the slash blank.
QString TInvoerenVerkoopPartForm::MerkType() const
{
    if (!Rgl2WielTable->isActive() || Rgl2WielTable->isEmpty())
        return QString();
    const QString brand = m_brands.value(Rgl2WielTable->field(QStringLiteral("Merk")).asInteger());
    return (brand + QStringLiteral(" / ") + Rgl2WielTable->field(QStringLiteral("Type")).asString()).left(60);
}

// A picked invoice keeps its number whatever its lines do.
bool TInvoerenVerkoopPartForm::numberMayMove() const
{
    // m_hasLines follows the booking rows at each header rewrite, so an order whose last line is
    // deleted may change its number again.
    return m_mode == Normaal && !m_hasLines;
}

std::optional<QString> TInvoerenVerkoopPartForm::editMemo(const QString &memo)
{
    return askMemo<TMemoForm>(memo);
}

bool TInvoerenVerkoopPartForm::mayAddLines(LineKind kind)
{
    return mayOpenLine(kind == LineKind::Part);
}

// The gate for adding a line: a customer must have been found and the document must not be posted.
// partButton changes only the message, which gets a closing full stop. Clearing RegelWijzigen
// makes the dialog that follows start a new line instead of changing one.
bool TInvoerenVerkoopPartForm::mayOpenLine(bool partButton)
{
    if (ZoekEdit->text().isEmpty() || !KlantGevonden) {
        Prompts::information(NoCustomerMessage);
        return false;
    }
    if (isPosted()) {
        Prompts::error(partButton ? SalesDocuments::PostedMessage + QLatin1Char('.') : SalesDocuments::PostedMessage);
        return false;
    }
    RegelWijzigen = false;
    return true;
}

void TInvoerenVerkoopPartForm::twoWheelerButton(const QString &soort)
{
    if (!mayOpenLine(false))
        return;
    // Set only once the line is allowed, and before the dialog opens, so a refused click leaves
    // the previous kind in place.
    TweewielerSoort = soort;
    openLineDialog(LineKind::TwoWheeler);
}

// The gate for changing an existing line, with the same customer and posting checks as
// mayOpenLine. It leaves RegelWijzigen untouched.
bool TInvoerenVerkoopPartForm::mayChangeLine(LineKind kind)
{
    // An empty grid has no line to change, whoever the customer is.
    if (!hasCurrentLine(kind))
        return false;
    if (ZoekEdit->text().isEmpty() || !KlantGevonden) {
        Prompts::information(NoCustomerMessage);
        return false;
    }
    if (isPosted()) {
        Prompts::error(SalesDocuments::PostedMessage);
        return false;
    }
    return true;
}

// Brings the header in line with the stored lines, and returns false when writeOwn did not write
// it. The declaration flag and the totals on screen are refreshed before that, so they are up to
// date even then; m_hasLines and the buttons change only after a successful write.
bool TInvoerenVerkoopPartForm::SchrijfFactuurTable()
{
    InkoopverklaringNodig =
        SalesDocuments::needsPurchaseDeclaration(*m_db, OrderNummer, InkVerklGrensFiets, InkVerklGrensBromfiets);
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    showTotals(totals);
    // loaded() passes on the state in which this form read the document, so that a document
    // finished elsewhere in the meantime is refused instead of overwritten.
    if (!writeOwn([this] { SalesDocuments::rewriteHeader(*m_db, OrderNummer, headerContext(), loaded()); }))
        return false;
    m_hasLines = totals.bookingRows > 0;
    // A duplicate or credit keeps its memo and its picker switched off.
    if (m_mode != Normaal)
        return true;
    // The two buttons exclude each other. With one booking row the memo is available and picking
    // another order is not; once the last row is gone it is the other way round.
    MemoBitBtn->setEnabled(totals.bookingRows > 0);
    TeFactBitBtn->setEnabled(totals.bookingRows == 0);
    return true;
}

// Lets the user replace the still empty order by an open one. VolgNummer other than 0 means this
// order has had lines, and then nothing happens. reloadOrder runs after the picker closes, whether
// or not an order was chosen.
void TInvoerenVerkoopPartForm::TeFactBitBtnClick()
{
    if (VolgNummer != 0)
        return;
    OrderGekozen = false;
    {
        auto picker = ModalForms::create<TTeFactForm>(*m_db, TeFaktureren);
        ModalForms::show(picker.get());
        if (picker->OrderGekozen) {
            OrderGekozen = true;
            OrderNummer = picker->OrderNummer;
            m_hasLines = true; // an open order: one finished meanwhile is refused at the first write
            // Soort holds either the word Particulier, which marks a repair order here, or a kind
            // code such as B. The flag makes headerContext keep the workshop fields and the stored
            // kind.
            m_repairOrder = picker->Soort == QLatin1String("Particulier");
            // The document and its customer are set before the kind button. If that button
            // toggles, kindChanged rewrites the header at once, as m_hasLines is already true, and
            // it must do so for the picked order.
            showDocument(OrderNummer);
            setCustomerText(QString::number(picker->Klant));
            const bool delivery = picker->Soort.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
            (delivery ? DoorleveringRadioButton : ParticulierRadioButton)->setChecked(true);
            OrderMemo = picker->Memo;
            showMemoButton();
            setCustomerControlsEnabled(false);
            MemoBitBtn->setEnabled(true);
            TeFactBitBtn->setEnabled(false);
        }
    }
    reloadOrder();
}

// Finishing: the dialog records and prints; only a document it recorded goes on to the after-sale
// documents, the customer's account and the next order. Closed any other way, nothing changes.
void TInvoerenVerkoopPartForm::DoorgaanBitButtonClick()
{
    // Returns nothing, so the checks below can show the message, put the cursor back in the search
    // field and leave in one statement.
    const auto refuse = [this](const QString &message) {
        Prompts::information(message);
        ZoekEdit->setFocus(Qt::OtherFocusReason);
    };
    if (ZoekEdit->text().isEmpty() || !KlantGevonden)
        return refuse(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
    if (VolgNummer == 0)
        return refuse(QStringLiteral("Er zijn geen orderregels ingevoerd"));
    const std::optional<SalesDocuments::Dates> dates = SalesDocuments::storedDates(*m_db, OrderNummer);
    // No stored dates can mean two things. If a header with a status had been loaded, the document
    // was finished elsewhere since, and the form shows that. Otherwise there is no header to
    // finish, which the next check reports.
    if (!dates && loaded().status()) {
        Prompts::error(SalesDocuments::finishedElsewhereMessage(OrderNummer, loaded()));
        showFinishedElsewhere();
        return;
    }
    if (!dates)
        return refuse(DocumentMoves::NoHeaderMessage);
    // The invoice is printed for the customer on screen: one chosen since the last line was saved
    // goes into the header first, under its lock as a line's save writes it.
    if (SalesDocuments::headerCustomer(*m_db, OrderNummer) != customerNumber() && !SchrijfFactuurTable())
        return;
    // Cleared before the dialog, which receives this form. A value left from the previous order
    // would make AfterSaleSteps look for the lines under NieuwFactuurNummer.
    DirectFactureren = false;
    FactuurDatum = dates->datum;
    AfleverDatum = dates->afleverdatum;

    bool finished = false;
    {
        auto dialog = ModalForms::create<TOrderFaktuurForm>(*this);
        ModalForms::show(dialog.get());
        // Copied out before the dialog is destroyed at the end of this block.
        finished = dialog->Afgerond;
    }
    if (!finished)
        return afterUnfinishedDialog();
    if (m_mode != Credit)
        AfterSaleSteps();
    // The document has been recorded by now, so a database error here is shown but does not hold
    // up the next order or the closing of the form.
    if (!RekeningnummerEdit->text().trimmed().isEmpty()) {
        try {
            SaleFinishing::writeAccount(*m_db, m_customer, RekeningnummerEdit->text());
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
        }
    }
    if (m_mode == Normaal)
        continueWithNextOrder();
    else
        accept();
}

// Each two-wheeler line in turn, through the scratch table, to the purchase declaration, the
// cards and the insurance. A step nobody provides yet is told once. A reprint never reaches the
// insurance, nor does a line that has its policy already.
void TInvoerenVerkoopPartForm::AfterSaleSteps()
{
    // A sale invoiced directly has its lines under the new invoice number, so the order number
    // would no longer find them.
    const int document = DirectFactureren ? NieuwFactuurNummer : OrderNummer;
    // The rows are read by position further on: 0 is VolgNr, 1 ArtikelSoort, 2 Service, 3 Garantie
    // and 4 Verzekering. The order by VolgNr makes the documents come out in line order.
    const QList<SqlRow> lines = m_db->select(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %1")
            .arg(Database::quoteIdentifier(QStringLiteral("VolgNr")),
                 Database::quoteIdentifier(QStringLiteral("ArtikelSoort")),
                 Database::quoteIdentifier(QStringLiteral("Service")),
                 Database::quoteIdentifier(QStringLiteral("Garantie")),
                 Database::quoteIdentifier(QStringLiteral("Verzekering")),
                 Database::quoteIdentifier(QStringLiteral("RGL2WIEL")),
                 Database::quoteIdentifier(QStringLiteral("FactuurNr"))),
        {document});
    SaleScratchTable scratch(*m_db);
    // A table that went with a lost connection is no table to drop.
    const auto dropScratch = [&scratch] {
        try {
            scratch.VerwijderenTempTabel();
        } catch (const ConnectionLost &) {
        }
    };
    // Removes a scratch table an earlier run may have left on this connection. The same call after
    // the loop clears up the last one.
    dropScratch();
    bool told = false;
    const auto run = [&told](AfterSale::Step step, AfterSale::Context &context) {
        // The step comes first in the condition, so it is still run after the message has been
        // shown; told only limits the message to one for all lines together.
        if (!AfterSale::run(step, context) && !told) {
            told = true;
            NogNietGereleased();
        }
    };
    const auto is = [](const QVariant &value) { return value.toString().trimmed() == QLatin1String("J"); };
    // The scratch row of a line lives in the connection: one lost with the server takes what the
    // documents wrote into it along. The sale itself is saved; the other lines go on.
    QStringList lost;
    QString lostMessage;
    for (const SqlRow &line : lines) {
        // The try stands inside the loop and the scratch table is made anew for each line, so a
        // line whose row was lost does not take the later ones with it.
        try {
            scratch.AanmakenTempTabel();
            scratch.fill(document, line.value(0).toInt(), document);
            AfterSale::Context context{*this, *scratch.TempTabel, document};
            // A trade-in line gets its purchase declaration only when the number asked for is
            // above zero.
            if (SalesKinds::isTradeIn(line.value(1).toString().trimmed()) && AantalInkoopverklaringen > 0)
                run(AfterSale::Step::PurchaseDeclaration, context);
            // Service J with Garantie J gives the combined card, and with Garantie N the service
            // card alone. Any other Garantie gives no card, nor does a line without Service J,
            // whatever its Garantie says.
            if (is(line.value(2))) {
                const QString garantie = line.value(3).toString().trimmed();
                if (garantie == QLatin1String("J"))
                    run(AfterSale::Step::ServiceWarrantyCard, context);
                else if (garantie == QLatin1String("N"))
                    run(AfterSale::Step::ServiceCard, context);
            }
            if (is(line.value(4)) && m_mode != Duplicaat &&
                scratch.TempTabel->field(QStringLiteral("Polisnummer")).asString().trimmed().isEmpty())
                run(AfterSale::Step::Insurance, context);
            // The finishing left the document an invoice when it invoiced it now.
            scratch.writeBack(DirectFactureren ? SalesDocuments::Loaded::withStatus(1) : loaded());
        } catch (const SaleScratchTable::RowLost &error) {
            lost << line.value(0).toString();
            lostMessage = error.message();
        } catch (const ConnectionLost &error) {
            lost << line.value(0).toString();
            lostMessage = error.message();
        }
    }
    // The message names the lines that failed, for example "2, 3", but carries only the last error
    // text, because lostMessage is overwritten by each failure.
    dropScratch();
    if (!lost.isEmpty())
        Prompts::error(lostMessage +
                       QStringLiteral("\nDe verkoop is opgeslagen; de documenten van tweewielerregel %1 "
                                      "zijn niet volledig gemaakt en een polisnummer dat daarbij is "
                                      "ingevuld staat niet bij de regel. Maak ze zo nodig opnieuw met "
                                      "een duplicaat.")
                           .arg(lost.join(QStringLiteral(", "))));
}

