/*
 * Drives the repair screen: it builds the controls, opens a new order or a picked note, and writes
 * what the edits hold to the header. The edits are the working copy of the bike, mechanic and
 * planning; headerContext gathers them and SchrijfFactuurTable stores them, while showHeaderFields
 * goes the other way. OrderNummer ties header and lines together, and VolgNummer, 0 while the
 * order has no line, decides whether a look-up may replace the order and whether it can be
 * finished. Controls must exist and the mechanics be loaded before any order is shown.
 */
#include "workshop/Repar.h"

#include "masterdata/KlHisTw.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"
#include "shell/HourlyRate.h"
#include "shell/Menu.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"
#include "workshop/MemoRep.h"
#include "workshop/OndWerk.h"
#include "workshop/RepairDateRule.h"
#include "workshop/WerkFakt.h"
#include "workshop/ZknOpBc.h"
#include "workshop/ZknOpRep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TReparatiesForm *ReparatiesForm = nullptr;

using LineKind = SalesDocuments::LineKind;
using FormWidgets::named;

namespace
{
const QString NormaalRep = QStringLiteral("NormaalRep");
const QString Reparaties = QStringLiteral("Reparaties");
const QString TimeFormat = QStringLiteral("hh:mm");

// The texts go through fromLatin1, so a title with characters outside ASCII, typed in a UTF-8
// source, would come out garbled.
ModelColumn column(const char *field, const char *title, const char *format = "")
{
    return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString::fromLatin1(format)};
}

// Runs while the base class is being constructed, so it can use nothing of the form itself.
DocumentForm::Settings formSettings()
{
    DocumentForm::Settings settings;
    settings.objectName = QStringLiteral("ReparatiesForm");
    settings.caption = QStringLiteral("Reparaties");
    settings.zoekBron = Reparaties;
    settings.normalMode = NormaalRep;
    // Pointers to members of the main menu, not values: nothing is read from the menu here.
    settings.repeatParts = &THoofdmenu::HerhalenOnderdelen;
    settings.repeatLabour = &THoofdmenu::HerhalenWerkzaamheden;
    settings.focusCustomerWhenNothingToPark = true;
    return settings;
}

// Enables a button again however the step that disabled it ends.
struct Reenable {
    // Used when the scope ends, so the button must outlive the scope that holds this object.
    QPushButton *button;
    ~Reenable() { button->setEnabled(true); }
};
} // namespace

// The empty note has 0 for both numbers; in this mode the opening step goes to nextOrder, which
// does not look at it.
TReparatiesForm::TReparatiesForm() : TReparatiesForm(NormaalRep, PickedRepairNote{}) {}

// InvoerModus must be set before the form is created. Only the exact text "CreditRep" gives a
// credit; any other value opens the note as a duplicate.
TReparatiesForm::TReparatiesForm(const PickedRepairNote &picked)
    : TReparatiesForm(InvoerModus == QLatin1String("CreditRep") ? QStringLiteral("CreditRep")
                                                                 : QStringLiteral("DuplicaatRep"),
                      picked)
{
}

TReparatiesForm::TReparatiesForm(const QString &mode, const PickedRepairNote &picked)
    : DocumentForm(mode, formSettings()), FactuurTable(RovenaDataModule->FactuurTable(this)),
      FactrglTable(RovenaDataModule->FactrglTable(this)), m_picked(picked)
{
    // Comes first because everything below, from the licence plate edit to the opening step, uses
    // widgets that are created here.
    buildControls();
    install();
    if (Hoofdmenu && Hoofdmenu->VerkoopBromfietsen == QLatin1String("NEE"))
        KentekenEdit->setEnabled(false);

    // The mechanics are loaded before either branch: nextOrder selects the first item and
    // openPicked looks up the note's mechanic by number, and both would find an empty box
    // otherwise.
    openDocument([this] {
        fillMechanics();
        if (normal())
            nextOrder();
        else
            openPicked();
    });
}

// Credits the note in m_picked, so it only has something to work on in a form made from a picker's
// choice; the default constructor leaves 0 there.
bool TReparatiesForm::AanmakenCreditOrder()
{
    return makeCredit([this] {
        return DocumentMoves::makeCreditInvoice(*m_db, m_picked.factuurNummer, QDate::currentDate(),
                                                DocumentMoves::Payment::Left);
    });
}

