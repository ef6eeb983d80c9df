/*
 * Turns the keyboard till into a face for a small touch screen, reusing the engine and the widgets
 * its base class has made. The constructor adds a numeric pad, shortens the captions and arranges
 * everything anew. In use, focus decides where the pad writes: entering the input or the invoice
 * field is noted in PadDoel, and the pad's keys look the field up there. The pad and the three
 * group grids share one place, so a group search hides the pad, and entering the input field
 * brings it back unless an article is just being added from a subgroup.
 */
#include "till/KasMutTouch.h"

#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

// The constructor does not fill this pointer, so it stays null until it is assigned from outside.
TInvoerenKassaMutatiesTouchForm *InvoerenKassaMutatiesTouchForm = nullptr;

// The base constructor has finished by now, so the widgets exist and can be changed. The pad must
// be built before layOut, which places it. With NietOpenen set the face is still complete, but the
// title, the printer state and the position are left out.
TInvoerenKassaMutatiesTouchForm::TInvoerenKassaMutatiesTouchForm(int screenWidth)
{
    setObjectName(QStringLiteral("InvoerenKassaMutatiesTouchForm"));
    buildPad();
    touchCaptions();
    layOut();
    if (NietOpenen)
        return;
    // The group grids show in the pad's place only when asked for.
    HoofdGroepDBGrid->hide();
    setWindowTitle(QStringLiteral("Invoeren kassa mutaties TouchScreen                 KASSA ") +
                   QString::number(engine.context.KassaNummer));
    // Replaces the "aan" that touchCaptions put there for the time being with the state from the
    // engine's settings.
    F5BitBtn->setText(bonprinterCaption(engine.settings.bon));
    place(screenWidth);
}

void TInvoerenKassaMutatiesTouchForm::buildPad()
{
    NumPadPanel = new QWidget(this);
    NumPadPanel->setObjectName(QStringLiteral("NumPadPanel"));
    // The panel keeps the size its buttons need, so spare width goes to the receipt beside it.
    NumPadPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *pad = new QGridLayout(NumPadPanel);
    pad->setSpacing(2);
    // One row per key: the member that receives the button, its object name, its caption and its
    // click handler. The address of the member lets the loop below fill it in.
    struct Key {
        QPushButton **button;
        const char *name, *caption;
        void (TInvoerenKassaMutatiesTouchForm::*click)();
    };
    using F = TInvoerenKassaMutatiesTouchForm;
    // The order is the order on the pad, four keys to a row, so moving a row here moves the key.
    const Key keys[] = {
        {&ZevenColorBtn, "ZevenColorBtn", "7", &F::ZevenColorBtnClick},
        {&AchtColorBtn, "AchtColorBtn", "8", &F::AchtColorBtnClick},
        {&NegenColorBtn, "NegenColorBtn", "9", &F::NegenColorBtnClick},
        {&CColorBtn, "CColorBtn", "C", &F::CColorBtnClick},
        {&VierColorBtn, "VierColorBtn", "4", &F::VierColorBtnClick},
        {&VijfColorBtn, "VijfColorBtn", "5", &F::VijfColorBtnClick},
        {&ZesColorBtn, "ZesColorBtn", "6", &F::ZesColorBtnClick},
        {&MinColorBtn, "MinColorBtn", "-", &F::MinColorBtnClick},
        {&EenColorBtn, "EenColorBtn", "1", &F::EenColorBtnClick},
        {&TweeColorBtn, "TweeColorBtn", "2", &F::TweeColorBtnClick},
        {&DrieColorBtn, "DrieColorBtn", "3", &F::DrieColorBtnClick},
        {&KeerColorBtn, "KeerColorBtn", "x", &F::KeerColorBtnClick},
        {&NulColorBtn, "NulColorBtn", "0", &F::NulColorBtnClick},
        {&DubbelNulColorBtn, "DubbelNulColorBtn", "00", &F::DubbelNulColorBtnClick},
        {&KommaColorBtn, "KommaColorBtn", ",", &F::KommaColorBtnClick},
        {&EnterColorBtn, "EnterColorBtn", "Enter", &F::EnterColorBtnClick},
    };
    // The bound must match the number of rows in the table. Index 7, the minus key, lands in row 7
    // / 4 = 1, column 7 % 4 = 3, at the end of the second row.
    for (int i = 0; i < 16; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(keys[i].caption), NumPadPanel);
        button->setObjectName(QString::fromLatin1(keys[i].name));
        // A tap leaves the focus in the field the pad writes into.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(70, 38);
        connect(button, &QPushButton::clicked, this, guardedSlot(this, keys[i].click));
        pad->addWidget(button, i / 4, i % 4);
        *keys[i].button = button;
    }
}

