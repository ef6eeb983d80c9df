/*
 * Runs the till's entry window: it turns keys, buttons and the search by group into calls on
 * engine, which holds the receipt in hand, and shows what engine holds afterwards. Most operations
 * pass through act(), which hands over the typed entry, runs the step under a guard and redraws
 * through showEntry(). The constructor builds the widgets, reads the settings and checks the day's
 * session; a refusal there sets NietOpenen and leaves the rest of the setup undone. The first show
 * logs a cashier on. After that m_loggedOff blocks entry when a log-on has failed, and m_closing
 * marks that the window may be closed.
 */
#include "till/KasMut.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/print/PrcPrn.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/WindowsColour.h"
#include "shell/OutsidePrograms.h"
#include "sales/ZknFacOp.h"
#include "shell/ZomDatM.h"
#include "till/AanmBed.h"
#include "till/AanmGraf.h"
#include "till/KasOpen.h"
#include "till/TillDevices.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

TInvoerenKassaMutatiesForm *InvoerenKassaMutatiesForm = nullptr;

namespace
{
// Used both to ask whether a command exists and to start it, so the two calls have to keep the
// same name.
const QString Calculator = QStringLiteral("Rekenmachine");

// Makes a button that takes no keyboard focus, so a click on it leaves the cursor in the field
// where the cashier was typing.
QPushButton *keyButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Colours the enabled look only: a disabled button keeps the style's greyed face and text, so it
// looks as disabled as it is.
void paint(QPushButton *button, const QColor &face, const QColor &text)
{
    // Starts from the button's own palette, so colours other than the face and the text stay as
    // they were.
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    button->setPalette(palette);
}
} // namespace

// The engine is bound to the database here, so the data module and its database must exist before
// the form is constructed.
TInvoerenKassaMutatiesForm::TInvoerenKassaMutatiesForm() : engine(*RovenaDataModule->RovenaDataBase)
{
    setObjectName(QStringLiteral("InvoerenKassaMutatiesForm"));
    // No close box: the till is left through its end button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Comes before the checks below because showReceiptPrinting() and the loop over the group
    // buttons use the widgets it makes.
    buildFace();

    // A returned text is the reason to stop. The constructor still ends normally after a refusal,
    // so the object exists and NietOpenen is what tells that it must not be opened.
    if (const std::optional<QString> stop = engine.readSettings()) {
        refuse(*stop, true);
        return;
    }
    setWindowTitle(QStringLiteral("Invoeren kassa mutaties                                                    KASSA ") +
                   QString::number(engine.context.KassaNummer));
    showReceiptPrinting();

    // One date serves both checks and the opening form, so they agree even when midnight passes in
    // between.
    const QDate today = QDate::currentDate();
    if (const std::optional<QString> notice = engine.oldOpenReceiptsNotice(today))
        Prompts::information(*notice);

    // Two outcomes hold up the start: a day not yet opened can be opened on the spot, while an
    // earlier day still open ends the start. Any other outcome goes on to the buttons.
    const TillSessions::StartCheck session = engine.sessionCheck(today);
    if (session.kind == TillSessions::StartCheck::Kind::NeedsOpening) {
        Prompts::information(QStringLiteral("Kassa van datum ") + DutchFormat::date(today) +
                             QStringLiteral(" moet nog geopend worden!"));
        auto opening = ModalForms::create<TKassaOpenenForm>(engine.context.KassaNummer, today);
        ModalForms::show(opening.get());
        // Asked after the dialog has closed. Closing it without opening the till counts as a
        // refusal.
        if (!opening->Geopend) {
            refuse(QStringLiteral("Kassa niet geopend; kassa wordt niet opgestart!"), true);
            return;
        }
    } else if (session.kind == TillSessions::StartCheck::Kind::EarlierDayOpen) {
        refuse(QStringLiteral("Kasopmaak van ") + DutchFormat::date(session.datum) +
                   QStringLiteral(" nog niet uitgevoerd !\nkassa wordt niet opgestart!"),
               false);
        return;
    }

    for (const TillEngine::Button &button : engine.buttons()) {
        // The number must be one that buildFace() put in Buttons: ten times the row, 1 to 7, plus
        // the column, 1 to 3. A button without a row here keeps its disabled state.
        QPushButton *face = Buttons.value(button.knop);
        face->setText(button.caption);
        face->setEnabled(true);
        // A long caption widens its column rather than being cut.
        face->setMinimumWidth(qMax(face->minimumWidth(), face->sizeHint().width()));
        paint(face, WindowsColour::toColor(button.knopKleur), WindowsColour::toColor(button.tekstKleur));
    }
    // The main groups stay in view: Z or Ctrl+Z only takes the cashier into them.
    fillChoices(HoofdGroepDBGrid, engine.mainGroups());
    HoofdGroepDBGrid->show();
    // Last, because the captions set above may have widened the buttons and so the size the window
    // wants.
    fitToScreen();
}

// Makes the window as large as its contents want, but no larger than the screen leaves room for.
// What does not fit is reached by scrolling.
void TInvoerenKassaMutatiesForm::fitToScreen()
{
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("TillScrollArea"));
    QWidget *face = scroll->widget();
    face->adjustSize();
    const QSize wanted = face->sizeHint().expandedTo(face->minimumSizeHint());
    // The window frame is taken off the screen's free area because resize() sets the size without
    // the frame. With 1024 x 728 free and a frame of 16 x 39 the room is 1008 x 689; contents
    // wanting 1100 x 650 then get 1008 x 650.
    const QSize room = (screen() ? screen()->availableGeometry().size() : wanted) - (frameGeometry().size() - size());
    resize(wanted.boundedTo(room));
}