// The picked note, or its new credit note, on screen with its header's bike, mechanic, planning
// and hourly rate; only what may change stays enabled.
void TReparatiesForm::openPicked()
{
    // Everything below reads by OrderNummer or from FactuurTable, and neither is set in this
    // method, so this call has to come first and a refusal has to end the opening.
    if (!showPicked(m_mode == QLatin1String("CreditRep"), m_picked.factuurNummer, m_picked.klantNummer))
        return;
    showHeaderFields();
    // The rate stored with the note replaces the current one. headerContext sends UurTarief along
    // with each header it makes, so a later save of a duplicate keeps the rate the note was made
    // with.
    if (!FactuurTable->isEmpty())
        UurTarief = Money::fromDouble(FactuurTable->field(QStringLiteral("UurTarief")).asFloat());
    MemoInhoud = FactuurTable->isEmpty() ? QString() : FactuurTable->field(QStringLiteral("Memo")).asString();
    showMemoButton();
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    // A note opens with the sequence of its last stored line, as DoorgaanBitBtnClick refuses to
    // finish while this is 0.
    VolgNummer = totals.lastSequence;
    m_hasLines = totals.bookingRows > 0;
    showTotals();

    setCustomerControlsEnabled(false);
    // These would swap the note for another order, delete it or change its customer or memo, so
    // they are closed for duplicate and credit alike. Doorgaan and Afsluiten are in neither list,
    // which leaves finishing and closing possible.
    for (QWidget *w : std::initializer_list<QWidget *>{OnderhoudBitButton, TeFactBitBtn, ZoekenRepnrBitBtn,
                                                       ZoekenBarcodeBitBtn, MemoBitBtn, NieuweOrderBitBtn,
                                                       VerwijderenBitBtn})
        w->setEnabled(false);
    OrderLabel->setText(QStringLiteral("Factuur"));
    if (m_mode == QLatin1String("CreditRep"))
        for (QWidget *w : std::initializer_list<QWidget *>{TweewielerButton, MerkEdit, TypeEdit, FramenummerEdit,
                                                           KentekenEdit, MonteurComboBox, GereedDatumEdit,
                                                           GereedTijdMaskEdit, OnderdelenBitButton,
                                                           WerkzaamhedenBitButton, RglOnderDBGrid, RglWerkpDBGrid})
            w->setEnabled(false);
}

TReparatiesForm::~TReparatiesForm() = default;