void TInvoerenKassaMutatiesTouchForm::touchCaptions()
{
    // The ampersand in the last caption is not shown as such: Qt makes Alt+E the shortcut of that
    // button.
    const std::pair<QPushButton *, const char *> captions[] = {
        {ESCBitBtn, "Bediende  "},   {HomeBitBtn, "Zoek artikel"}, {CtrlZBitBtn, "Zoek op groep"},
        {F2BitBtn, "Handinvoer "},   {F3BitBtn, "Factuur"},        {F4BitBtn, "Korting "},
        {F6BitBtn, "Retouren"},      {F7BitBtn, "Kopie bon "},     {F8BitBtn, "In / Uit kas"},
        {F9BitBtn, "Datacollector"}, {F10BitBtn, "Nul bon "},      {F11BitBtn, "Correctie  "},
        {F12BitBtn, "Afrekenen  "},  {AfsluitenBitBtn, " &Einde"},
    };
    for (const auto &[button, caption] : captions)
        button->setText(QString::fromUtf8(caption));
    F5BitBtn->setText(bonprinterCaption(true));
    BonnummerKopLabel->setText(QStringLiteral("Bon"));
    BediendeKopLabel->setText(QStringLiteral("Bed."));
    FactuurKopLabel->setText(QStringLiteral("Fak."));
    // The touch face heads only the receipt number, the cashier and the invoice.
    for (QLabel *heading :
         {DatumKopLabel, KassabonKopLabel, InvoerKopLabel, ZoekenArtikelKopLabel, KassagroepenKopLabel})
        heading->hide();

    const auto column = [](const char *field, const char *title) {
        return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
    };
    // The base class must have set m_lines by now, as it is dereferenced here. The order of the
    // columns matters to the resize mode below, which picks the description by its position.
    KassaRglDBGrid->setTableModel(new TableModel(
        *m_lines,
        {column("Bonregel", "nr"), column("Omschrijving", "Omschrijving"), column("Aantal", "Aant"),
         column("Prijs", "Prijs"), column("Totaal", "Bedrag"), column("BtwCode", "Btw")},
        this));
    // The description takes what the figures leave of the narrow grid.
    QHeaderView *header = KassaRglDBGrid->horizontalHeader();
    // This call covers all columns, so it has to come before the one that makes column 1 stretch,
    // or it would undo it. The model must be set first, since column 1 does not exist without it.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
}

void TInvoerenKassaMutatiesTouchForm::layOut()
{
    // The keyboard's arrangement goes; its widgets stay on the face and are placed again.
    QWidget *face = findChild<QWidget *>(QStringLiteral("TillFace"));
    // A widget holds one layout at a time, so the old one must be gone before the new one is made
    // on the same face. Deleting a layout leaves its widgets alive.
    delete face->layout();
    auto *layout = new QVBoxLayout(face);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto *info = new QHBoxLayout;
    // The date, time and information labels form one group without a heading, because
    // touchCaptions hid the date's heading.
    layOutHeader(*info, {{BonnummerKopLabel, BonnummerLabel},
                         {FactuurKopLabel, FactuurnummerLabel},
                         {BediendeKopLabel, BediendeLabel},
                         {DatumLabel, TijdLabel, InfoLabel}});
    info->addStretch();
    layout->addLayout(info);
    auto *entry = new QHBoxLayout;
    entry->addWidget(InvoerEdit, 2);
    entry->addWidget(FactuurNummerEdit, 1);
    entry->addWidget(ToevoegenBitBtn);
    entry->addWidget(ZoekenFactuurBitBtn);
    entry->addWidget(TotaalEdit, 1);
    for (QPushButton *small : {ToevoegenBitBtn, ZoekenFactuurBitBtn})
        small->setFixedWidth(36);
    layout->addLayout(entry);

    // The receipt beside the pad; the group grids take the pad's place when asked for.
    auto *middle = new QHBoxLayout;
    middle->addWidget(KassaRglDBGrid, 3);
    // Hidden widgets take no room in a box layout, which is what lets the grids and the pad trade
    // places without a new arrangement.
    for (DataGrid *grid : {HoofdGroepDBGrid, GroepenDBGrid, SubGroepenDBGrid}) {
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        middle->addWidget(grid, 2);
    }
    middle->addWidget(NumPadPanel);
    // The only row with a stretch factor, so the receipt gets the height the other rows leave.
    layout->addLayout(middle, 1);

    // The 21 till buttons in three rows of seven, the function buttons in three rows below them.
    auto *tillButtons = new QGridLayout;
    tillButtons->setSpacing(2);
    // The units digit of a button's number gives its row and the tens digit its column, both
    // counted from 1. Button 23 goes to row 2, column 1 of the grid, which counts from 0.
    for (auto it = Buttons.cbegin(); it != Buttons.cend(); ++it) {
        it.value()->setMinimumSize(0, 32);
        tillButtons->addWidget(it.value(), it.key() % 10 - 1, it.key() / 10 - 1);
    }
    layout->addLayout(tillButtons);
    auto *keys = new QGridLayout;
    keys->setSpacing(2);
    const QList<QPushButton *> keyOrder{ESCBitBtn,  F2BitBtn,    F3BitBtn,         F4BitBtn,
                                        F5BitBtn,   F6BitBtn,    F7BitBtn,         F8BitBtn,
                                        F9BitBtn,   F10BitBtn,   F11BitBtn,        F12BitBtn,
                                        HomeBitBtn, CtrlZBitBtn, CalculatorBitBtn, AfsluitenBitBtn};
    // Six to a row, so the sixteen buttons fill two rows and four places of a third. CtrlZBitBtn,
    // at index 13, comes in row 2, column 1.
    for (int i = 0; i < keyOrder.size(); ++i) {
        keyOrder[i]->setMinimumHeight(30);
        keys->addWidget(keyOrder[i], i / 6, i % 6);
    }
    layout->addLayout(keys);
}

