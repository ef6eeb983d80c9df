#include "sales/VerkPart.h"

#include "masterdata/BrandDelegate.h"
#include "masterdata/klant.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/DocumentMoves.h"
#include "sales/LineDialogs.h"
#include "sales/AfterSale.h"
#include "sales/MemoInv.h"
#include "sales/OrderFak.h"
#include "sales/SaleFinishing.h"
#include "sales/SaleScratch.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"
#include "sales/TeFact.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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
const QString Normaal = QStringLiteral("Normaal");
const QString Duplicaat = QStringLiteral("Duplicaat");
const QString Credit = QStringLiteral("Credit");
const QString Verkoop = QStringLiteral("Verkoop");
const QString NoCustomerMessage = QStringLiteral("Eerst klantgegevens invoeren !");
const QString NoLineMessage = QStringLiteral("Er is geen juiste regel geselecteerd");

ModelColumn column(const char *field, const char *title)
{
    return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
}

QLineEdit *readOnlyEdit(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The document number and the total: right-aligned on pale yellow.
QLineEdit *figureEdit(const char *name)
{
    QLineEdit *edit = readOnlyEdit(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
    return edit;
}

// A limit of the settings file: trimmed, with decimal comma; empty (or not an amount) is 0.
Money limitSetting(const RovenaSettings &ini, const RovenaIni::Key &key)
{
    const std::optional<double> value = DutchFormat::parseAmount(ini.read(key).trimmed());
    return value ? Money::fromDouble(*value) : Money();
}

// The main window's repeat settings; without a main window (a form opened on its own) a dialog
// opens once.
bool repeats(LineKind kind)
{
    if (!Hoofdmenu)
        return false;
    return kind == LineKind::Part ? Hoofdmenu->HerhalenAccessoires : Hoofdmenu->HerhalenWerkplaats;
}

bool *stopFlag(LineKind kind)
{
    if (!Hoofdmenu)
        return nullptr;
    return kind == LineKind::Part ? &Hoofdmenu->StopHerhalenAccessoires : &Hoofdmenu->StopHerhalenWerkzaamheden;
}
} // namespace

TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm() : TInvoerenVerkoopPartForm(Normaal, PickedInvoice{}) {}

TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm(PickedInvoice picked)
    : TInvoerenVerkoopPartForm(InvoerModus, std::move(picked))
{
}

TInvoerenVerkoopPartForm::TInvoerenVerkoopPartForm(const QString &mode, PickedInvoice picked)
    : KlantTable(RovenaDataModule->KlantTable(this)), MerkenTable(RovenaDataModule->MerkenTable(this)),
      Rgl2WielTable(RovenaDataModule->Rgl2wielTable(this)), RglOnderTable(RovenaDataModule->RglOnderTable(this)),
      RglWerkpTable(RovenaDataModule->RglWerkpTable(this)), m_db(RovenaDataModule->RovenaDataBase.get()),
      m_mode(mode == Duplicaat || mode == Credit ? mode : Normaal), m_picked(std::move(picked))
{
    setObjectName(QStringLiteral("InvoerenVerkoopPartForm"));
    setWindowTitle(QStringLiteral("Verkoop particulier"));
    buildControls();
    readSettings();
    ZoekBron = Verkoop;
    CustomerFormOpener::install(Verkoop, this);

    const bool opened = runGuarded([this] {
        KlantTable->open();
        MerkenTable->open();
        m_brands = BrandDelegate::readBrands(*m_db);
        if (m_mode == Normaal)
            openNormal();
        else
            openPicked();
    });
    if (!opened)
        NietOpenen = true;
}

TInvoerenVerkoopPartForm::~TInvoerenVerkoopPartForm()
{
    if (ZoekBron == Verkoop) { // a form that never opened
        ZoekBron.clear();
        OpenVanuitOrder = false;
    }
    for (Table *table : {KlantTable, Rgl2WielTable, RglOnderTable, RglWerkpTable})
        table->disconnect(this);
}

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
    Order2WielerDBGrid->setItemDelegateForColumn(2, new BrandDelegate(m_brands, Order2WielerDBGrid));
    RglOnderDBGrid->setTableModel(m_partModel);
    RglWerkpDBGrid->setTableModel(m_labourModel);

    // Wiring.
    using Self = TInvoerenVerkoopPartForm;
    connect(OnderhoudBitButton, &QPushButton::clicked, this, guardedSlot(this, &Self::OnderhoudBitButtonClick));
    connect(ParticulierRadioButton, &QRadioButton::toggled, this, guardedSlot(this, &Self::kindChanged));
    connect(TeFactBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::TeFactBitBtnClick));
    connect(MemoBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::MemoBitBtnClick));
    connect(NieuweTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Nieuw")); }));
    connect(GebruikteTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Gebruikt")); }));
    connect(InruilenTweewielerBitButton, &QPushButton::clicked, this,
            guardedSlot([this] { twoWheelerButton(QStringLiteral("Inruil")); }));
    connect(AccesssoiresBitButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayOpenLine(true))
                    repeatLines(LineKind::Part);
            }));
    connect(WerkzaamhedenBitButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayOpenLine(false))
                    repeatLines(LineKind::Labour);
            }));
    // Also a double click beside the rows: an empty grid says so.
    for (LineKind kind : {LineKind::TwoWheeler, LineKind::Part, LineKind::Labour})
        lineGrid(kind)->viewport()->installEventFilter(this);
    connect(DoorgaanBitButton, &QPushButton::clicked, this, guardedSlot(this, &Self::DoorgaanBitButtonClick));
    connect(NieuweOrderBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::NieuweOrderBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::VerwijderenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    routeFormKeys(this);
}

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