// Goes from widgets to layouts to table models to views and slots. Each part uses pointers set by
// an earlier one, so a block moved up would work with widgets that do not exist yet.
void TReparatiesForm::buildControls()
{
    using FormWidgets::button;

    // The customer.
    makeCustomerControls(this, *m_db, *KlantTable, Searches::WithBikeFields, QStringLiteral("Onderhoud &klant"));
    TeFactBitBtn = button("TeFactBitBtn", QStringLiteral("Onder&handen werk"), this);
    ZoekenRepnrBitBtn = button("ZoekenRepnrBitBtn", QStringLiteral("&Zoeken op rep.nr."), this);
    ZoekenBarcodeBitBtn = button("ZoekenBarcodeBitBtn", QStringLiteral("Zoeken op &barc.  "), this);
    MemoBitBtn = button("MemoBitBtn", QStringLiteral("&Maak memo"), this);

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {OnderhoudBitButton, TeFactBitBtn, ZoekenRepnrBitBtn, ZoekenBarcodeBitBtn, MemoBitBtn})
        side->addWidget(b);
    side->addStretch();
    QGroupBox *customer = customerGroup(side);
    // The short search captions do with less than a button's usual width, so that the customer's
    // row fits the smallest screen.
    for (QPushButton *b : {ZoekenNaamBitBtn, ZoekenTelefoonBitBtn, ZoekenPostcodeBitBtn, ZoekenFrameNrBitBtn,
                           ZoekenKentekenBitBtn})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 16);

    // The two-wheeler and the planning.
    TweewielerButton = button("TweewielerButton", QStringLiteral("&Tweewieler / servicebeurt"), this);
    MerkEdit = named(new QLineEdit, "MerkEdit");
    TypeEdit = named(new QLineEdit, "TypeEdit");
    FramenummerEdit = named(new QLineEdit, "FramenummerEdit");
    KentekenEdit = named(new QLineEdit, "KentekenEdit");
    MonteurComboBox = named(new QComboBox, "MonteurComboBox");
    GereedDatumEdit = named(new DateEdit, "GereedDatumEdit");
    RepairDateRule::watch(GereedDatumEdit);
    GereedTijdMaskEdit = named(new QLineEdit, "GereedTijdMaskEdit");
    // In the mask 0 is an optional digit, 9 a required one and - the sign for a blank, so both
    // 9:05 and 09:05 can be typed. gereedTijd relies on this blank sign when it cleans the text.
    GereedTijdMaskEdit->setInputMask(QStringLiteral("09:99;-"));
    auto *bike = named(new QGroupBox(QStringLiteral("Tweewieler")), "TweewielerPanel");
    auto *bikeGrid = new QGridLayout(bike);
    bikeGrid->addWidget(TweewielerButton, 0, 0, 1, 4);
    bikeGrid->addWidget(new QLabel(QStringLiteral("Merk")), 1, 0);
    bikeGrid->addWidget(MerkEdit, 1, 1);
    bikeGrid->addWidget(new QLabel(QStringLiteral("Type")), 1, 2);
    bikeGrid->addWidget(TypeEdit, 1, 3);
    bikeGrid->addWidget(new QLabel(QStringLiteral("Framenummer")), 2, 0);
    bikeGrid->addWidget(FramenummerEdit, 2, 1);
    bikeGrid->addWidget(new QLabel(QStringLiteral("Kenteken")), 2, 2);
    bikeGrid->addWidget(KentekenEdit, 2, 3);
    auto *planning = named(new QGroupBox(QStringLiteral("Planning gereed")), "PlanningGroupBox");
    auto *planGrid = new QGridLayout(planning);
    planGrid->addWidget(new QLabel(QStringLiteral("Monteur")), 0, 0);
    planGrid->addWidget(MonteurComboBox, 0, 1);
    planGrid->addWidget(new QLabel(QStringLiteral("Datum")), 1, 0);
    planGrid->addWidget(GereedDatumEdit, 1, 1);
    planGrid->addWidget(new QLabel(QStringLiteral("Tijd")), 2, 0);
    planGrid->addWidget(GereedTijdMaskEdit, 2, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(bike, 2);
    middle->addWidget(planning, 1);

    // The lines, the figures and the actions.
    OnderdelenBitButton = button("OnderdelenBitButton", QStringLiteral("&Onderdelen"), this);
    WerkzaamhedenBitButton = button("WerkzaamhedenBitButton", QStringLiteral("&Werkzaamheden"), this);
    RglOnderDBGrid = named(new DataGrid(this), "RglOnderDBGrid");
    RglWerkpDBGrid = named(new DataGrid(this), "RglWerkpDBGrid");
    OrderLabel = named(new QLabel(QStringLiteral("Order")), "OrderLabel");
    OrdernummerEdit = figureEdit("OrdernummerEdit");
    TotaalEdit = figureEdit("TotaalEdit");
    DoorgaanBitBtn = button("DoorgaanBitBtn", QStringLiteral("&Doorgaan"), this);
    NieuweOrderBitBtn = button("NieuweOrderBitBtn", QStringLiteral("&Nieuwe order"), this);
    VerwijderenBitBtn = button("VerwijderenBitBtn", QStringLiteral("&Verwijderen order"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *bottom = named(new QGroupBox, "RegelPanel");
    auto *bottomLayout = new QHBoxLayout(bottom);
    auto *labour = new QVBoxLayout;
    labour->addWidget(WerkzaamhedenBitButton, 0, Qt::AlignLeft);
    labour->addWidget(RglWerkpDBGrid);
    auto *parts = new QVBoxLayout;
    parts->addWidget(OnderdelenBitButton, 0, Qt::AlignLeft);
    parts->addWidget(RglOnderDBGrid);
    auto *figures = orderFiguresLayout(OrderLabel, OrdernummerEdit, TotaalEdit,
                                       {DoorgaanBitBtn, NieuweOrderBitBtn, VerwijderenBitBtn, AfsluitenBitBtn});
    // The labour above the parts: side by side, at the width of the smallest screen, neither grid
    // has room for a description on one row.
    auto *lines = new QVBoxLayout;
    for (QBoxLayout *box : std::initializer_list<QBoxLayout *>{lines, labour, parts})
        box->setSpacing(2);
    lines->addLayout(labour);
    lines->addLayout(parts);
    bottomLayout->addLayout(lines, 4);
    bottomLayout->addLayout(figures, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addLayout(middle);
    layout->addWidget(bottom, 1);
    resize(790, 560);

    // The column order matters to the sizing below: section 0 must be the description, which
    // stretches, and section 1 the price, which has a fixed width.
    m_partModel = new TableModel(
        *RglOnderTable, {column("Omschrijving", "omschrijving"), column("Prys", "prijs", "0.00")}, this);
    m_labourModel = new TableModel(
        *RglWerkpTable, {column("Omschrijving", "omschrijving"), column("Prys", "prijs", "0.00")}, this);
    RglOnderDBGrid->setTableModel(m_partModel);
    RglWerkpDBGrid->setTableModel(m_labourModel);
    // A line's description on one row, in the width its price leaves, once the columns are there.
    for (DataGrid *grid : {RglOnderDBGrid, RglWerkpDBGrid}) {
        grid->setWordWrap(false);
        QHeaderView *header = grid->horizontalHeader();
        // Room for a negative amount of five whole digits in the grid's own font, plus 12 pixels;
        // a wider amount would not fit the fixed column.
        const int price = grid->fontMetrics().horizontalAdvance(QStringLiteral("-99.999,99")) + 12;
        // Does nothing until both sections exist, because a resize mode can only be set on an
        // existing section. It therefore runs once now and again at each change of the section
        // count. Header and price are captured by value, as this method's locals are gone by then.
        const auto sizeColumns = [header, price] {
            if (header->count() < 2)
                return;
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            header->setSectionResizeMode(1, QHeaderView::Fixed);
            header->resizeSection(1, price);
        };
        connect(header, &QHeaderView::sectionCountChanged, grid, sizeColumns);
        sizeColumns();
    }

    // The same order number selects both views: the header by its Nummer, the lines by their
    // VerkoopNr.
    addView(FactuurTable, "Nummer");
    addView(FactrglTable, "VerkoopNr");
    addLineView(LineKind::Part, RglOnderTable, RglOnderDBGrid);
    addLineView(LineKind::Labour, RglWerkpTable, RglWerkpDBGrid);

    using Self = TReparatiesForm;
    // The flag given to each look-up must be the one lookupFlag returns for it. With another flag
    // the choice would be stored, but openOrderLookUp would see its own flag still false and
    // reload the old order.
    connect(TeFactBitBtn, &QPushButton::clicked, this, guardedSlot([this] { openOrderLookUp<TOnderhandenWerkForm>(WerkGekozen); }));
    connect(ZoekenRepnrBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openOrderLookUp<TZoekenOpRepNrForm>(RepNrGekozen); }));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openOrderLookUp<TZoekenOpBarcodeForm>(BarcodeGekozen); }));
    connect(TweewielerButton, &QPushButton::clicked, this, guardedSlot(this, &Self::TweewielerButtonClick));
    wireDocumentControls(OnderdelenBitButton, DoorgaanBitBtn);
}

