#include "workshop/Repar.h"

#include "masterdata/KlHisTw.h"
#include "masterdata/klant.h"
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
#include "sales/LineDialogs.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"
#include "shell/Menu.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"
#include "workshop/MemoRep.h"
#include "workshop/OndWerk.h"
#include "workshop/RepairDateRule.h"
#include "workshop/WerkFakt.h"
#include "workshop/ZknOpBc.h"
#include "workshop/ZknOpRep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

ModelColumn column(const char *field, const char *title, const char *format = "")
{
    return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString::fromLatin1(format)};
}

QLineEdit *figureEdit(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
    return edit;
}

bool repeats(LineKind kind)
{
    if (!Hoofdmenu)
        return false;
    return kind == LineKind::Part ? Hoofdmenu->HerhalenOnderdelen : Hoofdmenu->HerhalenWerkzaamheden;
}

bool *stopFlag(LineKind kind)
{
    if (!Hoofdmenu)
        return nullptr;
    return kind == LineKind::Part ? &Hoofdmenu->StopHerhalenAccessoires : &Hoofdmenu->StopHerhalenWerkzaamheden;
}

// Enables a button again however the step that disabled it ends.
struct Reenable {
    QPushButton *button;
    ~Reenable() { button->setEnabled(true); }
};
} // namespace

TReparatiesForm::TReparatiesForm() : TReparatiesForm(NormaalRep, PickedRepairNote{}) {}

TReparatiesForm::TReparatiesForm(const PickedRepairNote &picked)
    : TReparatiesForm(InvoerModus == QLatin1String("CreditRep") ? QStringLiteral("CreditRep")
                                                                 : QStringLiteral("DuplicaatRep"),
                      picked)
{
}

TReparatiesForm::TReparatiesForm(const QString &mode, const PickedRepairNote &picked)
    : KlantTable(RovenaDataModule->KlantTable(this)), FactuurTable(RovenaDataModule->FactuurTable(this)),
      FactrglTable(RovenaDataModule->FactrglTable(this)), RglOnderTable(RovenaDataModule->RglOnderTable(this)),
      RglWerkpTable(RovenaDataModule->RglWerkpTable(this)), m_db(RovenaDataModule->RovenaDataBase.get()),
      m_mode(mode), m_picked(picked)
{
    setObjectName(QStringLiteral("ReparatiesForm"));
    setWindowTitle(QStringLiteral("Reparaties"));
    buildControls();
    ZoekBron = Reparaties;
    CustomerFormOpener::install(Reparaties, this);
    if (Hoofdmenu && Hoofdmenu->VerkoopBromfietsen == QLatin1String("NEE"))
        KentekenEdit->setEnabled(false);

    const bool opened = runGuarded([this] {
        KlantTable->open();
        fillMechanics();
        if (normal())
            nextOrder();
        else
            openPicked();
    });
    if (!opened)
        NietOpenen = true;
}

bool TReparatiesForm::AanmakenCreditOrder()
{
    try {
        OrderNummer = DocumentMoves::makeCreditInvoice(*m_db, m_picked.factuurNummer, QDate::currentDate(),
                                                       DocumentMoves::Payment::Left);
        return true;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    } catch (const AmountOutOfRange &error) {
        Prompts::error(error.message());
    }
    return false;
}