void TInvoerenVerkoopPartForm::openPicked()
{
    if (m_mode == Credit) {
        if (!AanmakenCreditOrder()) {
            NietOpenen = true;
            return;
        }
    } else {
        OrderNummer = m_picked.FactuurNummer.trimmed().toInt();
    }
    NieuwFactuurNummer = OrderNummer;
    // An invoice that is gone takes no write either: it is expected as an invoice.
    m_pickedStatus = SalesDocuments::status(*m_db, OrderNummer).value_or(1);
    showDocument(OrderNummer);
    setCustomerText(QString::number(m_picked.KlantNummer));
    const bool delivery = m_picked.FactuurSoort.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
    (delivery ? DoorleveringRadioButton : ParticulierRadioButton)->setChecked(true);
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    VolgNummer = totals.lastSequence;
    TotaalPrijs = totals.price;
    TotaalKorting = totals.discount;
    TotaalEdit->setText(DutchFormat::amount(totals.amount().toDouble()));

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
    if (m_mode == Credit || SalesDocuments::isCreditLocked(*m_db, OrderNummer))
        for (QWidget *w : {static_cast<QWidget *>(NieuweTweewielerBitButton),
                           static_cast<QWidget *>(GebruikteTweewielerBitButton),
                           static_cast<QWidget *>(InruilenTweewielerBitButton),
                           static_cast<QWidget *>(AccesssoiresBitButton), static_cast<QWidget *>(WerkzaamhedenBitButton),
                           static_cast<QWidget *>(Order2WielerDBGrid), static_cast<QWidget *>(RglOnderDBGrid),
                           static_cast<QWidget *>(RglWerkpDBGrid)})
            w->setEnabled(false);
}

bool TInvoerenVerkoopPartForm::AanmakenCreditOrder()
{
    bool ok = false;
    const int invoice = m_picked.FactuurNummer.trimmed().toInt(&ok);
    try {
        if (!ok)
            throw SalesDocuments::DocumentRefused(DocumentMoves::NoInvoiceMessage);
        OrderNummer = DocumentMoves::makeCreditInvoice(*m_db, invoice);
        return true;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    } catch (const AmountOutOfRange &error) {
        Prompts::error(error.message());
    }
    return false;
}

void TInvoerenVerkoopPartForm::NieuweOrderStap(bool focusCustomer)
{
    OrderNummer = SalesNumbers::takeOrderNumber(*m_db);
    OrderUurtarief = Money::fromDouble(systemHourlyRate(*m_db));
    m_repairOrder = false;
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

void TInvoerenVerkoopPartForm::showDocument(int number)
{
    m_shownNumber = number;
    OrdernummerEdit->setText(QString::number(number));
    for (Table *table : {Rgl2WielTable, RglOnderTable, RglWerkpTable}) {
        table->clearFilters();
        table->addFilter(QStringLiteral("FactuurNr"), Table::FilterOp::Equal, number);
        if (table->isActive())
            table->refresh();
        else
            table->open();
    }
}

void TInvoerenVerkoopPartForm::refreshLines()
{
    for (Table *table : {Rgl2WielTable, RglOnderTable, RglWerkpTable})
        table->refresh();
}

// Runs one write of the form's own on its document. One that another workstation finished
// meanwhile refuses it: that is said once the write's transaction is gone, and the form shows what
// is there now.
bool TInvoerenVerkoopPartForm::writeOwn(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        Prompts::error(gone.message());
        showFinishedElsewhere();
        return false;
    }
}