TInvoerenKassaMutatiesForm::~TInvoerenKassaMutatiesForm() = default;

QString TInvoerenKassaMutatiesForm::bonprinterCaption(bool on) const
{
    return on ? QStringLiteral("F5  = &Bonprinter (aan)") : QStringLiteral("F5  = &Bonprinter (uit)");
}

// Creates the widgets, lays them out and connects them, once, from the constructor. Nothing in it
// may count on settings that engine has not read yet.
void TInvoerenKassaMutatiesForm::buildFace()
{
    auto *grid = new QGridLayout;
    for (int row = 1; row <= 7; ++row)
        for (int column = 1; column <= 3; ++column) {
            // Row 3, column 2 becomes 32. The same number names the widget, is its key in Buttons
            // and goes to the engine on a click.
            const int knop = 10 * row + column;
            auto *button = new QPushButton(this);
            button->setObjectName(QStringLiteral("Button%1").arg(knop));
            button->setFocusPolicy(Qt::NoFocus);
            // Seven rows of them leave the receipt and the group search their room on an 800 x 600 screen.
            button->setMinimumSize(150, 30);
            // Enabled when a row defines it.
            button->setEnabled(false);
            connect(button, &QPushButton::clicked, this,
                    [this, knop] { act([this, knop] { engine.GroepKnoppenAfhandelen(knop); }); });
            grid->addWidget(button, row - 1, column - 1);
            Buttons.insert(knop, button);
        }

    ESCBitBtn = keyButton(this, "ESCBitBtn", "ESC = &Bediende   ");
    AfsluitenBitBtn = keyButton(this, "AfsluitenBitBtn", "&Einde");
    CalculatorBitBtn = keyButton(this, "CalculatorBitBtn", "&Rekenmachine");
    // The key stays out of sight when no command is known for the calculator.
    CalculatorBitBtn->setVisible(OutsidePrograms::command(Calculator).has_value());
    F2BitBtn = keyButton(this, "F2BitBtn", "F2  = &Handinvoer ");
    F3BitBtn = keyButton(this, "F3BitBtn", "F3  = &Factuur       ");
    F4BitBtn = keyButton(this, "F4BitBtn", "F4  = &Korting         ");
    F5BitBtn = keyButton(this, "F5BitBtn", "F5  = &Bonprinter (aan)");
    F6BitBtn = keyButton(this, "F6BitBtn", "F6  = Retouren      ");
    F7BitBtn = keyButton(this, "F7BitBtn", "F7  = Kopie bon    ");
    F8BitBtn = keyButton(this, "F8BitBtn", "F8  = In / Uit kas  ");
    F9BitBtn = keyButton(this, "F9BitBtn", "  F9   = Datacollector");
    F10BitBtn = keyButton(this, "F10BitBtn", "F10 = &Nul bon       ");
    F11BitBtn = keyButton(this, "F11BitBtn", "F11 = &Correctie     ");
    F12BitBtn = keyButton(this, "F12BitBtn", "F12 = A&frekenen  ");
    HomeBitBtn = keyButton(this, "HomeBitBtn", "Home = &Zoek artikel");
    CtrlZBitBtn = keyButton(this, "CtrlZBitBtn", "Ctrl+Z = ZoekopGroep");
    ToevoegenBitBtn = keyButton(this, "ToevoegenBitBtn", "+");
    ZoekenFactuurBitBtn = keyButton(this, "ZoekenFactuurBitBtn", "...");
    // The discount key has no function.
    F4BitBtn->setEnabled(false);

    InvoerEdit = new QLineEdit(this);
    InvoerEdit->setObjectName(QStringLiteral("InvoerEdit"));
    // With the filter the form sees a key before the line edit does, so that digits, letters and
    // Home can be given the till's meaning in tillKey().
    InvoerEdit->installEventFilter(this);
    FactuurNummerEdit = new DigitsEdit(this);
    FactuurNummerEdit->setObjectName(QStringLiteral("FactuurNummerEdit"));
    FactuurNummerEdit->setToolTip(QStringLiteral("F3 = Zoeken factuur"));
    FactuurNummerEdit->installEventFilter(this);
    TotaalEdit = new QLineEdit(QStringLiteral("0,00"), this);
    TotaalEdit->setObjectName(QStringLiteral("TotaalEdit"));
    TotaalEdit->setReadOnly(true);
    TotaalEdit->setFocusPolicy(Qt::NoFocus);
    TotaalEdit->setAlignment(Qt::AlignRight);
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    InfoLabel = label("InfoLabel");
    BonnummerLabel = label("BonnummerLabel");
    FactuurnummerLabel = label("FactuurnummerLabel");
    BediendeLabel = label("BediendeLabel");
    DatumLabel = label("DatumLabel");
    TijdLabel = label("TijdLabel");
    BonnummerKopLabel = label("BonnummerKopLabel");
    BonnummerKopLabel->setText(QStringLiteral("Bonnummer"));
    FactuurKopLabel = label("FactuurKopLabel");
    FactuurKopLabel->setText(QStringLiteral("Factuur"));
    BediendeKopLabel = label("BediendeKopLabel");
    BediendeKopLabel->setText(QStringLiteral("Bediende"));
    DatumKopLabel = label("DatumKopLabel");
    DatumKopLabel->setText(QStringLiteral("Datum"));
    KassabonKopLabel = label("KassabonKopLabel");
    KassabonKopLabel->setText(QStringLiteral("Kassabon"));
    InvoerKopLabel = label("InvoerKopLabel");
    InvoerKopLabel->setText(QStringLiteral("Invoer"));
    ZoekenArtikelKopLabel = label("ZoekenArtikelKopLabel");
    ZoekenArtikelKopLabel->setText(QStringLiteral("Zoeken artikel"));
    KassagroepenKopLabel = label("KassagroepenKopLabel");
    KassagroepenKopLabel->setText(QStringLiteral("Kassagroepen"));

    auto *info = new QHBoxLayout;
    layOutHeader(*info, {{BonnummerKopLabel, BonnummerLabel},
                         {FactuurKopLabel, FactuurnummerLabel},
                         {BediendeKopLabel, BediendeLabel},
                         {DatumKopLabel, DatumLabel, TijdLabel, InfoLabel}});
    auto *entry = new QHBoxLayout;
    entry->addWidget(InvoerKopLabel);
    entry->addWidget(InvoerEdit);
    entry->addWidget(FactuurNummerEdit);
    entry->addWidget(ToevoegenBitBtn);
    entry->addWidget(ZoekenFactuurBitBtn);
    entry->addWidget(TotaalEdit);
    auto *keys = new QGridLayout;
    const QList<QPushButton *> keyOrder{ESCBitBtn, F2BitBtn,  F3BitBtn,  F4BitBtn,   F5BitBtn,         F6BitBtn,
                                        F7BitBtn,  F8BitBtn,  F9BitBtn,  F10BitBtn,  F11BitBtn,        F12BitBtn,
                                        HomeBitBtn, CtrlZBitBtn, CalculatorBitBtn, AfsluitenBitBtn};
    // Two columns beside the buttons keep the whole face on a 1024 x 768 till screen.
    // The searches under their heading, after the twelve keys.
    for (int i = 0; i < keyOrder.size(); ++i)
        keys->addWidget(keyOrder[i], i / 2 + (i >= 12 ? 1 : 0), i % 2);
    keys->addWidget(ZoekenArtikelKopLabel, 6, 0, 1, 2);
    keys->setRowStretch(9, 1);
    // No receipt has number 0: the grid shows no lines until a receipt is current.
    KassaRglDBGrid = new DataGrid(this);
    KassaRglDBGrid->setObjectName(QStringLiteral("KassaRglDBGrid"));
    KassaRglDBGrid->setFocusPolicy(Qt::NoFocus);
    m_lines = RovenaDataModule->KassaRglTable(this);
    m_lines->setRange({0}, {0});
    m_lines->open();
    auto column = [](const char *field, const char *title) {
        return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
    };
    auto *lineModel = new TableModel(*m_lines,
                                     {column("Bonregel", "nr"), column("ArtikelCode", "Artikel"),
                                      column("Omschrijving", "Omschrijving"), column("Aantal", "Aantal"),
                                      column("Prijs", "Prijs"), column("Totaal", "Bedrag"), column("BtwCode", "Btw")},
                                     this);
    KassaRglDBGrid->setTableModel(lineModel);
    // The figures take what they need, the description the rest of the grid, on one line.
    KassaRglDBGrid->setWordWrap(false);
    // The header's resizeSections is a protected slot, which is why the connection further down
    // invokes it by name.
    QHeaderView *lineHeader = KassaRglDBGrid->horizontalHeader();
    lineHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Section 2 is Omschrijving, the third column given to the model. Changing the order there
    // means changing this index as well.
    lineHeader->setSectionResizeMode(2, QHeaderView::Stretch);
    // The header sizes its columns to their contents only when its own sections change, not when
    // the rows do: a receipt's first line with a code or a price wider than its title was cut.
    connect(lineModel, &TableModel::reloaded, lineHeader,
            [lineHeader] { QMetaObject::invokeMethod(lineHeader, "resizeSections"); });

    // Every control keeps at least its own size: on a screen smaller than the till the face scrolls
    // instead of squeezing its buttons over each other.
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("TillFace"));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("TillScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(face);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *groupGrids = new QVBoxLayout;
    // The tuples carry the addresses of the member pointers, so the loop can store the new grid in
    // the member itself. Inside the loop the name grid hides the layout of the group buttons,
    // which is used again further down.
    for (auto [grid, name, title, number] :
         {std::tuple{&HoofdGroepDBGrid, "HoofdGroepDBGrid", "Omschrijving hoofdgroep", "Nummer"},
          std::tuple{&GroepenDBGrid, "GroepenDBGrid", "Omschrijving groep", "Nummer"},
          std::tuple{&SubGroepenDBGrid, "SubGroepenDBGrid", "Omschrijving subgroep", "Nummer"}}) {
        *grid = new DataGrid(this);
        (*grid)->setObjectName(QString::fromLatin1(name));
        // The grid owns its model. fillChoices() casts the model back to this type without a
        // check, so another kind of model here needs a change there too.
        auto *model = new QStandardItemModel(0, 2, *grid);
        model->setHorizontalHeaderLabels({QString::fromLatin1(number), QString::fromLatin1(title)});
        (*grid)->setModel(model);
        (*grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*grid)->setSelectionBehavior(QAbstractItemView::SelectRows);
        (*grid)->installEventFilter(this);
        (*grid)->hide();
        (*grid)->setWordWrap(false);
        // The number as wide as it needs, the name the rest; the grid never narrower than both titles.
        QHeaderView *header = (*grid)->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        (*grid)->setMinimumWidth(header->sectionSizeHint(0) + header->sectionSizeHint(1) +
                                 2 * (*grid)->frameWidth() +
                                 (*grid)->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // A plain copy for the lambda: a structured binding cannot be captured before C++20, and
        // the copy holds the grid and not the address of the member.
        DataGrid *shown = *grid;
        connect(shown, &QAbstractItemView::doubleClicked, this, [this, shown] { groupGridChosen(shown); });
        // A hidden grid takes no room. With the main groups and one grid below them in view, the
        // height is divided 2 to 3.
        groupGrids->addWidget(shown, shown == HoofdGroepDBGrid ? 2 : 3);
    }
    // The receipt beside the search by group: the main groups always in view, under them a main
    // group's groups, whose place a group's subgroups take.
    auto *receipt = new QVBoxLayout;
    receipt->addWidget(KassabonKopLabel);
    receipt->addWidget(KassaRglDBGrid, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(receipt, 1);
    middle->addLayout(groupGrids);
    // The widgets were made with the form as parent. Once their layouts are added to this one, Qt
    // makes face their parent, and so they scroll with it; findChildren() on the form still finds
    // them.
    auto *layout = new QVBoxLayout(face);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(info);
    layout->addLayout(entry);
    layout->addLayout(middle, 1);
    auto *tillButtons = new QVBoxLayout;
    tillButtons->addWidget(KassagroepenKopLabel);
    tillButtons->addLayout(grid);
    auto *body = new QHBoxLayout;
    body->addLayout(tillButtons);
    body->addLayout(keys);
    layout->addLayout(body);

    // Handlers that do not go through act() are wrapped in guardedSlot here. Those that do are
    // connected directly, because act() has its own guard.
    connect(ESCBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInvoerenKassaMutatiesForm::ESCBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInvoerenKassaMutatiesForm::AfsluitenBitBtnClick));
    connect(CalculatorBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInvoerenKassaMutatiesForm::CalculatorBitBtnClick));
    connect(F2BitBtn, &QPushButton::clicked, this, [this] { act([this] { engine.manualLine(); }); });
    connect(F3BitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInvoerenKassaMutatiesForm::F3BitBtnClick));
    connect(F6BitBtn, &QPushButton::clicked, this, [this] { act([this] { engine.toggleReturn(); }); });
    connect(F8BitBtn, &QPushButton::clicked, this, [this] { act([this] { engine.cashInOut(); }); });
    connect(F9BitBtn, &QPushButton::clicked, this, &TInvoerenKassaMutatiesForm::F9BitBtnClick);
    connect(F11BitBtn, &QPushButton::clicked, this, [this] { act([this] { engine.correction(); }); });
    connect(F12BitBtn, &QPushButton::clicked, this, &TInvoerenKassaMutatiesForm::F12BitBtnClick);
    connect(F10BitBtn, &QPushButton::clicked, this, &TInvoerenKassaMutatiesForm::F10BitBtnClick);
    connect(F7BitBtn, &QPushButton::clicked, this, &TInvoerenKassaMutatiesForm::F7BitBtnClick);
    connect(F5BitBtn, &QPushButton::clicked, this, &TInvoerenKassaMutatiesForm::F5BitBtnClick);
    // The copy is shown while the till asks whether to print it.
    engine.changed = [this] { showEntry(); };
    connect(HomeBitBtn, &QPushButton::clicked, this, [this] { act([this] { engine.searchByText(); }); });
    connect(CtrlZBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInvoerenKassaMutatiesForm::CtrlZBitBtnClick));
    connect(ToevoegenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInvoerenKassaMutatiesForm::ToevoegenBitBtnClick));
    connect(ZoekenFactuurBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInvoerenKassaMutatiesForm::ZoekenFactuurBitBtnClick));
    // A click on a line corrects that line.
    connect(KassaRglDBGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The row is copied out of the index because the index belongs to the model as it was at
        // the click. Setting regel inside the step keeps the reading of the line numbers under the
        // guard, and makes correction() work on the clicked line.
        act([this, row = index.row()] {
            engine.regel = engine.lineNumbers().value(row);
            engine.correction();
        });
    });
}

