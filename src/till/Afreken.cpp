/*
 * Runs the checkout dialog, which splits the amount due over at most three lines of an amount and
 * a payment kind. Each change of an amount goes through BerekenTotalen, which sets m_paid and
 * m_rest for the other methods to build on. m_current remembers the field entered last, so that
 * the kind buttons and the pad, which take no focus themselves, know which line they work on.
 * Leaving a kind fills the next line with what is still due or moves on to Ok. TeBetalen must be
 * set before the first show, because showEvent makes the opening proposal from it; the till gets
 * the result only after OkBitBtnClick has passed its checks.
 */
#include "till/Afreken.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/RovenaIni.h"
#include "till/PaymentKinds.h"
#include "till/TillContext.h"
#include "till/TillModule.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{
// For the four display fields only. The entry fields get their text from amountText, which groups
// no thousands and follows the comma setting.
const QString Mask = QStringLiteral("##,##0.00");
constexpr int KeyboardWidth = 455;
constexpr int TouchWidth = 640;
// The kind buttons are as high as the touch till's own keys: four rows of them keep the dialog as low
// as two columns of six did.
constexpr int KindHeight = 32;

// Read-only and without focus, so the cursor never stops in a total and Tab and Enter run through
// the entry fields alone.
QLineEdit *shownAmount(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Without focus a press leaves the cursor where it is: the entry field gets no FocusOut, so no
// leave handling runs before the button's own action, and m_current still points at the field
// being filled.
QPushButton *padButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(48, 40);
    return button;
}
} // namespace