// The picked note, or its new credit note, on screen with its header's bike, mechanic, planning
// and hourly rate; only what may change stays enabled.
void TReparatiesForm::openPicked()
{
    if (m_mode == QLatin1String("CreditRep")) {
        if (!AanmakenCreditOrder()) {
            NietOpenen = true;
            return;
        }
    } else {
        OrderNummer = m_picked.factuurNummer;
    }
    NieuwFactuurNummer = OrderNummer;
    // A note that is gone takes no write either: it is expected as an invoice.
    m_pickedStatus = SalesDocuments::status(*m_db, OrderNummer).value_or(1);
    showDocument(OrderNummer);
    setCustomerText(QString::number(m_picked.klantNummer));
    showHeaderFields();
    if (!FactuurTable->isEmpty())
        UurTarief = Money::fromDouble(FactuurTable->field(QStringLiteral("UurTarief")).asFloat());
    MemoInhoud = FactuurTable->isEmpty() ? QString() : FactuurTable->field(QStringLiteral("Memo")).asString();
    showMemoButton();
    const SalesDocuments::Totals totals = SalesDocuments::totals(*m_db, OrderNummer);
    VolgNummer = totals.lastSequence;
    m_hasLines = totals.bookingRows > 0;
    showTotals();

    setCustomerControlsEnabled(false);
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

TReparatiesForm::~TReparatiesForm()
{
    if (ZoekBron == Reparaties) { // a form that never opened
        ZoekBron.clear();
        OpenVanuitOrder = false;
    }
    for (Table *table : {KlantTable, FactuurTable, FactrglTable, RglOnderTable, RglWerkpTable})
        table->disconnect(this);
}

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
        const int price = grid->fontMetrics().horizontalAdvance(QStringLiteral("-99.999,99")) + 12;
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

    using Self = TReparatiesForm;
    connect(OnderhoudBitButton, &QPushButton::clicked, this, guardedSlot(this, &Self::OnderhoudBitButtonClick));
    connect(TeFactBitBtn, &QPushButton::clicked, this, guardedSlot([this] { openOrderLookUp<TOnderhandenWerkForm>(WerkGekozen); }));
    connect(ZoekenRepnrBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openOrderLookUp<TZoekenOpRepNrForm>(RepNrGekozen); }));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openOrderLookUp<TZoekenOpBarcodeForm>(BarcodeGekozen); }));
    connect(MemoBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::MemoBitBtnClick));
    connect(TweewielerButton, &QPushButton::clicked, this, guardedSlot(this, &Self::TweewielerButtonClick));
    connect(OnderdelenBitButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayAddLines())
                    repeatLines(LineKind::Part);
            }));
    connect(WerkzaamhedenBitButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayAddLines())
                    repeatLines(LineKind::Labour);
            }));
    for (LineKind kind : {LineKind::Part, LineKind::Labour})
        lineGrid(kind)->viewport()->installEventFilter(this);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::DoorgaanBitBtnClick));
    connect(NieuweOrderBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::NieuweOrderBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::VerwijderenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    routeFormKeys(this);
}

// Every staff member in key order; the box carries each one's number.
void TReparatiesForm::fillMechanics()
{
    MonteurComboBox->clear();
    for (const SqlRow &row :
         m_db->select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(q("Nummer"), q("Naam"), q("PERSONL"))))
        MonteurComboBox->addItem(row.value(1).toString().trimmed(), row.value(0).toInt());
}

void TReparatiesForm::selectFirstMechanic(bool evenWhenLeftEmpty)
{
    const bool leftEmpty = Hoofdmenu && Hoofdmenu->MonteurLeeg && !evenWhenLeftEmpty;
    MonteurComboBox->setCurrentIndex(leftEmpty || MonteurComboBox->count() == 0 ? -1 : 0);
}

// The next order: a new number taken at once, the screen empty, planned for now.
void TReparatiesForm::nextOrder(bool evenMechanicWhenLeftEmpty)
{
    OrderNummer = SalesNumbers::takeOrderNumber(*m_db);
    UurTarief = Money::fromDouble(systemHourlyRate(*m_db));
    m_hasLines = false;
    VolgNummer = 0;
    showDocument(OrderNummer);
    setCustomerControlsEnabled(true);
    ZoekEdit->clear();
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
    MemoBitBtn->setEnabled(false);
    DoorgaanBitBtn->setEnabled(true);
}

void TReparatiesForm::showDocument(int number)
{
    m_shownNumber = number;
    OrdernummerEdit->setText(QString::number(number));
    const QList<QPair<Table *, const char *>> views{
        {FactuurTable, "Nummer"}, {FactrglTable, "VerkoopNr"}, {RglOnderTable, "FactuurNr"}, {RglWerkpTable, "FactuurNr"}};
    for (const auto &[table, field] : views) {
        table->clearFilters();
        table->addFilter(QString::fromLatin1(field), Table::FilterOp::Equal, number);
        if (table->isActive())
            table->refresh();
        else
            table->open();
    }
}

void TReparatiesForm::refreshViews()
{
    for (Table *table : {FactuurTable, FactrglTable, RglOnderTable, RglWerkpTable})
        table->refresh();
}