void TInvoerenKassaMutatiesForm::layOutHeader(QHBoxLayout &row,
                                              std::initializer_list<std::initializer_list<QWidget *>> groups)
{
    // Each heading beside its value, and a clear gap before the next, so that a long cashier's
    // name never runs into the date beside it.
    const int gap = 3 * fontMetrics().averageCharWidth();
    // A group's first widget is its heading. The gap is put before a group and not after it, so
    // the row does not begin or end with an empty space.
    for (const std::initializer_list<QWidget *> &group : groups) {
        if (row.count() > 0)
            row.addSpacing(gap);
        for (QWidget *label : group)
            row.addWidget(label);
    }
}

// The common path for operations on the engine: pass the typed text in, run the step, and show the
// result. A step does not have to redraw anything itself, and may change the entry text through
// engine.invoer.
void TInvoerenKassaMutatiesForm::act(const std::function<void()> &step)
{
    // Stops steps that do not start from a disabled button, such as a key handled by the form
    // itself.
    if (m_loggedOff)
        return;
    // Read at the last moment, so the step works with what is in the field now. showEntry() later
    // writes engine.invoer back, whether the step has changed it or not.
    engine.invoer = InvoerEdit->text();
    // Failed or not: a refused write may have taken the receipt out of view, and the face shows what
    // the engine holds now, not what it held before the key.
    if (runGuarded(step)) {
        // Showing reads the database again and can fail by itself, even after a step that went
        // well, so it has a guard of its own that reports the failure.
        runGuarded([this] { showEntry(); });
        return;
    }
    // The failure has been told; a view that cannot be read for the same cause (the server out of
    // reach) says nothing more, so a key gives one message.
    try {
        showEntry();
    } catch (const DatabaseError &) {
    }
}