// A width of zero or less means the width of the form's own screen; if there is none, the form is
// not moved. A width of 640 puts the form at the top left, while 641 or more leaves its position
// alone.
void TInvoerenKassaMutatiesTouchForm::place(int screenWidth)
{
    resize(638, 437);
    if (screenWidth <= 0 && screen())
        screenWidth = screen()->geometry().width();
    // A small till screen has no room around the form: it sits at the top left.
    if (screenWidth > 0 && screenWidth < 641)
        move(0, 0);
}

QString TInvoerenKassaMutatiesTouchForm::bonprinterCaption(bool on) const
{
    return on ? QStringLiteral("Bonprinter (aan)") : QStringLiteral("Bonprinter (uit)");
}

void TInvoerenKassaMutatiesTouchForm::CtrlZBitBtnClick()
{
    // The pad gives up its place before the base class starts the group search. It returns through
    // eventFilter, when the input field gets the focus.
    NumPadPanel->hide();
    TInvoerenKassaMutatiesForm::CtrlZBitBtnClick();
}

void TInvoerenKassaMutatiesTouchForm::subgroupChosen(int subgroep)
{
    // The grids stay up for the next article of the subgroup, until the cashier enters the input
    // field again.
    {
        // If adding the article moves the focus to the input field, eventFilter would hide the
        // grids; the flag stops that. The inner block ends its effect right after the base call,
        // and the old value comes back even on an early exit by an exception.
        const QScopedValueRollback keep(m_keepGrids, true);
        TInvoerenKassaMutatiesForm::subgroupChosen(subgroep);
    }
    // Back to the subgroup grid, so that the next article can be chosen at once, but only if the
    // grid is still on view.
    if (SubGroepenDBGrid->isVisible())
        SubGroepenDBGrid->setFocus(Qt::OtherFocusReason);
}

bool TInvoerenKassaMutatiesTouchForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on any other widget leaves PadDoel as it was, so the pad goes on writing into the
    // field last entered. The event is only observed here and still goes to the base class.
    if (event->type() == QEvent::FocusIn) {
        if (watched == InvoerEdit) {
            PadDoel = QStringLiteral("Invoer");
            if (!m_keepGrids) {
                for (DataGrid *grid : {HoofdGroepDBGrid, GroepenDBGrid, SubGroepenDBGrid})
                    grid->hide();
                NumPadPanel->show();
            }
        } else if (watched == FactuurNummerEdit)
            PadDoel = QStringLiteral("Factuur");
    }
    return TInvoerenKassaMutatiesForm::eventFilter(watched, event);
}

QLineEdit *TInvoerenKassaMutatiesTouchForm::padField() const
{
    // Any value other than "Factuur" means the input field.
    return PadDoel == QLatin1String("Factuur") ? FactuurNummerEdit : InvoerEdit;
}

void TInvoerenKassaMutatiesTouchForm::padKey(const QString &key)
{
    // The field is looked up before the focus moves, since the focus event can itself set PadDoel.
    // Focusing the input field also closes an open group search.
    QLineEdit *field = padField();
    field->setFocus(Qt::OtherFocusReason);
    // The engine works out the new text, and is told whether it is for the input field. If the key
    // changes nothing, the field and the engine's vers flag stay untouched.
    const QString text = TillEngine::padKey(field->text(), key, field == InvoerEdit, TillEngine::commaKey());
    if (text == field->text())
        return;
    field->setText(text);
    // What the pad wrote is an entry begun: the next key typed adds to it.
    if (field == InvoerEdit)
        engine.vers = false;
}

void TInvoerenKassaMutatiesTouchForm::EnterColorBtnClick()
{
    QLineEdit *field = padField();
    field->setFocus(Qt::OtherFocusReason);
    // Enter changes no text, so it bypasses padKey and reaches the field as a Return key, the way
    // the keyboard sends it.
    PressKey(field, Qt::Key_Return);
}

void TInvoerenKassaMutatiesTouchForm::PressKey(QWidget *field, Qt::Key key)
{
    // Posted events are handled later, from the event loop, after the current click handler has
    // returned, and the press comes before the release. Qt takes ownership of them, so they must
    // be made with new. They carry no text, so a digit sent this way would not be typed into a
    // line edit.
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}