// Runs one write of the form's own on its order. One that another workstation finished meanwhile
// refuses it: that is said once the write's transaction is gone, and the form shows what is there
// now.
bool TReparatiesForm::writeOwn(const std::function<void()> &write)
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
// for the next new one; a note shows as it is now, its lines locked when it was credited.
void TReparatiesForm::showFinishedElsewhere()
{
    m_finishedElsewhere = false;
    if (normal()) {
        nextOrder();
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    refreshViews();
    VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
    showTotals();
    if (SalesDocuments::isCreditLocked(*m_db, OrderNummer))
        for (QWidget *w : std::initializer_list<QWidget *>{OnderdelenBitButton, WerkzaamhedenBitButton, RglOnderDBGrid,
                                                           RglWerkpDBGrid})
            w->setEnabled(false);
}

void TReparatiesForm::OnderhoudBitButtonClick()
{
    QString number = ZoekEdit->text();
    OpenVanuitOrder = true;
    KlantUitOnderhoud.clear();
    {
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>(*m_db);
        ModalForms::show(form.get());
    }
    if (!KlantUitOnderhoud.isEmpty()) {
        if (number.isEmpty())
            number = KlantUitOnderhoud;
        if (number != KlantUitOnderhoud &&
            Prompts::yesNo(QStringLiteral("Klant gewijzigd, nieuwe klant in reparatie opnemen ??")))
            number = KlantUitOnderhoud;
    }
    if (number.isEmpty())
        return;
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
    auto history = ModalForms::create<TKlantTweewielerForm>(*m_db, static_cast<const RepairFormFields &>(*this));
    ModalForms::show(history.get());
    if (!history->Geselecteerd)
        return;
    MerkEdit->setText(history->GekozenMerk);
    TypeEdit->setText(history->GekozenType);
    FramenummerEdit->setText(history->GekozenFrameNr);
    KentekenEdit->setText(history->GekozenKenteken);
}

void TReparatiesForm::showMemoButton()
{
    const bool memo = !MemoInhoud.isEmpty();
    MemoBitBtn->setText(memo ? QStringLiteral("&Memo") : QStringLiteral("&Maak memo"));
    MemoBitBtn->setStyleSheet(memo ? QStringLiteral("QPushButton:enabled { color: red; }")
                                   : QStringLiteral("QPushButton:enabled { color: black; }"));
}

void TReparatiesForm::MemoBitBtnClick()
{
    if (VolgNummer == 0)
        return;
    {
        auto memo = ModalForms::create<TMemoRepForm>(MemoInhoud);
        if (ModalForms::show(memo.get()) == QDialog::Accepted)
            MemoInhoud = memo->tekst();
    }
    showMemoButton();
    writeOwn([this] { SalesDocuments::writeMemo(*m_db, OrderNummer, MemoInhoud, loaded()); });
}

// The look-ups continue an open order only while the current one has no line.
template <class LookUp> void TReparatiesForm::openOrderLookUp(bool &flag)
{
    if (VolgNummer != 0)
        return;
    flag = false;
    m_chosen.reset();
    {
        auto lookUp = ModalForms::create<LookUp>(*m_db, static_cast<RepairOrderTarget &>(*this));
        ModalForms::show(lookUp.get());
    }
    if (flag && m_chosen) {
        const ChosenRepairOrder chosen = *m_chosen;
        m_chosen.reset();
        takeOpenOrder(chosen.orderNummer, chosen.klant, chosen.memo);
    } else {
        refreshViews();
        VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
        SchrijfFactuurTable();
    }
}

void TReparatiesForm::repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order)
{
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
    return BarcodeGekozen;
}