// Copies the engine's state to the window and puts the cursor back in the input field. It also
// runs in the middle of a step, through engine.changed, so it must not count on the step being
// finished.
void TInvoerenKassaMutatiesForm::showEntry()
{
    InvoerEdit->setText(engine.invoer);
    // The moment the receipt in hand was captured at: its header's date and time.
    DatumLabel->setText(engine.moment.datumText());
    TijdLabel->setText(engine.moment.tijdText());
    showTotals();
    // A copy takes precedence: with both flags set the label reads KOPIE.
    InfoLabel->setText(engine.kopie    ? QStringLiteral("KOPIE")
                       : engine.retour ? QStringLiteral("RETOUR")
                                       : QString());
    InfoLabel->setVisible(engine.kopie || engine.retour);
    BediendeLabel->setText(engine.bediendeNaam);
    FactuurnummerLabel->setText(engine.shownInvoice());
    paint(F6BitBtn, palette().color(QPalette::Button), engine.retour ? Qt::red : palette().color(QPalette::ButtonText));
    // A signal for one time. The invoice number is cleared only when the engine has set it;
    // otherwise the number stays in its field and can be corrected.
    if (engine.invoiceEntered) {
        engine.invoiceEntered = false;
        FactuurNummerEdit->clear();
    }
    InvoerEdit->setFocus(Qt::OtherFocusReason);
    // Reset before the log-on starts, so that a redraw during the log-on does not start a second
    // one. While a copy is on show the request is kept for a later redraw.
    if (engine.opnieuwAanmelden && !engine.kopie) {
        engine.opnieuwAanmelden = false;
        ESCBitBtnClick();
    }
}