// The document on screen was finished elsewhere (its message has been shown): an order makes way
// for the next new one; an invoice shows as it is now, its lines locked when it was credited.
void TInvoerenVerkoopPartForm::showFinishedElsewhere()
{
    m_finishedElsewhere = false;
    if (m_mode == Normaal) {
        setCustomerControlsEnabled(true);
        NieuweOrderStap();
        return;
    }
    showDocument(OrderNummer);
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    VolgNummer = totals.lastSequence;
    TotaalPrijs = totals.price;
    TotaalKorting = totals.discount;
    TotaalEdit->setText(DutchFormat::amount(totals.amount().toDouble()));
    lockLinesWhenCredited();
}

void TInvoerenVerkoopPartForm::customerShown(bool found)
{
    KlantNrDBEdit->setText(found ? QString::number(m_customer) : QString());
}

void TInvoerenVerkoopPartForm::OnderhoudBitButtonClick()
{
    OpenVanuitOrder = true;
    KlantUitOnderhoud.clear();
    {
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>(*m_db);
        ModalForms::show(form.get());
    }
    const QString text = KlantUitOnderhoud.isEmpty() ? ZoekEdit->text() : KlantUitOnderhoud;
    bool whole = false;
    text.toInt(&whole);
    if (!whole)
        return; // neither a handed-back nor a typed number: the form stays as it was
    KlantTable->refresh();
    setCustomerText(text);
}

QString TInvoerenVerkoopPartForm::ZoekEditText() const
{
    return ZoekEdit->text();
}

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

bool TInvoerenVerkoopPartForm::isPosted() const
{
    return (m_mode == Duplicaat && m_picked.Doorgeboekt) || SalesDocuments::isPosted(*m_db, OrderNummer);
}

// An order has a header from its first line on (numberForSave confirms the number of that line);
// a picked invoice is the one the picker showed.
SalesDocuments::Loaded TInvoerenVerkoopPartForm::loaded() const
{
    if (m_mode != Normaal)
        return SalesDocuments::Loaded::withStatus(m_pickedStatus);
    return m_hasLines ? SalesDocuments::Loaded::withStatus(0) : SalesDocuments::Loaded::newOrder();
}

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

int TInvoerenVerkoopPartForm::numberForSave(Database &db)
{
    if (m_mode != Normaal || m_hasLines)
        return OrderNummer;
    OrderNummer = SalesDocuments::confirmNewOrderNumber(db, OrderNummer);
    OrdernummerEdit->setText(QString::number(OrderNummer));
    return OrderNummer;
}

void TInvoerenVerkoopPartForm::giveBackLineNumber(int sequence)
{
    if (sequence == VolgNummer)
        --VolgNummer;
}

Table *TInvoerenVerkoopPartForm::lineTable(LineKind kind) const
{
    return kind == LineKind::TwoWheeler ? Rgl2WielTable : kind == LineKind::Part ? RglOnderTable : RglWerkpTable;
}

DataGrid *TInvoerenVerkoopPartForm::lineGrid(LineKind kind) const
{
    return kind == LineKind::TwoWheeler ? Order2WielerDBGrid
           : kind == LineKind::Part     ? RglOnderDBGrid
                                        : RglWerkpDBGrid;
}

std::optional<int> TInvoerenVerkoopPartForm::currentLine(LineKind kind) const
{
    Table *table = lineTable(kind);
    if (!table->isActive() || table->isEmpty())
        return std::nullopt;
    return table->field(QStringLiteral("VolgNr")).asInteger();
}

QString TInvoerenVerkoopPartForm::MerkType() const
{
    if (!Rgl2WielTable->isActive() || Rgl2WielTable->isEmpty())
        return QString();
    const QString brand = m_brands.value(Rgl2WielTable->field(QStringLiteral("Merk")).asInteger());
    return (brand + QStringLiteral(" / ") + Rgl2WielTable->field(QStringLiteral("Type")).asString()).left(60);
}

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

void TInvoerenVerkoopPartForm::openLineOnce(LineKind kind)
{
    openLineDialog(kind);
    afterLineDialog(kind);
}

bool TInvoerenVerkoopPartForm::openLineDialog(LineKind kind)
{
    m_hadLinesBeforeDialog = m_hasLines;
    m_volgNummerBeforeDialog = VolgNummer;
    return LineDialogs::open(kind, this, *this);
}

