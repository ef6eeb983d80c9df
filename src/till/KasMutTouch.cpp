#include "till/KasMutTouch.h"

#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TInvoerenKassaMutatiesTouchForm *InvoerenKassaMutatiesTouchForm = nullptr;

namespace
{
// The layout that holds the widget, searched from the top.
QBoxLayout *layoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}
} // namespace

TInvoerenKassaMutatiesTouchForm::TInvoerenKassaMutatiesTouchForm(int screenWidth)
{
    setObjectName(QStringLiteral("InvoerenKassaMutatiesTouchForm"));
    buildPad(layoutHolding(HoofdGroepDBGrid->parentWidget()->layout(), HoofdGroepDBGrid));
    touchCaptions();
    if (NietOpenen)
        return;
    setWindowTitle(QStringLiteral("Invoeren kassa mutaties TouchScreen                 KASSA ") +
                   QString::number(engine.context.KassaNummer));
    F5BitBtn->setText(bonprinterCaption(engine.settings.bon));
    place(screenWidth);
}

void TInvoerenKassaMutatiesTouchForm::buildPad(QBoxLayout *place)
{
    NumPadPanel = new QWidget(this);
    NumPadPanel->setObjectName(QStringLiteral("NumPadPanel"));
    auto *pad = new QGridLayout(NumPadPanel);
    pad->setSpacing(2);
    struct Key {
        QPushButton **button;
        const char *name, *caption;
        void (TInvoerenKassaMutatiesTouchForm::*click)();
    };
    using F = TInvoerenKassaMutatiesTouchForm;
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
    if (place)
        place->addWidget(NumPadPanel);
}

void TInvoerenKassaMutatiesTouchForm::touchCaptions()
{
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
    DatumKopLabel->hide();

    const auto column = [](const char *field, const char *title) {
        return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
    };
    KassaRglDBGrid->setTableModel(new TableModel(
        *m_lines,
        {column("Bonregel", "nr"), column("Omschrijving", "Omschrijving"), column("Aantal", "Aant"),
         column("Prijs", "Prijs"), column("Totaal", "Bedrag"), column("BtwCode", "Btw")},
        this));
}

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
    NumPadPanel->hide();
    TInvoerenKassaMutatiesForm::CtrlZBitBtnClick();
}

bool TInvoerenKassaMutatiesTouchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == InvoerEdit) {
            PadDoel = QStringLiteral("Invoer");
            for (DataGrid *grid : {HoofdGroepDBGrid, GroepenDBGrid, SubGroepenDBGrid})
                grid->hide();
            NumPadPanel->show();
        } else if (watched == FactuurNummerEdit)
            PadDoel = QStringLiteral("Factuur");
    }
    return TInvoerenKassaMutatiesForm::eventFilter(watched, event);
}

QLineEdit *TInvoerenKassaMutatiesTouchForm::padField() const
{
    return PadDoel == QLatin1String("Factuur") ? FactuurNummerEdit : InvoerEdit;
}

void TInvoerenKassaMutatiesTouchForm::padKey(const QString &key)
{
    QLineEdit *field = padField();
    field->setFocus(Qt::OtherFocusReason);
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
    PressKey(field, Qt::Key_Return);
}

void TInvoerenKassaMutatiesTouchForm::PressKey(QWidget *field, Qt::Key key)
{
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}