// Every staff member in key order; the box carries each one's number.
void TReparatiesForm::fillMechanics()
{
    // Without this a second call would list each mechanic twice.
    MonteurComboBox->clear();
    for (const SqlRow &row :
         m_db->select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(q("Nummer"), q("Naam"), q("PERSONL"))))
        MonteurComboBox->addItem(row.value(1).toString().trimmed(), row.value(0).toInt());
}

void TReparatiesForm::selectFirstMechanic(bool evenWhenLeftEmpty)
{
    // With MonteurLeeg on, a normal next order gets index -1 and the user has to choose, since
    // finishing is refused without a mechanic. After a deletion the argument is true and the first
    // mechanic is selected anyway. An empty list gives -1 in both cases.
    const bool leftEmpty = Hoofdmenu && Hoofdmenu->MonteurLeeg && !evenWhenLeftEmpty;
    MonteurComboBox->setCurrentIndex(leftEmpty || MonteurComboBox->count() == 0 ? -1 : 0);
}

// The next order: a new number taken at once, the screen empty, planned for now.
void TReparatiesForm::nextOrder(bool evenMechanicWhenLeftEmpty)
{
    OrderNummer = SalesNumbers::takeOrderNumber(*m_db);
    // Read once per order and then kept in UurTarief, from where headerContext takes it at each
    // save.
    UurTarief = Money::fromDouble(wholeHourlyRate(*m_db));
    m_hasLines = false;
    // Zero opens the order look-ups again and keeps the order from being finished until it has a
    // line.
    VolgNummer = 0;
    showDocument(OrderNummer);
    setCustomerControlsEnabled(true);
    ZoekEdit->clear();
    // Clearing an edit that is already empty sends no change signal, so the previous customer is
    // dropped by an explicit look-up of nothing.
    lookUpCustomer(QString());
    for (QLineEdit *edit : {MerkEdit, TypeEdit, FramenummerEdit, KentekenEdit})
        edit->clear();
    GereedDatumEdit->setDate(QDate::currentDate());
    GereedTijdMaskEdit->setText(QTime::currentTime().toString(TimeFormat));
    selectFirstMechanic(evenMechanicWhenLeftEmpty);
    TotaalPrijs = TotaalKorting = TotaalMateriaal = TotaalArbeid = Money();
    TotaalEdit->setText(QStringLiteral("0,00"));
    MemoInhoud.clear();
    showMemoButton();
    // There is no line yet; SchrijfFactuurTable opens the memo button once there is one.
    MemoBitBtn->setEnabled(false);
    DoorgaanBitBtn->setEnabled(true);
}