// The first line may have moved the order onto another number (numberForSave).
void TInvoerenVerkoopPartForm::afterLineDialog(LineKind kind)
{
    if (m_finishedElsewhere) {
        showFinishedElsewhere();
        return;
    }
    // Until a new order's first line is saved nothing under its number is this form's: rows there
    // belong to a document re-keyed onto it meanwhile. A dialog that saved nothing leaves the screen
    // as it was; a number its failed save moved on to went back to the counter with the rollback, so
    // the order returns to its own number (the next save moves it again) rather than keep one that
    // another workstation may be handed.
    if (m_mode == Normaal && !m_hadLinesBeforeDialog && VolgNummer <= m_volgNummerBeforeDialog) {
        OrderNummer = m_shownNumber;
        OrdernummerEdit->setText(QString::number(OrderNummer));
        return;
    }
    if (m_shownNumber != OrderNummer)
        showDocument(OrderNummer);
    else
        lineTable(kind)->refresh();
    SchrijfFactuurTable();
}

void TInvoerenVerkoopPartForm::twoWheelerButton(const QString &soort)
{
    if (!mayOpenLine(false))
        return;
    TweewielerSoort = soort;
    openLineOnce(LineKind::TwoWheeler);
}

// The part and labour dialogs reopen after every save while the shop wants them to, until the
// user cancels one (the dialog then sets the stop flag).
void TInvoerenVerkoopPartForm::repeatLines(LineKind kind)
{
    bool *stop = stopFlag(kind);
    if (stop)
        *stop = false;
    for (;;) {
        const bool shown = openLineDialog(kind);
        afterLineDialog(kind);
        if (!shown || !repeats(kind) || (stop && *stop))
            break;
    }
}

void TInvoerenVerkoopPartForm::gridDoubleClicked(LineKind kind)
{
    RegelWijzigen = false;
    if (ZoekEdit->text().isEmpty() || !KlantGevonden) {
        Prompts::information(NoCustomerMessage);
        return;
    }
    if (!currentLine(kind)) {
        Prompts::information(NoLineMessage);
        return;
    }
    if (isPosted()) {
        Prompts::error(SalesDocuments::PostedMessage);
        return;
    }
    RegelWijzigen = true;
    openLineOnce(kind);
}

void TInvoerenVerkoopPartForm::SchrijfFactuurTable()
{
    InkoopverklaringNodig =
        SalesDocuments::needsPurchaseDeclaration(*m_db, OrderNummer, InkVerklGrensFiets, InkVerklGrensBromfiets);
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    TotaalPrijs = totals.price;
    TotaalKorting = totals.discount;
    TotaalEdit->setText(DutchFormat::amount(totals.amount().toDouble()));
    if (!writeOwn([this] { SalesDocuments::rewriteHeader(*m_db, OrderNummer, headerContext(), loaded()); }))
        return;
    m_hasLines = totals.bookingRows > 0;
    // A duplicate or credit keeps its memo and its picker switched off.
    if (m_mode != Normaal)
        return;
    MemoBitBtn->setEnabled(totals.bookingRows > 0);
    TeFactBitBtn->setEnabled(totals.bookingRows == 0);
}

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
            m_repairOrder = picker->Soort == QLatin1String("Particulier");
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
    refreshLines();
    VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
    SchrijfFactuurTable();
}

void TInvoerenVerkoopPartForm::showMemoButton()
{
    const bool memo = !OrderMemo.isEmpty();
    MemoBitBtn->setText(memo ? QStringLiteral("&Memo") : QStringLiteral("&Maak memo"));
    MemoBitBtn->setStyleSheet(memo ? QStringLiteral("QPushButton:enabled { color: red; }")
                                   : QStringLiteral("QPushButton:enabled { color: black; }"));
}

void TInvoerenVerkoopPartForm::MemoBitBtnClick()
{
    if (VolgNummer == 0)
        return;
    {
        auto memo = ModalForms::create<TMemoForm>(OrderMemo);
        if (ModalForms::show(memo.get()) == QDialog::Accepted)
            OrderMemo = memo->tekst();
    }
    showMemoButton();
    writeOwn([this] { SalesDocuments::writeMemo(*m_db, OrderNummer, OrderMemo, loaded()); });
}

void TInvoerenVerkoopPartForm::NieuweOrderBitBtnClick()
{
    setCustomerControlsEnabled(true);
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn nog geen orderregels ingevoerd"));
        return;
    }
    NieuweOrderStap();
}