// Gives a key its meaning at the till and returns true when the key has been dealt with. False
// lets the widget or the dialog handle it in the usual way, which is how Alt keys reach their
// buttons.
bool TInvoerenKassaMutatiesForm::tillKey(QKeyEvent *event)
{
    // Without a cashier only Esc (handled before) and the buttons' own Alt keys work.
    if (m_loggedOff)
        return !(event->modifiers() & Qt::AltModifier);
    // Also returns true for a disabled button, so its key is swallowed and does not end up as
    // something else.
    const auto press = [](QPushButton *button) {
        // A key does what its button does, and only while the button is enabled.
        if (button->isEnabled())
            button->click();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_F2:
        return press(F2BitBtn);
    case Qt::Key_F5:
        return press(F5BitBtn);
    case Qt::Key_F7:
        return press(F7BitBtn);
    case Qt::Key_F12:
        return press(F12BitBtn);
    case Qt::Key_F3:
        return press(F3BitBtn);
    case Qt::Key_F6:
        return press(F6BitBtn);
    case Qt::Key_F8:
        return press(F8BitBtn);
    case Qt::Key_F9:
        return press(F9BitBtn);
    case Qt::Key_F10:
        return press(F10BitBtn);
    case Qt::Key_F11:
        return press(F11BitBtn);
    case Qt::Key_Home:
        return press(HomeBitBtn);
    case Qt::Key_Up:
    case Qt::Key_Down:
        act([this, step = event->key() == Qt::Key_Up ? -1 : 1] { engine.moveLine(step); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        act([this] { engine.enter(); });
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Must come before the test on modifiers below, which would hand Ctrl+Z to the input field as
    // its undo.
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        CtrlZBitBtn->click();
        return true;
    }
    // Keys without a single character of text, such as the left arrow, and combinations with Ctrl
    // or Alt are left to the field.
    if (text.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar typed = text.at(0);
    // Z is the group search's key: a button whose hot key is Z is reached by its button.
    if (typed.toUpper() == QLatin1Char('Z')) {
        CtrlZBitBtn->click();
        return true;
    }
    // Letters are hot keys of the group buttons and do not reach the field. X is the exception: it
    // goes on to inputCharacter() as part of an entry.
    if (typed.isLetter() && typed.toUpper() != QLatin1Char('X')) {
        if (typed.toUpper() != QLatin1Char('Z'))
            act([this, typed] { engine.hotKey(typed); });
        return true;
    }
    const std::optional<QChar> accepted = TillEngine::inputCharacter(typed);
    // A printable character that is refused is swallowed. A refused control character is passed
    // on, so that the field can still do its own editing.
    if (!accepted)
        return typed.isPrint();
    // A fresh entry starts over with the first digit or minus typed.
    if (engine.vers && (accepted->isDigit() || *accepted == QLatin1Char('-'))) {
        // With 12 in the field and a fresh entry, typing 5 leaves 5; the 3 after it is inserted
        // and gives 53. Another accepted character does not start over, but is inserted into what
        // is there.
        InvoerEdit->setText(QString(*accepted));
        engine.vers = false;
    } else
        InvoerEdit->insert(QString(*accepted));
    InvoerEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

// Replaces the rows of a group grid. Column 0 has to hold the number, because groupGridChosen()
// reads it back from there.
void TInvoerenKassaMutatiesForm::fillChoices(DataGrid *grid, const QList<QPair<int, QString>> &choices)
{
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    // Removing the rows keeps the column titles, which clear() on the model would take away as
    // well.
    model->removeRows(0, model->rowCount());
    for (const auto &[number, naam] : choices)
        model->appendRow({new QStandardItem(QString::number(number)), new QStandardItem(naam)});
}

void TInvoerenKassaMutatiesForm::showChoices(DataGrid *grid, const QList<QPair<int, QString>> &choices)
{
    fillChoices(grid, choices);
    grid->show();
    // With an empty list this index is invalid, so the grid has no current row and
    // groupGridChosen() does nothing on Enter.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // From here on the keys go to groupGridKey(), until the cashier leaves the grid.
    grid->setFocus(Qt::OtherFocusReason);
}

// Starts the search by group from the top, whatever level was in view, and reads the main groups
// afresh.
void TInvoerenKassaMutatiesForm::CtrlZBitBtnClick()
{
    GroepenDBGrid->hide();
    SubGroepenDBGrid->hide();
    showChoices(HoofdGroepDBGrid, engine.mainGroups());
}

// Takes the search one level down: a main group shows its groups, a group its subgroups, and a
// subgroup goes to the engine. Enter and a double click both come here.
void TInvoerenKassaMutatiesForm::groupGridChosen(DataGrid *grid)
{
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    // Taken from column 0 of the current row, so it does not matter which of the two columns was
    // clicked.
    const int number = grid->model()->index(current.row(), 0).data().toInt();
    if (grid == HoofdGroepDBGrid) {
        SubGroepenDBGrid->hide();
        showChoices(GroepenDBGrid, engine.groupsOf(number));
    } else if (grid == GroepenDBGrid) {
        // Unless groupGridsApart() holds, the subgroups take the place of the groups, and Escape
        // in groupGridKey() brings the groups back.
        if (!groupGridsApart())
            GroepenDBGrid->hide();
        showChoices(SubGroepenDBGrid, engine.subgroupsOf(number));
    } else
        subgroupChosen(number);
}

// Goes through act(), so when the search is over the window is redrawn and the cursor is back in
// the input field.
void TInvoerenKassaMutatiesForm::subgroupChosen(int subgroep)
{
    act([this, subgroep] { engine.searchInSubgroup(subgroep); });
}

// Handles Enter, Escape and Z in a group grid. For other keys it returns false, which leaves
// moving through the rows to the grid.
bool TInvoerenKassaMutatiesForm::groupGridKey(DataGrid *grid, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runGuarded([this, grid] { groupGridChosen(grid); });
        return true;
    }
    if (key != Qt::Key_Escape && key != Qt::Key_Z)
        return false;
    if (grid == HoofdGroepDBGrid) {
        // Back to entry; the main groups stay where they are (the touch face puts its pad back once
        // the input field has the focus).
        GroepenDBGrid->hide();
        SubGroepenDBGrid->hide();
        InvoerEdit->setFocus(Qt::OtherFocusReason);
        // The next digit typed then replaces the old entry instead of being added to it.
        engine.vers = true;
    } else if (grid == SubGroepenDBGrid && key == Qt::Key_Escape) {
        // Escape goes back one level, to the groups this subgroup list came from. They are still
        // filled, so nothing is read again.
        SubGroepenDBGrid->hide();
        GroepenDBGrid->show();
        GroepenDBGrid->setFocus(Qt::OtherFocusReason);
    } else {
        // Reached by Z in either lower grid and by Escape in the groups: both return to the main
        // groups.
        GroepenDBGrid->hide();
        SubGroepenDBGrid->hide();
        HoofdGroepDBGrid->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Sees the keys of the group grids and the two entry fields before those widgets do. It also marks
// the entry as fresh when either field loses the focus.
bool TInvoerenKassaMutatiesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        for (DataGrid *grid : {HoofdGroepDBGrid, GroepenDBGrid, SubGroepenDBGrid})
            if (watched == grid)
                return groupGridKey(grid, key) || QDialog::eventFilter(watched, event);
        // Escape is left out, so that it travels on to keyPressEvent(), where it starts a log-on.
        if (watched == InvoerEdit && key->key() != Qt::Key_Escape)
            return tillKey(key);
        if (watched == FactuurNummerEdit) {
            engine.vers = false;
            if (key->key() == Qt::Key_F3) {
                ZoekenFactuurBitBtnClick();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ToevoegenBitBtnClick();
                return true;
            }
            // The till's keys wait until the cashier has left the invoice number.
            const int k = key->key();
            // A line edit passes keys it has no use for to its parent. Without this, a function
            // key or an arrow would reach tillKey() through the form and act on the receipt.
            if ((k >= Qt::Key_F1 && k <= Qt::Key_F12) || k == Qt::Key_Home || k == Qt::Key_Up || k == Qt::Key_Down)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && (watched == InvoerEdit || watched == FactuurNummerEdit))
        engine.vers = true;
    return QDialog::eventFilter(watched, event);
}

void TInvoerenKassaMutatiesForm::F3BitBtnClick()
{
    FactuurNummerEdit->setFocus(Qt::OtherFocusReason);
}

void TInvoerenKassaMutatiesForm::ZoekenFactuurBitBtnClick()
{
    auto lookup = ModalForms::create<TZoekenFactuurOpenForm>();
    ModalForms::show(lookup.get());
    // Without a choice the number already typed stays. A chosen number is only filled in; adding
    // it to the receipt takes Enter or the + button.
    if (lookup->Geselecteerd)
        FactuurNummerEdit->setText(QString::number(lookup->GekozenFactuur));
    FactuurNummerEdit->setFocus(Qt::OtherFocusReason);
}

void TInvoerenKassaMutatiesForm::ToevoegenBitBtnClick()
{
    // The number travels as a copy. The field itself is cleared by showEntry(), once the engine
    // reports the invoice as entered.
    const QString number = FactuurNummerEdit->text();
    act([this, number] { engine.FactuurToevoegen(number); });
}

void TInvoerenKassaMutatiesForm::F9BitBtnClick()
{
    act([this] { engine.dataCollectorImport(); });
}

// Tells the reason and marks the form as not to be opened. It does not end the constructor, so the
// caller has to return right after it.
void TInvoerenKassaMutatiesForm::refuse(const QString &message, bool error)
{
    if (error)
        Prompts::error(message);
    else
        Prompts::information(message);
    NietOpenen = true;
}

void TInvoerenKassaMutatiesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow() and not after it, because FormShow() runs dialogs of its own and a
    // further show event in that time must not start it again.
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

// Sets up the first entry and logs the cashier on. The printer name has to be known before the
// log-on, because the greeting at its start depends on it.
void TInvoerenKassaMutatiesForm::FormShow()
{
    engine.printerName = receiptPrinterName();
    // Told once, before the cashier logs on and types: the display texts then go nowhere unasked.
    if (engine.printerName.trimmed().isEmpty())
        Prompts::warning(noReceiptPrinterMessage());
    F9BitBtn->setEnabled(engine.settings.handterminal);
    InfoLabel->hide();
    engine.context.BediendeNummer = 0;
    // Number 0 stands for no receipt, so the header and the grid begin empty.
    engine.bonnummer = 0;
    BonnummerLabel->setText(QStringLiteral("0"));
    FactuurnummerLabel->clear();
    engine.capture(QDateTime::currentDateTime());
    DatumLabel->setText(engine.moment.datumText());
    TijdLabel->setText(engine.moment.tijdText());
    ESCBitBtnClick();
    // The log-on was left without a cashier and the program is ending, so there is nothing more to
    // prepare.
    if (m_closing)
        return;
    TillContext &c = engine.context;
    // Clears the choices the correction and payment steps leave in the shared context, so the
    // first receipt does not begin with old ones.
    c.CorrectieActie.clear();
    c.GekozenBetaalwijze1.clear();
    c.GekozenBetaalwijze2.clear();
    c.GekozenBetaalwijze3.clear();
    c.GekozenBedrag1 = c.GekozenBedrag2 = c.GekozenBedrag3 = c.WisselgeldBedrag = Money();
    InvoerEdit->setFocus(Qt::OtherFocusReason);
    greet();
}

void TInvoerenKassaMutatiesForm::F12BitBtnClick()
{
    act([this] { engine.checkout(); });
}

void TInvoerenKassaMutatiesForm::F10BitBtnClick()
{
    act([this] { engine.noSale(); });
}

void TInvoerenKassaMutatiesForm::F7BitBtnClick()
{
    act([this] { engine.copyReceipt(); });
}

void TInvoerenKassaMutatiesForm::F5BitBtnClick()
{
    act([this] { engine.toggleReceiptPrinting(); });
    // showEntry() does not touch this button, so its caption and colour are renewed here. It also
    // runs after a failed step, and then shows the setting as it stands.
    showReceiptPrinting();
}

void TInvoerenKassaMutatiesForm::showReceiptPrinting()
{
    F5BitBtn->setText(bonprinterCaption(engine.settings.bon));
    paint(F5BitBtn, F5BitBtn->palette().color(QPalette::Button), engine.settings.bon ? Qt::black : Qt::red);
}

// Sends the greeting to the customer display. A failure is told but not passed on, so logging on
// or leaving continues without the display.
void TInvoerenKassaMutatiesForm::greet()
{
    // Without a receipt printer the till said so once when it opened.
    if (engine.printerName.trimmed().isEmpty())
        return;
    const Result sent = engine.send(TillDevices::DisplayGroet(QTime::currentTime()));
    if (!sent.ok)
        Prompts::error(sent.message);
}

void TInvoerenKassaMutatiesForm::showTotals()
{
    BonnummerLabel->setText(QString::number(engine.bonnummer));
    // A range from the number to itself shows the lines of that one receipt; with number 0 the
    // grid is empty.
    m_lines->setRange({engine.bonnummer}, {engine.bonnummer});
    m_lines->refresh();
    // The grid's cursor is on the line F11 corrects: the one moved to, else the last.
    const QList<int> lines = engine.lineNumbers();
    const int row = lines.contains(engine.regel) ? lines.indexOf(engine.regel) : int(lines.size()) - 1;
    if (row >= 0)
        KassaRglDBGrid->setCurrentIndex(KassaRglDBGrid->model()->index(row, 0));
    TotaalEdit->setText(DutchFormat::formatFloat(QStringLiteral("##,##0.00"), engine.totals.total.toDouble()));
    F10BitBtn->setEnabled(engine.nulBonMogelijk);
}

// Logs the present cashier off and asks for the next one. There are three ways out: a cashier is
// logged on and the till goes on, the check failed and the till stays locked, or no one logged on
// and the program ends.
void TInvoerenKassaMutatiesForm::ESCBitBtnClick()
{
    greet();
    InfoLabel->clear();
    InfoLabel->hide();
    InvoerEdit->clear();
    engine.beginLogOn();
    TotaalEdit->setText(QStringLiteral("0,00"));
    BonnummerLabel->setText(QStringLiteral("0"));
    bool loggedOn = false;
    try {
        // Inside the try because it works on the table: a lost connection then ends in
        // logOnFailed() like a failure in the log-on itself.
        m_lines->setRange({0}, {0});
        if (engine.settings.aanmeldenGrafisch) {
            auto dialog = ModalForms::create<TAanmeldenGrafischForm>(engine.context);
            ModalForms::show(dialog.get());
        } else {
            auto dialog = ModalForms::create<TAanmeldenBediendeForm>(engine.context);
            ModalForms::show(dialog.get());
        }
        // A failure met inside the dialog comes back as text in the context. It has to be looked
        // at before finishLogOn(), or it would pass for a cashier who declined to log on, and that
        // ends the program.
        if (!engine.context.logOnFailure.isEmpty())
            return logOnFailed(engine.context.logOnFailure);
        loggedOn = engine.finishLogOn();
        if (loggedOn)
            engine.resume();
    } catch (const DatabaseError &error) {
        return logOnFailed(error.message());
    }
    // FormShow() and AfsluitenBitBtnClick() look at m_closing after calling this method, to see
    // that they must not go on with the entry.
    if (!loggedOn) {
        // No cashier: the program ends.
        // Queued: the first log-on runs while the till is being shown, before its dialog loop runs.
        m_closing = true;
        ProgramEnd::request();
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Must come before showTotals(). Releasing the controls enables all that were held back, F10
    // among them, and showTotals() then sets F10 to what the receipt in hand allows.
    keepOnlyLeavingKeys(false);
    BediendeLabel->setText(engine.bediendeNaam);
    showTotals();
}

// Keeps the window open but locked, so that the cashier can try again. The controls are held back
// before the message appears, so the state is already right when it is dismissed.
void TInvoerenKassaMutatiesForm::logOnFailed(const QString &message)
{
    // A cashier who could not be checked is no cashier: nothing is entered until a log-on succeeds.
    engine.context.Aangemeld = false;
    engine.bediendeNaam.clear();
    BediendeLabel->clear();
    keepOnlyLeavingKeys(true);
    Prompts::error(message +
                   QStringLiteral("\nEr is geen bediende aangemeld: Esc meldt opnieuw aan, Einde sluit "
                                  "de kassa af."));
}

void TInvoerenKassaMutatiesForm::keepOnlyLeavingKeys(bool only)
{
    // A second failed log-on in a row changes nothing, and a normal log-on has nothing to release.
    if (only == m_loggedOff)
        return;
    m_loggedOff = only;
    if (!only) {
        // exchange() empties the list while the loop runs over the old contents. A QPointer turns
        // null when its widget has been destroyed, hence the test.
        for (const QPointer<QWidget> &widget : std::exchange(m_heldBack, {}))
            if (widget)
                widget->setEnabled(true);
        return;
    }
    // These three keep working without a cashier: log on again, leave, or use the calculator.
    const QList<QWidget *> kept{ESCBitBtn, AfsluitenBitBtn, CalculatorBitBtn};
    for (QWidget *widget : findChildren<QWidget *>()) {
        const bool control = qobject_cast<QPushButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                             qobject_cast<DataGrid *>(widget);
        // Only controls that are enabled now are remembered. F4 and the group buttons without a
        // definition are disabled already, so a later release does not switch them on.
        if (control && widget->isEnabled() && !kept.contains(widget)) {
            widget->setEnabled(false);
            m_heldBack << widget;
        }
    }
}

// Leaves the till, after a question when receipts are still open. It works without a cashier too,
// since this button is not held back.
void TInvoerenKassaMutatiesForm::AfsluitenBitBtnClick()
{
    greet();
    bool open = false;
    try {
        open = engine.anyOpenReceiptOfTill();
    } catch (const DatabaseError &error) {
        // Whether receipts are still open cannot be asked now; they stay in the tables whatever the
        // answer, so the till is left all the same.
        Prompts::error(
            (dynamic_cast<const ConnectionLost *>(&error)
                 ? QStringLiteral("De verbinding met de databaseserver is verbroken.")
                 : error.message()) +
            QStringLiteral("\nDe kassa wordt afgesloten; een bon die nog open staat blijft bewaard en "
                           "komt terug bij de volgende aanmelding."));
        // Set before accept(), as below, so that FormClose() does not refuse a close event that
        // follows.
        m_closing = true;
        accept();
        return;
    }
    if (open &&
        !Prompts::yesNo(QStringLiteral("Een of meerdere bonnen nog niet afgerekend; toch afsluiten ?"))) {
        // Staying means a new log-on. That can itself end the program, so the cursor goes back to
        // the input field only if m_closing is still false.
        ESCBitBtnClick();
        if (!m_closing)
            InvoerEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_closing = true;
    accept();
}

void TInvoerenKassaMutatiesForm::CalculatorBitBtnClick()
{
    OutsidePrograms::start(Calculator, QStringLiteral("de rekenmachine"));
}

void TInvoerenKassaMutatiesForm::keyPressEvent(QKeyEvent *event)
{
    // The form sees the keys first: Esc logs a cashier on instead of closing the till.
    if (event->key() == Qt::Key_Escape) {
        // Handled before tillKey(), which swallows keys while no cashier is logged on; otherwise
        // Escape could not end that state.
        runGuarded([this] { ESCBitBtnClick(); });
        return;
    }
    // A key the till has dealt with stops here, so that Enter, for example, does not also press a
    // default button of the dialog.
    if (tillKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void TInvoerenKassaMutatiesForm::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

// Refuses a close event, such as the one from Alt+F4, until the till is being left in its own way
// or the end of the program has been requested.
void TInvoerenKassaMutatiesForm::FormClose(QCloseEvent *event)
{
    if (!m_closing && !ProgramEnd::wasRequested()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