void TReparatiesForm::takeOpenOrder(int order, int customer, const QString &memo)
{
    OrderNummer = order;
    MemoInhoud = memo;
    showMemoButton();
    showDocument(OrderNummer);
    setCustomerText(QString::number(customer));
    showHeaderFields();
    for (QWidget *w : std::initializer_list<QWidget *>{ZoekEdit, ZoekenNaamBitBtn, ZoekenTelefoonBitBtn,
                                                       ZoekenPostcodeBitBtn, ZoekenFrameNrBitBtn, ZoekenKentekenBitBtn,
                                                       KlantDBNavigator})
        w->setEnabled(false);
    MemoBitBtn->setEnabled(true);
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
    MonteurComboBox->setCurrentIndex(
        MonteurComboBox->findData(FactuurTable->field(QStringLiteral("Werknemer")).asInteger()));
    GereedDatumEdit->setDate(FactuurTable->field(QStringLiteral("DatumGereed")).asDate());
    const QTime time = FactuurTable->field(QStringLiteral("TijdGereed")).asTime();
    GereedTijdMaskEdit->setText(time.isValid() ? time.toString(TimeFormat) : QString());
}

bool TReparatiesForm::mayAddLines()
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
    const SalesDocuments::RepairHeader header = *headerContext().repair;
    const QString problem = SalesDocuments::repairHeaderProblem(*m_db, header);
    if (problem.isEmpty())
        return true;
    Prompts::information(problem);
    for (QLineEdit *edit : {FramenummerEdit, KentekenEdit, MerkEdit, TypeEdit}) {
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

void TReparatiesForm::repeatLines(LineKind kind)
{
    bool *stop = stopFlag(kind);
    if (stop)
        *stop = false;
    for (;;) {
        openLineDialog(kind);
        if (!repeats(kind) || (stop && *stop) || !LineDialogs::hasOpener(kind))
            break;
    }
}

void TReparatiesForm::openLineDialog(LineKind kind)
{
    m_hadLinesBeforeDialog = m_hasLines;
    m_volgNummerBeforeDialog = VolgNummer;
    LineDialogs::open(kind, this, *this);
    if (m_finishedElsewhere) {
        showFinishedElsewhere();
        return;
    }
    // Until a new order's first line is saved nothing under its number is this form's. A dialog
    // that saved nothing leaves the order on its own number (a number its failed save moved on to
    // went back to the counter with the rollback).
    if (!m_hadLinesBeforeDialog && VolgNummer <= m_volgNummerBeforeDialog) {
        OrderNummer = m_shownNumber;
        OrdernummerEdit->setText(QString::number(OrderNummer));
        return;
    }
    if (m_shownNumber != OrderNummer)
        showDocument(OrderNummer);
    else
        refreshViews();
    SchrijfFactuurTable();
}

// A note's lines change only while it is not posted, and not once credited (nor a credit note's).
bool TReparatiesForm::linesChangeable()
{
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

void TReparatiesForm::gridDoubleClicked(LineKind kind)
{
    RegelWijzigen = false;
    if (!currentLine(kind)) {
        Prompts::information(QStringLiteral("Er is geen juiste regel geselecteerd"));
        return;
    }
    if (!linesChangeable())
        return;
    RegelWijzigen = true;
    openLineDialog(kind);
}

bool TReparatiesForm::SchrijfFactuurTable()
{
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
    if (!KlantGevonden) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn geen reparatieregels ingevoerd"));
        return;
    }
    const QList<SqlRow> header = m_db->select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                                  .arg(q("Datum"), q("DatumGereed"), q("ReparatieNr"), q("FACTUUR"),
                                                       q("Nummer")),
                                              {OrderNummer});
    if (header.isEmpty()) {
        // The message as the workshop has always shown it (all lines were removed again).
        Prompts::information(QStringLiteral("Er zijn regels ingevoerd"));
        return;
    }
    FactuurGenomen = false;
    FactuurDatum = Database::fromDb(FieldDef::date(QStringLiteral("Datum")), header.first().value(0)).toDate();
    AfleverDatum = Database::fromDb(FieldDef::date(QStringLiteral("DatumGereed")), header.first().value(1)).toDate();
    ReparatieNummer = header.first().value(2).toString().trimmed();
    bool written = false;
    {
        auto dialog = ModalForms::create<TWerkplaatsFactuurForm>(*this);
        ModalForms::show(dialog.get());
        written = dialog->Vastgelegd;
    }
    if (!written) {
        if (m_finishedElsewhere)
            showFinishedElsewhere();
        else
            refreshViews();
        return;
    }
    if (!normal()) {
        accept();
        return;
    }
    nextOrder();
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void TReparatiesForm::NieuweOrderBitBtnClick()
{
    setCustomerControlsEnabled(true);
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn nog geen orderregels ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!bikeTextsFit() || !SchrijfFactuurTable())
        return;
    nextOrder();
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void TReparatiesForm::VerwijderenBitBtnClick()
{
    ZoekEdit->setEnabled(true);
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
        Prompts::error(refused.message());
        refreshViews();
        return;
    }
    nextOrder(true);
}