TAfrekenenForm::TAfrekenenForm(TillContext &till) : m_till(till)
{
    setObjectName(QStringLiteral("AfrekenenForm"));
    setWindowTitle(QStringLiteral("Afrekenen"));
    // Wide with its pad exactly when the till face is the touch one.
    m_touch = TillModule::touchFace();
    // Decides how every amount field is read and written: with JA the text 12,50 is twelve euros
    // fifty, otherwise the same amount is typed as 1250 whole cents.
    m_komma = RovenaSettings().read(RovenaIni::KassaKomma) == QLatin1String("JA");

    TeBetalenEdit = shownAmount(this, "TeBetalenEdit");
    BetaaldEdit = shownAmount(this, "BetaaldEdit");
    NogTeBetalenEdit = shownAmount(this, "NogTeBetalenEdit");
    WisselgeldEdit = shownAmount(this, "WisselgeldEdit");
    auto *totals = new QGridLayout;
    int row = 0;
    for (auto [caption, edit] :
         {std::pair{"Te betalen", TeBetalenEdit}, std::pair{"Betaald", BetaaldEdit},
          std::pair{"Nog te betalen", NogTeBetalenEdit}, std::pair{"Wisselgeld", WisselgeldEdit}}) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        totals->addWidget(edit, row++, 1);
    }

    auto *lines = new QVBoxLayout;
    for (int line = 1; line <= 3; ++line) {
        auto *group = new QGroupBox(QStringLiteral("Betaling %1").arg(line), this);
        auto *amount = new AmountEdit(group);
        amount->setObjectName(QStringLiteral("Bedrag%1Edit").arg(line));
        amount->setAlignment(Qt::AlignRight);
        auto *kind = new QComboBox(group);
        kind->setObjectName(QStringLiteral("Soort%1ComboBox").arg(line));
        kind->addItems(PaymentKinds::all());
        // An empty first kind tells the till the checkout was cancelled.
        if (line == 1)
            kind->addItem(QString());
        // Qt selects the first item when items are added to an empty list. Without this reset an
        // unused line would carry a payment kind.
        kind->setCurrentIndex(-1);
        auto *fields = new QGridLayout(group);
        fields->setContentsMargins(6, 2, 6, 4);
        fields->setVerticalSpacing(2);
        fields->addWidget(new QLabel(QStringLiteral("Bedrag"), group), 0, 0);
        fields->addWidget(amount, 0, 1);
        fields->addWidget(new QLabel(QStringLiteral("Soort"), group), 1, 0);
        fields->addWidget(kind, 1, 1);
        lines->addWidget(group);
        (line == 1 ? Bedrag1Edit : line == 2 ? Bedrag2Edit : Bedrag3Edit) = amount;
        (line == 1 ? Soort1ComboBox : line == 2 ? Soort2ComboBox : Soort3ComboBox) = kind;
        amount->installEventFilter(this);
        kind->installEventFilter(this);
        // The signal also fires for setText and clear from code, so filling or emptying a line
        // elsewhere in this class updates m_paid and m_rest at once.
        connect(amount, &QLineEdit::textChanged, this, [this] { BerekenTotalen(); });
    }

    OkBitBtn = new QPushButton(QStringLiteral("&Ok"), this);
    OkBitBtn->setObjectName(QStringLiteral("OkBitBtn"));
    AnnulerenBitBtn = new QPushButton(QStringLiteral("&Annuleren"), this);
    AnnulerenBitBtn->setObjectName(QStringLiteral("AnnulerenBitBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(AnnulerenBitBtn);

    auto *kinds = new QGroupBox(QStringLiteral("Betaalwijze"), this);
    auto *kindGrid = new QGridLayout(kinds);
    for (int k = 0; k < PaymentKinds::buttonCaptions().size(); ++k) {
        QPushButton *button = padButton(kinds, QStringLiteral("Betaalwijze%1BitBtn").arg(k + 1),
                                        PaymentKinds::buttonCaptions().at(k));
        button->setMinimumHeight(KindHeight);
        // Three to a row: k = 4, the fifth button, lands in row 1, column 1.
        kindGrid->addWidget(button, k / 3, k % 3);
        BetaalwijzeButtons << button;
        // The button's index is used as the index in the kind lists, so buttonCaptions() and all()
        // must keep the same order.
        connect(button, &QPushButton::clicked, this, [this, k] { kindButton(k); });
    }

    NumPadPanel = new QWidget(this);
    NumPadPanel->setObjectName(QStringLiteral("NumPadPanel"));
    auto *pad = new QGridLayout(NumPadPanel);
    const QList<QPair<QString, QString>> padKeys{
        {"7", "Pad7"},   {"8", "Pad8"},   {"9", "Pad9"},   {"4", "Pad4"},
        {"5", "Pad5"},   {"6", "Pad6"},   {"1", "Pad1"},   {"2", "Pad2"},
        {"3", "Pad3"},   {"0", "Pad0"},   {"00", "Pad00"}, {",", "PadKomma"},
        {"-", "PadMin"}, {"AC", "PadAC"}, {"C", "PadC"},   {"Enter", "PadEnter"}};
    for (int i = 0; i < padKeys.size(); ++i) {
        const QString key = padKeys[i].first;
        QPushButton *button = padButton(NumPadPanel, padKeys[i].second + QStringLiteral("BitBtn"), key);
        // Sixteen keys in rows of three: Enter, with i = 15, stands alone in row 5, column 0.
        pad->addWidget(button, i / 3, i % 3);
        connect(button, &QPushButton::clicked, this, [this, key] { padKey(key); });
    }
    NumPadPanel->setVisible(m_touch);

    // The payments beside the totals, the kinds in three columns under them, where the longest
    // caption has room: all of it in the keyboard till's width. The pad lies at the right beyond
    // it, so the keyboard till's narrower dialog is the touch till's without the pad.
    auto *payments = new QHBoxLayout;
    payments->addLayout(lines);
    auto *summary = new QVBoxLayout;
    summary->addLayout(totals);
    summary->addStretch();
    summary->addLayout(buttons);
    payments->addLayout(summary);
    auto *face = new QWidget(this);
    auto *column = new QVBoxLayout(face);
    column->addLayout(payments);
    column->addWidget(kinds);
    face->setFixedWidth(KeyboardWidth);
    // The pad gets what the touch width leaves beside the face: 640 - 455 = 185 pixels.
    NumPadPanel->setFixedWidth(TouchWidth - KeyboardWidth);
    auto *body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(face);
    body->addWidget(NumPadPanel);
    setFixedWidth(m_touch ? TouchWidth : KeyboardWidth);

    // The chain alternates amount and kind in the same order as the positions 0 to 5 of m_current.
    setTabOrder(Bedrag1Edit, Soort1ComboBox);
    setTabOrder(Soort1ComboBox, Bedrag2Edit);
    setTabOrder(Bedrag2Edit, Soort2ComboBox);
    setTabOrder(Soort2ComboBox, Bedrag3Edit);
    setTabOrder(Bedrag3Edit, Soort3ComboBox);
    setTabOrder(Soort3ComboBox, OkBitBtn);
    setTabOrder(OkBitBtn, AnnulerenBitBtn);
    EnterNavigation::install(this, true);
    // Enter on a focused button presses it; in the input fields Enter moves on (EnterNavigation).
    OkBitBtn->setAutoDefault(true);
    AnnulerenBitBtn->setAutoDefault(true);
    connect(OkBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TAfrekenenForm::OkBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

AmountEdit *TAfrekenenForm::amountEdit(int line) const
{
    return line == 1 ? Bedrag1Edit : line == 2 ? Bedrag2Edit : Bedrag3Edit;
}

QComboBox *TAfrekenenForm::kindList(int line) const
{
    return line == 1 ? Soort1ComboBox : line == 2 ? Soort2ComboBox : Soort3ComboBox;
}

QWidget *TAfrekenenForm::currentField() const
{
    const int line = m_current / 2 + 1;
    return m_current % 2 == 0 ? static_cast<QWidget *>(amountEdit(line)) : kindList(line);
}

// Reads a field at any moment of typing, so it reports nothing: text that is no amount yet counts
// as zero and the totals go on. leaveAmount is the one that tells the cashier. With the comma
// setting 12,50 gives 1250 cents; without it 1250 gives the same.
Money TAfrekenenForm::amountOf(const AmountEdit *edit) const
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return Money();
    if (m_komma)
        return Money::fromDouble(DutchFormat::parseAmount(text).value_or(0));
    bool whole = false;
    // Fails on a comma, a letter or a number too large for 64 bits; whole then stays false and the
    // field counts as zero.
    const qlonglong cents = text.toLongLong(&whole);
    return whole ? Money::fromCents(cents) : Money();
}

// The counterpart of amountOf under the same setting, so an amount filled in by the dialog reads
// back as the same number of cents. Changing one format means changing the other.
QString TAfrekenenForm::amountText(Money amount) const
{
    if (!m_komma)
        return QString::number(amount.cents());
    return DutchFormat::formatFloat(QStringLiteral("####0.00"), amount.toDouble());
}

void TAfrekenenForm::BerekenTotalen()
{
    // Each amount counts rounded to cents on its own, so the rest is exact.
    m_paid = amountOf(Bedrag1Edit) + amountOf(Bedrag2Edit) + amountOf(Bedrag3Edit);
    // Above zero something is still due, below zero too much was paid. The two qMax calls below
    // show one side each: 50,00 due and 60,00 paid gives a rest of -10,00, shown as 0,00 still to
    // pay and 10,00 change.
    m_rest = TeBetalen - m_paid;
    TeBetalenEdit->setText(DutchFormat::formatFloat(Mask, TeBetalen.toDouble()));
    BetaaldEdit->setText(DutchFormat::formatFloat(Mask, m_paid.toDouble()));
    NogTeBetalenEdit->setText(DutchFormat::formatFloat(Mask, qMax(m_rest, Money()).toDouble()));
    WisselgeldEdit->setText(DutchFormat::formatFloat(Mask, qMax(-m_rest, Money()).toDouble()));
}

void TAfrekenenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden or minimised window returns; the flag keeps
    // amounts already typed from being reset.
    if (m_shown)
        return;
    m_shown = true;
    // On a screen no wider than the touch dialog it goes to the top left corner, so that its full
    // width fits.
    if (const QScreen *shown = screen(); shown && shown->geometry().width() <= TouchWidth)
        move(shown->geometry().topLeft());
    // Only OkBitBtnClick fills this again, so leaving the dialog by any other way hands the till
    // an empty first kind.
    m_till.GekozenBetaalwijze1.clear();
    for (int line = 1; line <= 3; ++line)
        amountEdit(line)->clear();
    Soort1ComboBox->setCurrentIndex(0);
    // Clearing fields that were already empty sends no textChanged, and TeBetalen was not yet
    // known in the constructor, so the totals are worked out explicitly. With nothing paid m_rest
    // now equals the full amount due.
    BerekenTotalen();
    Bedrag1Edit->setText(amountText(m_rest));
    Bedrag1Edit->setFocus(Qt::OtherFocusReason);
    Bedrag1Edit->selectAll();
    m_current = 0;
}

// Watches the three amounts and three kind lists: focus coming in updates m_current, focus going
// out runs the leave step of that field. The event itself is still passed on to the base class.
bool TAfrekenenForm::eventFilter(QObject *watched, QEvent *event)
{
    for (int line = 1; line <= 3; ++line) {
        if (watched != amountEdit(line) && watched != kindList(line))
            continue;
        const bool isAmount = watched == amountEdit(line);
        if (event->type() == QEvent::FocusIn)
            m_current = (line - 1) * 2 + (isAmount ? 0 : 1);
        else if (event->type() == QEvent::FocusOut) {
            // Opening the list or switching windows does not leave the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                if (isAmount)
                    leaveAmount(amountEdit(line));
                else
                    leaveKind(line);
            }
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the text as the cursor leaves. An empty field or a lone minus passes silently as nothing
// entered; a text that does not parse is reported and left standing for the cashier to correct.
void TAfrekenenForm::leaveAmount(AmountEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return;
    bool whole = false;
    text.toLongLong(&whole);
    if (m_komma ? !DutchFormat::parseAmount(text).has_value() : !whole) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag.").arg(text));
        return;
    }
    // Writes the amount back in full, so 12,5 becomes 12,50. On the touch till the text stays as
    // typed, because padKey works on its last characters.
    if (!m_touch)
        edit->setText(amountText(amountOf(edit)));
}

void TAfrekenenForm::leaveKind(int line)
{
    if (line == 3 || m_leaving)
        return;
    // Moving the focus below can take it from the kind list, whose FocusOut calls this method
    // again. The flag stops that second run from clearing the line just filled.
    m_leaving = true;
    // The later lines are emptied before the rest is worked out. Otherwise their old amounts would
    // still count as paid and the proposal would come out too low.
    for (int cleared = line + 1; cleared <= 3; ++cleared) {
        amountEdit(cleared)->clear();
        kindList(cleared)->setCurrentIndex(-1);
    }
    BerekenTotalen();
    // Zero or less means no further payment is proposed, and the cursor goes to Ok.
    if (m_rest > Money()) {
        AmountEdit *next = amountEdit(line + 1);
        // The argument is formatted before the text changes; the change itself recomputes the
        // totals, so m_rest no longer holds this amount afterwards.
        next->setText(amountText(m_rest));
        kindList(line + 1)->setCurrentIndex(0);
        next->setFocus(Qt::OtherFocusReason);
        next->selectAll();
        m_current = line * 2;
    } else
        OkBitBtn->setFocus(Qt::OtherFocusReason);
    m_leaving = false;
}

void TAfrekenenForm::kindButton(int kind)
{
    const int line = m_current / 2 + 1;
    QComboBox *list = kindList(line);
    list->setCurrentIndex(kind);
    m_current = (line - 1) * 2 + 1;
    // As Enter on the list: leaving it fills the next line, the last one goes on to Ok.
    if (line == 3)
        OkBitBtn->setFocus(Qt::OtherFocusReason);
    else
        leaveKind(line);
}

AmountEdit *TAfrekenenForm::padTarget() const
{
    return m_current == 0 ? Bedrag1Edit : m_current == 2 ? Bedrag2Edit : Bedrag3Edit;
}

// Digits, 00 and the minus are added at the end of the text and C takes off the last character,
// wherever the cursor stands. Each change goes through setText or clear and so updates the totals.
void TAfrekenenForm::padKey(const QString &key)
{
    if (key == QLatin1String("Enter")) {
        const int line = m_current / 2 + 1;
        if (m_current % 2 == 0) {
            kindList(line)->setFocus(Qt::OtherFocusReason);
            m_current += 1;
        } else if (line == 3)
            OkBitBtn->setFocus(Qt::OtherFocusReason);
        else
            leaveKind(line);
        return;
    }
    // In whole cents a comma would make the text unreadable for toLongLong, and the field would
    // count as zero.
    if (key == QLatin1String(",") && !m_komma)
        return;
    AmountEdit *target = padTarget();
    if (key == QLatin1String("AC"))
        target->clear();
    else if (key == QLatin1String("C"))
        target->setText(target->text().chopped(qMin<qsizetype>(1, target->text().size())));
    else
        target->setText(target->text() + key);
    // The position follows the amount that took the key, so a kind button pressed next applies to
    // the same line.
    m_current = target == Bedrag1Edit ? 0 : target == Bedrag2Edit ? 2 : 4;
    target->setFocus(Qt::OtherFocusReason);
    // With nothing selected, a key typed on the keyboard adds to the amount instead of replacing
    // it.
    target->deselect();
}

void TAfrekenenForm::OkBitBtnClick()
{
    BerekenTotalen();
    const bool settling = !Soort1ComboBox->currentText().isEmpty();
    // Money without a kind would be missing from every report per payment kind.
    if (settling)
        for (int line = 2; line <= 3; ++line)
            if (!amountOf(amountEdit(line)).isZero() && kindList(line)->currentText().isEmpty()) {
                Prompts::information(QStringLiteral("Betaalwijze invullen a.u.b. !"));
                kindList(line)->setFocus(Qt::OtherFocusReason);
                return;
            }
    // A sale may be overpaid but not underpaid: 50,00 due and 40,00 paid leaves 10,00 and is
    // refused.
    if (TeBetalen >= Money() && m_rest > Money()) {
        Prompts::information(QStringLiteral("Nog geen volledige betaling !"));
        Bedrag1Edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On a return the signs turn round: -20,00 due and -15,00 entered leaves -5,00, so part of the
    // refund is still missing.
    if (TeBetalen < Money() && m_rest < Money()) {
        Prompts::information(QStringLiteral("Nog geen volledige retour !"));
        Bedrag1Edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With -20,00 due and -25,00 entered the rest is 5,00: more goes back than the receipt says,
    // which the cashier has to confirm.
    if (settling && TeBetalen < Money() && m_rest > Money() &&
        !Prompts::yesNo(QStringLiteral("Meer terugbetalen dan het retourbedrag; toch afrekenen ?"))) {
        Bedrag1Edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Written only after every check has passed, so a refused Ok changes nothing at the till.
    m_till.GekozenBetaalwijze1 = Soort1ComboBox->currentText();
    m_till.GekozenBetaalwijze2 = Soort2ComboBox->currentText();
    m_till.GekozenBetaalwijze3 = Soort3ComboBox->currentText();
    m_till.GekozenBedrag1 = amountOf(Bedrag1Edit);
    m_till.GekozenBedrag2 = amountOf(Bedrag2Edit);
    m_till.GekozenBedrag3 = amountOf(Bedrag3Edit);
    m_till.TotaalBetaald = m_paid;
    // The sign is turned so that change is positive: a rest of -10,00 becomes 10,00.
    m_till.WisselgeldBedrag = -m_rest;
    accept();
}