// Finishing: the dialog records and prints; only a document it recorded goes on to the after-sale
// documents, the customer's account and the next order. Closed any other way, nothing changes.
void TInvoerenVerkoopPartForm::DoorgaanBitButtonClick()
{
    const auto refuse = [this](const QString &message) {
        Prompts::information(message);
        ZoekEdit->setFocus(Qt::OtherFocusReason);
    };
    if (ZoekEdit->text().isEmpty() || !KlantGevonden)
        return refuse(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
    if (VolgNummer == 0)
        return refuse(QStringLiteral("Er zijn geen orderregels ingevoerd"));
    const std::optional<SalesDocuments::Dates> dates = SalesDocuments::storedDates(*m_db, OrderNummer);
    if (!dates && loaded().status()) {
        Prompts::error(SalesDocuments::finishedElsewhereMessage(OrderNummer, loaded()));
        showFinishedElsewhere();
        return;
    }
    if (!dates)
        return refuse(DocumentMoves::NoHeaderMessage);
    DirectFactureren = false;
    FactuurDatum = dates->datum;
    AfleverDatum = dates->afleverdatum;

    bool finished = false;
    {
        auto dialog = ModalForms::create<TOrderFaktuurForm>(*this);
        ModalForms::show(dialog.get());
        finished = dialog->Afgerond;
    }
    if (!finished) {
        if (m_finishedElsewhere)
            showFinishedElsewhere();
        else
            refreshLines();
        return;
    }
    if (m_mode != Credit)
        AfterSaleSteps();
    if (!RekeningnummerEdit->text().trimmed().isEmpty()) {
        try {
            SaleFinishing::writeAccount(*m_db, m_customer, RekeningnummerEdit->text());
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
        }
    }
    if (m_mode == Normaal) {
        setCustomerControlsEnabled(true);
        NieuweOrderStap();
    } else {
        accept();
    }
}

// Each two-wheeler line in turn, through the scratch table, to the purchase declaration, the
// cards and the insurance. A step nobody provides yet is told once. A reprint never reaches the
// insurance, nor does a line that has its policy already.
void TInvoerenVerkoopPartForm::AfterSaleSteps()
{
    const int document = DirectFactureren ? NieuwFactuurNummer : OrderNummer;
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
    scratch.VerwijderenTempTabel();
    bool told = false;
    const auto run = [&told](AfterSale::Step step, AfterSale::Context &context) {
        if (!AfterSale::run(step, context) && !told) {
            told = true;
            NogNietGereleased();
        }
    };
    const auto is = [](const QVariant &value) { return value.toString().trimmed() == QLatin1String("J"); };
    for (const SqlRow &line : lines) {
        scratch.AanmakenTempTabel();
        scratch.fill(document, line.value(0).toInt(), document);
        AfterSale::Context context{*this, *scratch.TempTabel, document};
        if (SalesKinds::isTradeIn(line.value(1).toString().trimmed()) && AantalInkoopverklaringen > 0)
            run(AfterSale::Step::PurchaseDeclaration, context);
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
    }
    scratch.VerwijderenTempTabel();
}

void TInvoerenVerkoopPartForm::VerwijderenBitBtnClick()
{
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn geen orderregels ingevoerd"));
        return;
    }
    if (!Prompts::yesNo(QStringLiteral("Wilt u alle regels verwijderen van de order ??")))
        return;
    try {
        if (!writeOwn([this] { DocumentMoves::deleteOrder(*m_db, OrderNummer, loaded()); }))
            return;
    } catch (const SalesDocuments::DocumentRefused &refused) {
        // Nothing was deleted: the order stays on screen as it was, a picked one with its customer.
        Prompts::error(refused.message());
        refreshLines();
        return;
    }
    setCustomerControlsEnabled(true);
    NieuweOrderStap();
}

bool TInvoerenVerkoopPartForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (LineKind kind : {LineKind::TwoWheeler, LineKind::Part, LineKind::Labour})
            if (watched == lineGrid(kind)->viewport()) {
                runGuarded([this, kind] { gridDoubleClicked(kind); });
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress &&
        handleCustomerKey(static_cast<QKeyEvent *>(event), qobject_cast<QWidget *>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TInvoerenVerkoopPartForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleCustomerKey(event, QApplication::focusWidget()))
        QDialog::keyPressEvent(event);
}

void TInvoerenVerkoopPartForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (m_mode == Normaal ? static_cast<QWidget *>(ZoekEdit) : DoorgaanBitButton)->setFocus(Qt::OtherFocusReason);
    ClearRememberedCustomerSearch();
}

bool TInvoerenVerkoopPartForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        ClearRememberedCustomerSearch();
        (m_mode == Normaal ? static_cast<QWidget *>(ZoekEdit) : DoorgaanBitButton)->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::event(event);
}

void TInvoerenVerkoopPartForm::done(int result)
{
    ZoekBron.clear();
    OpenVanuitOrder = false;
    CustomerFormOpener::install(Verkoop, nullptr);
    QDialog::done(result);
}