QString TReparatiesForm::monteurNaam() const
{
    return MonteurComboBox->currentIndex() < 0 ? QString() : MonteurComboBox->currentText();
}

QTime TReparatiesForm::gereedTijd() const
{
    const QString text = GereedTijdMaskEdit->text().remove(QLatin1Char('-')).trimmed();
    QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time;
}

int TReparatiesForm::numberForSave(Database &db)
{
    if (m_hasLines)
        return OrderNummer;
    OrderNummer = SalesDocuments::confirmNewOrderNumber(db, OrderNummer);
    OrdernummerEdit->setText(QString::number(OrderNummer));
    return OrderNummer;
}

void TReparatiesForm::giveBackLineNumber(int sequence)
{
    if (sequence == VolgNummer)
        --VolgNummer;
}

Table *TReparatiesForm::lineTable(LineKind kind) const
{
    return kind == LineKind::Part ? RglOnderTable : RglWerkpTable;
}

DataGrid *TReparatiesForm::lineGrid(LineKind kind) const
{
    return kind == LineKind::Part ? RglOnderDBGrid : RglWerkpDBGrid;
}

std::optional<int> TReparatiesForm::currentLine(LineKind kind) const
{
    Table *table = lineTable(kind);
    if (kind == LineKind::TwoWheeler || !table->isActive() || table->isEmpty())
        return std::nullopt;
    return table->field(QStringLiteral("VolgNr")).asInteger();
}

QString TReparatiesForm::mode() const
{
    return m_mode;
}

bool TReparatiesForm::isPosted() const
{
    return SalesDocuments::isPosted(*m_db, OrderNummer);
}

// An order has a header from its first line on (numberForSave confirms the number of that line);
// a picked note is the one the picker showed.
SalesDocuments::Loaded TReparatiesForm::loaded() const
{
    if (!normal())
        return SalesDocuments::Loaded::withStatus(m_pickedStatus);
    return m_hasLines ? SalesDocuments::Loaded::withStatus(0) : SalesDocuments::Loaded::newOrder();
}

SalesDocuments::HeaderContext TReparatiesForm::headerContext() const
{
    SalesDocuments::HeaderContext context;
    context.customer = m_customer;
    context.kind = SalesDocuments::RepairKind;
    context.hourlyRate = UurTarief;
    SalesDocuments::RepairHeader repair;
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

QString TReparatiesForm::ZoekEditText() const
{
    return ZoekEdit->text();
}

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

QString TReparatiesForm::gereedDatumText() const
{
    return GereedDatumEdit->text();
}

QString TReparatiesForm::monteurText() const
{
    return monteurNaam();
}

bool TReparatiesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (LineKind kind : {LineKind::Part, LineKind::Labour})
            if (watched == lineGrid(kind)->viewport()) {
                runGuarded([this, kind] { gridDoubleClicked(kind); });
                return true;
            }
    if (event->type() == QEvent::KeyPress &&
        handleCustomerKey(static_cast<QKeyEvent *>(event), qobject_cast<QWidget *>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TReparatiesForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleCustomerKey(event, QApplication::focusWidget()))
        QDialog::keyPressEvent(event);
}

void TReparatiesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (normal() ? static_cast<QWidget *>(ZoekEdit) : DoorgaanBitBtn)->setFocus(Qt::OtherFocusReason);
    ClearRememberedCustomerSearch();
}

bool TReparatiesForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        ClearRememberedCustomerSearch();
        (normal() ? static_cast<QWidget *>(ZoekEdit) : DoorgaanBitBtn)->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::event(event);
}

void TReparatiesForm::done(int result)
{
    ZoekBron.clear();
    OpenVanuitOrder = false;
    CustomerFormOpener::install(Reparaties, nullptr);
    QDialog::done(result);
}