// Takes the number typed before maintenance opened and weighs it against the one handed back. With
// 12 typed and 15 handed back the user is asked, and a no keeps 12. With nothing typed, 15 is
// taken without a question. With neither, nothing happens.
void TReparatiesForm::OnderhoudBitButtonClick()
{
    QString number = ZoekEdit->text();
    const QString handedBack = openCustomerMaintenance();
    if (!handedBack.isEmpty()) {
        if (number.isEmpty())
            number = handedBack;
        if (number != handedBack &&
            Prompts::yesNo(QStringLiteral("Klant gewijzigd, nieuwe klant in reparatie opnemen ??")))
            number = handedBack;
    }
    if (number.isEmpty())
        return;
    // Maintenance may have changed the customer's record, so the table is read again before the
    // number is looked up, also when the number stayed the same.
    KlantTable->refresh();
    setCustomerText(number);
}

void TReparatiesForm::TweewielerButtonClick()
{
    if (!KlantGevonden) {
        Prompts::information(QStringLiteral("Eerst een klant selecteren !"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The history form gets only the read-only RepairFormFields side of this form. Its choice
    // comes back through its own members, which are copied below.
    auto history = ModalForms::create<TKlantTweewielerForm>(*m_db, static_cast<const RepairFormFields &>(*this));
    ModalForms::show(history.get());
    if (!history->Geselecteerd)
        return;
    // Only the edits change here; the values reach the header when it is next written.
    MerkEdit->setText(history->GekozenMerk);
    TypeEdit->setText(history->GekozenType);
    FramenummerEdit->setText(history->GekozenFrameNr);
    KentekenEdit->setText(history->GekozenKenteken);
}

// The look-ups continue an open order only while the current one has no line.
template <class LookUp> void TReparatiesForm::openOrderLookUp(bool &flag)
{
    if (VolgNummer != 0)
        return;
    // Flag and choice are both cleared first, so that closing the look-up without choosing cannot
    // bring back an earlier choice.
    flag = false;
    m_chosen.reset();
    {
        // The inner block destroys the look-up before its choice is acted on, so the form changes
        // its order only when that window is gone.
        auto lookUp = ModalForms::create<LookUp>(*m_db, static_cast<RepairOrderTarget &>(*this));
        ModalForms::show(lookUp.get());
    }
    if (flag && m_chosen) {
        // Copied out before the reset, because the reset destroys the stored choice that is still
        // needed on the next line.
        const ChosenRepairOrder chosen = *m_chosen;
        m_chosen.reset();
        takeOpenOrder(chosen.orderNummer, chosen.klant, chosen.memo);
    } else {
        // Nothing was chosen, so the current order stays and is only loaded again.
        reloadOrder();
    }
}

void TReparatiesForm::repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order)
{
    // Called while the look-up is still open, so it only remembers the choice; openOrderLookUp
    // takes it up afterwards, and needs both the choice and the flag.
    m_chosen = order;
    lookupFlag(lookup) = true;
}

bool &TReparatiesForm::lookupFlag(RepairOrderLookup lookup)
{
    switch (lookup) {
    case RepairOrderLookup::OnderhandenWerk:
        return WerkGekozen;
    case RepairOrderLookup::ReparatieNummer:
        return RepNrGekozen;
    case RepairOrderLookup::Barcode:
        break;
    }
    // Stands after the switch so that each path returns a reference; a value outside the listed
    // cases also ends at BarcodeGekozen.
    return BarcodeGekozen;
}

// The order of steps matters. showDocument brings up the header that showHeaderFields copies into
// the edits, and the closing write sends those edits back. Writing any earlier would put the
// previous order's bike, mechanic and customer into this one.
void TReparatiesForm::takeOpenOrder(int order, int customer, const QString &memo)
{
    OrderNummer = order;
    MemoInhoud = memo;
    showMemoButton();
    showDocument(OrderNummer);
    setCustomerText(QString::number(customer));
    showHeaderFields();
    // The customer belongs to the order just taken, so the ways to pick another are closed.
    // nextOrder and DoorgaanBitBtnClick open them again.
    for (QWidget *w : std::initializer_list<QWidget *>{ZoekEdit, ZoekenNaamBitBtn, ZoekenTelefoonBitBtn,
                                                       ZoekenPostcodeBitBtn, ZoekenFrameNrBitBtn, ZoekenKentekenBitBtn,
                                                       KlantDBNavigator})
        w->setEnabled(false);
    MemoBitBtn->setEnabled(true);
    // Continues from the lines already stored. Above 0 it also stops the look-ups from replacing
    // this order in turn.
    VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
    m_hasLines = true; // an open order: one finished meanwhile is refused at the first write
    SchrijfFactuurTable();
}

// The bike, the mechanic and the planning of the header on screen.
void TReparatiesForm::showHeaderFields()
{
    if (FactuurTable->isEmpty())
        return;
    const auto text = [this](const char *field) { return FactuurTable->field(QString::fromLatin1(field)).asString(); };
    FramenummerEdit->setText(text("FrameNr"));
    KentekenEdit->setText(text("Kenteken"));
    MerkEdit->setText(text("Merk"));
    TypeEdit->setText(text("Type"));
    // findData gives -1 when the stored number is not in the staff list. The box then shows no
    // one, finishing asks for a mechanic, and a header written meanwhile gets 0.
    MonteurComboBox->setCurrentIndex(
        MonteurComboBox->findData(FactuurTable->field(QStringLiteral("Werknemer")).asInteger()));
    GereedDatumEdit->setDate(FactuurTable->field(QStringLiteral("DatumGereed")).asDate());
    const QTime time = FactuurTable->field(QStringLiteral("TijdGereed")).asTime();
    GereedTijdMaskEdit->setText(time.isValid() ? time.toString(TimeFormat) : QString());
}

// Checks from cheap to specific and stops at the first refusal, so the user sees one message.
// RegelWijzigen is cleared only when a line may really be added.
bool TReparatiesForm::mayAddLines(LineKind)
{
    if (!KlantGevonden) {
        Prompts::information(QStringLiteral("Eerst klantgegevens invoeren !"));
        return false;
    }
    if (!linesChangeable())
        return false;
    if (!bikeTextsFit())
        return false;
    RegelWijzigen = false;
    return true;
}

// A bike text too long for the header would refuse every save of a line: said before the dialog
// opens, with the focus on the field.
bool TReparatiesForm::bikeTextsFit()
{
    // headerContext sets repair on each call, so the optional can be read without a test. The
    // header is a copy because the context is a temporary; a reference into it would dangle after
    // this line.
    const SalesDocuments::RepairHeader header = *headerContext().repair;
    const QString problem = SalesDocuments::repairHeaderProblem(*m_db, header);
    if (problem.isEmpty())
        return true;
    Prompts::information(problem);
    for (QLineEdit *edit : {FramenummerEdit, KentekenEdit, MerkEdit, TypeEdit}) {
        // Puts one text at a time into an otherwise empty header to find which one is refused. If
        // the frame number passes and the licence plate does not, the second round sets the focus
        // on KentekenEdit and stops. If none is refused alone, the focus stays where it was.
        SalesDocuments::RepairHeader only;
        (edit == FramenummerEdit ? only.frameNr
         : edit == KentekenEdit  ? only.kenteken
         : edit == MerkEdit      ? only.merk
                                 : only.type) = edit->text();
        if (!SalesDocuments::repairHeaderProblem(*m_db, only).isEmpty()) {
            edit->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return false;
}

// A note's lines change only while it is not posted, and not once credited (nor a credit note's).
bool TReparatiesForm::linesChangeable()
{
    // An order in normal mode passes without further checks; the posted and credit tests concern
    // picked notes.
    if (normal())
        return true;
    if (isPosted()) {
        Prompts::error(SalesDocuments::PostedMessage);
        return false;
    }
    if (SalesDocuments::isCreditLocked(*m_db, OrderNummer)) {
        Prompts::error(SalesDocuments::CreditLockedMessage);
        return false;
    }
    return true;
}

bool TReparatiesForm::mayChangeLine(LineKind kind)
{
    // Without a current line the second test is skipped, so its error messages do not appear for a
    // click on an empty grid.
    return hasCurrentLine(kind) && linesChangeable();
}

std::optional<QString> TReparatiesForm::editMemo(const QString &memo)
{
    return askMemo<TMemoRepForm>(memo);
}

bool TReparatiesForm::SchrijfFactuurTable()
{
    // The totals are read before the write, so the screen shows the stored lines even when the
    // header is refused. m_hasLines follows only after the write has succeeded.
    const bool any = showTotals();
    if (!writeOwn([this] { SalesDocuments::rewriteHeader(*m_db, OrderNummer, headerContext(), loaded()); }))
        return false;
    m_hasLines = any;
    FactuurTable->refresh();
    MemoBitBtn->setEnabled(m_hasLines && normal());
    return true;
}

bool TReparatiesForm::showTotals()
{
    // Adds up the stored rows, not the grids. A part (Hoofdgroep 2) of 40 with 5 discount and a
    // labour line of 25 give TotaalPrijs 65, TotaalKorting 5, TotaalMateriaal 40 and TotaalArbeid
    // 25, and the edit shows 60. Any group other than 2 counts as labour, and the two subtotals
    // are before discount.
    TotaalPrijs = TotaalKorting = TotaalMateriaal = TotaalArbeid = Money();
    const QList<SqlRow> rows =
        m_db->select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                         .arg(q("Prijs"), q("Korting"), q("Hoofdgroep"), q("FACTRGL"), q("VerkoopNr")),
                     {OrderNummer});
    for (const SqlRow &row : rows) {
        const Money price = Money::fromDouble(row.value(0).toDouble());
        TotaalPrijs += price;
        TotaalKorting += Money::fromDouble(row.value(1).toDouble());
        (row.value(2).toInt() == 2 ? TotaalMateriaal : TotaalArbeid) += price;
    }
    TotaalEdit->setText(DutchFormat::amount((TotaalPrijs - TotaalKorting).toDouble()));
    return !rows.isEmpty();
}

// Finishing: the document dialog writes and prints; only a document it wrote moves the form on to
// the next order. Closed any other way, the order stays on screen as it was.
void TReparatiesForm::DoorgaanBitBtnClick()
{
    // Keeps a second click from starting another finish while the dialog is open. The guard on the
    // next line covers each return below.
    DoorgaanBitBtn->setEnabled(false);
    Reenable again{DoorgaanBitBtn};
    if (MonteurComboBox->currentIndex() < 0) {
        Prompts::information(QStringLiteral("Er is geen monteur geselecteerd"));
        MonteurComboBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!bikeTextsFit() || !SchrijfFactuurTable())
        return;
    // A note's customer stays as it is.
    if (normal())
        setCustomerControlsEnabled(true);
    // takeOpenOrder disables ZoekEdit, and a disabled widget takes no focus, so the customer
    // controls have to be open before this check sends the user there.
    if (!KlantGevonden) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn geen reparatieregels ingevoerd"));
        return;
    }
    // Read straight from the database after SchrijfFactuurTable has written, so the dialog gets
    // the dates and repair number as stored, not as typed.
    const QList<SqlRow> header = m_db->select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                                  .arg(q("Datum"), q("DatumGereed"), q("ReparatieNr"), q("FACTUUR"),
                                                       q("Nummer")),
                                              {OrderNummer});
    if (header.isEmpty()) {
        // The message as the workshop has always shown it (all lines were removed again).
        Prompts::information(QStringLiteral("Er zijn regels ingevoerd"));
        return;
    }
    // This and the three values below are set before the dialog is made, because it receives this
    // form and can use them from the start.
    FactuurGenomen = false;
    FactuurDatum = Database::fromDb(FieldDef::date(QStringLiteral("Datum")), header.first().value(0)).toDate();
    AfleverDatum = Database::fromDb(FieldDef::date(QStringLiteral("DatumGereed")), header.first().value(1)).toDate();
    ReparatieNummer = header.first().value(2).toString().trimmed();
    bool written = false;
    {
        auto dialog = ModalForms::create<TWerkplaatsFactuurForm>(*this);
        ModalForms::show(dialog.get());
        // Must be read inside the block, as the dialog is destroyed at its end.
        written = dialog->Vastgelegd;
    }
    if (!written)
        return afterUnfinishedDialog();
    // A finished order makes room for the next one; a finished duplicate or credit closes the
    // form.
    if (normal())
        continueWithNextOrder();
    else
        accept();
}

void TReparatiesForm::continueWithNextOrder()
{
    // Called without the argument, so MonteurLeeg applies here, unlike after a deletion, where
    // orderDeleted passes true.
    nextOrder();
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

// A note finished elsewhere shows as it is now, its lines locked when it was credited.
void TReparatiesForm::showPickedAgain()
{
    refreshViews();
    // The lines may have changed while the note was away from this form, so the sequence is taken
    // from the database again before the next check relies on it.
    VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
    showTotals();
    if (SalesDocuments::isCreditLocked(*m_db, OrderNummer))
        for (QWidget *w : std::initializer_list<QWidget *>{OnderdelenBitButton, WerkzaamhedenBitButton, RglOnderDBGrid,
                                                           RglWerkpDBGrid})
            w->setEnabled(false);
}

// Deleting starts with the customer's number open again, whatever it ends in.
void TReparatiesForm::VerwijderenBitBtnClick()
{
    ZoekEdit->setEnabled(true);
    DocumentForm::VerwijderenBitBtnClick();
}

QString TReparatiesForm::monteurNaam() const
{
    return MonteurComboBox->currentIndex() < 0 ? QString() : MonteurComboBox->currentText();
}

QTime TReparatiesForm::gereedTijd() const
{
    // Blanks of the input mask are removed first, so an untouched field leaves only the colon and
    // gives an invalid time. 9:05 and 14:30 are read by the first format; the second is a further
    // attempt for hours with a leading zero.
    const QString text = GereedTijdMaskEdit->text().remove(QLatin1Char('-')).trimmed();
    QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time;
}

// The one place where the edits become a header: both the write and the length check start from
// it, so a new workshop field has to be added here to be stored.
SalesDocuments::HeaderContext TReparatiesForm::headerContext() const
{
    SalesDocuments::HeaderContext context;
    context.customer = m_customer;
    context.kind = SalesDocuments::RepairKind;
    context.hourlyRate = UurTarief;
    SalesDocuments::RepairHeader repair;
    // No selection is stored as 0; currentData would have no staff number to give.
    repair.mechanic = MonteurComboBox->currentIndex() < 0 ? 0 : MonteurComboBox->currentData().toInt();
    repair.frameNr = FramenummerEdit->text();
    repair.kenteken = KentekenEdit->text();
    repair.merk = MerkEdit->text();
    repair.type = TypeEdit->text();
    repair.datumGereed = GereedDatumEdit->date();
    repair.tijdGereed = gereedTijd();
    context.repair = repair;
    return context;
}

// The text as typed, which may be a number that was never found; the customer that is stored comes
// from m_customer.
QString TReparatiesForm::zoekText() const
{
    return ZoekEdit->text();
}

QString TReparatiesForm::naamText() const
{
    return NaamEdit->text();
}

QString TReparatiesForm::framenummerText() const
{
    return FramenummerEdit->text();
}

// The date as the edit displays it, whereas headerContext takes the QDate itself.
QString TReparatiesForm::gereedDatumText() const
{
    return GereedDatumEdit->text();
}

// Empty when no mechanic is selected, the same rule as monteurNaam.
QString TReparatiesForm::monteurText() const
{
    return monteurNaam();
}

