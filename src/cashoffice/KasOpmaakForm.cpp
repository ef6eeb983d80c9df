/*
 * Counts the drawer by denomination and passes the signed total on to the follow-up form that
 * closes the till session. The constructor builds the controls and then lets mayCashUp() decide
 * whether counting may start; a refusal ends up in NietOpenen. Every changed count updates its
 * amount and the total, but the total can also be typed by hand, and it is the total field that is
 * handed on. The form accepts only when the follow-up form says the session was closed; otherwise
 * it stays open with its counts.
 */
#include "cashoffice/KasOpmaakForm.h"

#include "cashoffice/CashReportText.h"
#include "cashoffice/CashUp.h"
#include "cashoffice/KasOpmaakVervolgForm.h"
#include "platform/core/DutchFormat.h"
#include "platform/print/EscPos.h"
#include "platform/print/ReceiptPrinterJob.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ShowResult.h"
#include "platform/ui/SlotGuard.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "till/CashierAuth.h"
#include "till/WorkstationTill.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TKasOpmaakForm *KasOpmaakForm = nullptr;

namespace
{

const QString DrawerDocument = QStringLiteral("Openen lade en Reset kassabonprinter");
constexpr int Notes = 7; // 500 .. 5 stand in the first row, the coins in the second

QString formatted(const char *mask, Money amount)
{
    return DutchFormat::formatFloat(QString::fromLatin1(mask), amount.toDouble());
}

// A note as a green banknote, a coin as a disc, each with its value.
QPixmap picture(int denomination, qint64 cents)
{
    // The position in the list decides, not the value: index 6 is the 5 note and index 7 the 2
    // coin.
    const bool note = denomination < Notes;
    QPixmap pixmap(note ? 64 : 40, note ? 36 : 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    if (note) {
        painter.setBrush(QColor(170, 210, 170));
        painter.drawRoundedRect(pixmap.rect().adjusted(1, 1, -1, -1), 4, 4);
    } else {
        painter.setBrush(cents >= 100 ? QColor(220, 200, 120) : QColor(200, 150, 90));
        painter.drawEllipse(pixmap.rect().adjusted(1, 1, -1, -1));
    }
    painter.setPen(Qt::black);
    // From 100 cents up the value is shown in whole units, below that in cents: 200 gives "2" and
    // 50 gives "50c".
    painter.drawText(pixmap.rect(), Qt::AlignCenter,
                     cents >= 100 ? QString::number(cents / 100)
                                  : QString::number(cents) + QStringLiteral("c"));
    return pixmap;
}

QString caption(qint64 cents)
{
    return QStringLiteral("x ") +
           (cents >= 100 ? QString::number(cents / 100) : formatted("0.00", Money::fromCents(cents))) +
           QStringLiteral(" =");
}

QString receiptList(const QList<CashUp::OpenReceipt> &receipts)
{
    QStringList lines;
    for (const CashUp::OpenReceipt &receipt : receipts)
        lines << QStringLiteral("Bon %1 van %2: %3")
                     .arg(receipt.bonnummer)
                     .arg(DutchFormat::date(receipt.datum), formatted("###,##0.00", receipt.totBedrag));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Runs parallel to denominationCents(): index 9 is "50c" here and 50 there. The names also end up
// in the object names of the controls, such as Aantal50cEdit, so a change here renames those.
const std::array<const char *, TKasOpmaakForm::Denominations> &TKasOpmaakForm::denominationNames()
{
    static const std::array<const char *, Denominations> names{
        "500", "200", "100", "50", "20", "10", "5", "2", "1", "50c", "20c", "10c", "5c", "2c", "1c"};
    return names;
}

// Must have the same order and length as denominationNames(), with the notes in the first seven
// places, because Notes splits the list by index.
const std::array<qint64, TKasOpmaakForm::Denominations> &TKasOpmaakForm::denominationCents()
{
    static const std::array<qint64, Denominations> cents{50000, 20000, 10000, 5000, 2000, 1000, 500, 200,
                                                         100,   50,    20,    10,   5,    2,    1};
    return cents;
}

TKasOpmaakForm::TKasOpmaakForm() : m_db(*RovenaDataModule->RovenaDataBase)
{
    setObjectName(QStringLiteral("KasOpmaakForm"));
    setWindowTitle(QStringLiteral("Kasopmaak"));
    // Has to come first: mayCashUp() fills the till number and the staff list into these controls.
    buildControls();
    NietOpenen = !mayCashUp();
}

void TKasOpmaakForm::buildControls()
{
    BediendeComboBox = new QComboBox(this);
    BediendeComboBox->setObjectName(QStringLiteral("BediendeComboBox"));
    WachtwoordEdit = new PasswordEdit(this);
    WachtwoordEdit->setObjectName(QStringLiteral("WachtwoordEdit"));
    WachtwoordEdit->setMaxLength(10);
    KassaNrEdit = new QLineEdit(this);
    KassaNrEdit->setObjectName(QStringLiteral("KassaNrEdit"));
    KassaNrEdit->setReadOnly(true);
    KassaNrEdit->setFocusPolicy(Qt::NoFocus);
    TotaalEdit = new AmountEdit(this);
    TotaalEdit->setObjectName(QStringLiteral("TotaalEdit"));
    TotaalEdit->setAlignment(Qt::AlignRight);
    TotaalEdit->setText(QStringLiteral("0,00"));
    connect(TotaalEdit, &QLineEdit::editingFinished, this, &TKasOpmaakForm::rewriteTotal);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Bediende"), BediendeComboBox);
    top->addRow(QStringLiteral("Wachtwoord"), WachtwoordEdit);
    top->addRow(QStringLiteral("Kassanr."), KassaNrEdit);
    auto *totaalPanel = new QGroupBox(this);
    totaalPanel->setObjectName(QStringLiteral("TotaalPanel"));
    auto *totaalLayout = new QFormLayout(totaalPanel);
    totaalLayout->addRow(QStringLiteral("Totaal"), TotaalEdit);

    auto *grid = new QGridLayout;
    // previous carries the tab order along: password, the counts from 500 down to 1c, then the
    // total. The read-only amounts take no focus.
    QWidget *previous = WachtwoordEdit;
    setTabOrder(BediendeComboBox, WachtwoordEdit);
    for (int i = 0; i < Denominations; ++i) {
        const QString name = QString::fromLatin1(denominationNames()[i]);
        const qint64 cents = denominationCents()[i];
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image") + name);
        image->setPixmap(picture(i, cents));
        // A QLabel has no clicked signal, so eventFilter() picks up the mouse press on the
        // picture.
        image->installEventFilter(this);
        auto *aantal = new DigitsEdit(this);
        aantal->setObjectName(QStringLiteral("Aantal%1Edit").arg(name));
        // Four digits keep a count at 9999 or lower, well within what toInt() can return.
        aantal->setMaxLength(4);
        aantal->setAlignment(Qt::AlignRight);
        aantal->setText(QStringLiteral("0"));
        // In the form a count writes, "###,##0.00", so no amount shows another decimal mark.
        auto *bedrag = new QLineEdit(formatted("###,##0.00", Money()), this);
        bedrag->setObjectName(QStringLiteral("Bedrag%1Edit").arg(name));
        bedrag->setReadOnly(true);
        bedrag->setFocusPolicy(Qt::NoFocus);
        bedrag->setAlignment(Qt::AlignRight);
        Images[i] = image;
        AantalEdits[i] = aantal;
        BedragEdits[i] = bedrag;
        // Notes use grid rows 0 to 3 and coins rows 4 to 7, each as picture, caption, count and
        // amount. Index 9, the 50c coin, lands in row 4, column 2.
        const int row = i < Notes ? 0 : 4;
        const int column = i < Notes ? i : i - Notes;
        grid->addWidget(image, row, column, Qt::AlignCenter);
        grid->addWidget(new QLabel(caption(cents), this), row + 1, column, Qt::AlignCenter);
        grid->addWidget(aantal, row + 2, column);
        grid->addWidget(bedrag, row + 3, column);
        setTabOrder(previous, aantal);
        previous = aantal;
        // Connected after the starting "0" was set, so building the form starts no recount. i is
        // captured by value because each field must keep its own index after the loop.
        connect(aantal, &QLineEdit::textChanged, this, [this, i] { countChanged(i); });
    }
    setTabOrder(previous, TotaalEdit);

    DoorgaanBitBtn = new QPushButton(QStringLiteral("&Doorgaan"), this);
    DoorgaanBitBtn->setObjectName(QStringLiteral("DoorgaanBitBtn"));
    AnnulerenBitBtn = new QPushButton(QStringLiteral("&Annuleren"), this);
    AnnulerenBitBtn->setObjectName(QStringLiteral("AnnulerenBitBtn"));
    setTabOrder(TotaalEdit, DoorgaanBitBtn);
    setTabOrder(DoorgaanBitBtn, AnnulerenBitBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DoorgaanBitBtn);
    buttons->addWidget(AnnulerenBitBtn);

    auto *header = new QHBoxLayout;
    header->addLayout(top);
    header->addWidget(totaalPanel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    EnterNavigation::install(this, true);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKasOpmaakForm::DoorgaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TKasOpmaakForm::AnnulerenBitBtnClick);
}

// Runs the conditions in order: allowed difference, till number, open session, open receipts. The
// first that fails is explained to the user and gives false. The drawer comes last, so it is not
// opened for a count that may not start.
bool TKasOpmaakForm::mayCashUp()
{
    const RovenaSettings ini;
    KasOpmaakBon = ini.read(RovenaIni::KassaKasopmaakBon);
    const QString afwijking = ini.read(RovenaIni::KassaAfwijking);
    const std::optional<double> allowed = DutchFormat::parseAmount(afwijking);
    if (!allowed) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag.").arg(afwijking));
        return false;
    }
    Afwijking = Money::fromDouble(*allowed);
    const std::optional<int> kassaNr = WorkstationTill::number();
    if (!kassaNr) {
        Prompts::error(WorkstationTill::invalidMessage());
        return false;
    }
    m_kassaNr = *kassaNr;
    KassaNrEdit->setText(QString::number(m_kassaNr));
    for (const CashierAuth::Staff &person : CashierAuth::staff(m_db))
        BediendeComboBox->addItem(person.naam, person.nummer);
    // The first name added became the current one. Clearing it forces a deliberate choice, which
    // DoorgaanBitBtnClick() checks.
    BediendeComboBox->setCurrentIndex(-1);

    const std::optional<CashUp::Session> session = CashUp::openSession(m_db, m_kassaNr);
    if (!session) {
        Prompts::error(QStringLiteral("Kassanummer: %1 nog niet geopend!").arg(m_kassaNr));
        return false;
    }
    setWindowTitle(QStringLiteral("Kasopmaak van datum: ") + DutchFormat::date(session->datum));

    const QList<CashUp::OpenReceipt> open = CashUp::openReceipts(m_db, m_kassaNr);
    if (!open.isEmpty()) {
        Prompts::information(
            QStringLiteral("Er zijn nog openstaande bonnen\rDeze moeten eerst afgerekend worden!"));
        // Today's open receipts the till settles. An earlier day's cannot be settled any more (the
        // till does not start while that day's session is open), so they may be removed here.
        const QDate today = CashReportText::now().date();
        const bool onlyEarlierDays = std::all_of(
            open.begin(), open.end(), [&](const CashUp::OpenReceipt &r) { return r.datum < today; });
        // One receipt of today among older ones is enough to refuse without asking, and then
        // nothing is removed. If all are older, the user sees the list and must agree before they
        // are deleted.
        if (!onlyEarlierDays ||
            !Prompts::yesNo(receiptList(open) + QStringLiteral("\n\nDeze bonnen verwijderen en doorgaan?")))
            return false;
        CashUp::removeReceipts(m_db, open);
    }

    ReceiptPrinterJob drawer;
    drawer.add(DrawerDocument, EscPos::openDrawer());
    // The outcome of the print job is shown but not tested: the count goes ahead even if the
    // drawer did not open.
    showResult(drawer.print());
    return true;
}

// A press on a picture moves the focus to its count and selects the text, so the first digit typed
// replaces the 0. Returning true ends the handling of that press; all other events go to QDialog.
bool TKasOpmaakForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < Denominations; ++i)
            if (watched == Images[i]) {
                AantalEdits[i]->setFocus(Qt::MouseFocusReason);
                AantalEdits[i]->selectAll();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

// Runs at each keystroke; an emptied field counts as 0. The total is added up again from all
// amounts instead of adjusted, so it replaces one typed by hand. Three notes of 50 give 3 x 5000 =
// 15000 cents, and four 50c coins add 200, for a total of 152.00.
void TKasOpmaakForm::countChanged(int denomination)
{
    const int aantal = AantalEdits[denomination]->text().toInt();
    m_amounts[denomination] = Money::fromCents(denominationCents()[denomination]) * aantal;
    BedragEdits[denomination]->setText(formatted("###,##0.00", m_amounts[denomination]));
    Money total;
    for (Money amount : m_amounts)
        total += amount;
    TotaalEdit->setText(formatted("#####0.00", total));
}

// Brings a typed total into the same form countChanged() writes. Text that is no amount is left
// standing, so that DoorgaanBitBtnClick() can quote it in its message.
void TKasOpmaakForm::rewriteTotal()
{
    if (const std::optional<double> total = TotaalEdit->amount())
        TotaalEdit->setText(DutchFormat::formatFloat(QStringLiteral("#####0.00"), *total));
}

// Each check that fails puts the focus on the field concerned and leaves the counts as they are.
// The amount comes from TotaalEdit, not from the separate counts, so a total entered without any
// counts is accepted too.
void TKasOpmaakForm::DoorgaanBitBtnClick()
{
    if (BediendeComboBox->currentIndex() < 0) {
        Prompts::information(QStringLiteral("Eerst bediende selecteren!"));
        BediendeComboBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<double> total = TotaalEdit->amount();
    if (!total) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag.").arg(TotaalEdit->text()));
        TotaalEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    CashUpCount count;
    count.kassaNr = m_kassaNr;
    count.kassaNrText = KassaNrEdit->text();
    // The item data holds the staff number that mayCashUp() stored with the name; the password is
    // verified against this number.
    count.bediende = BediendeComboBox->currentData().toInt();
    count.bediendeNaam = BediendeComboBox->currentText();
    count.geteld = Money::fromDouble(*total);
    // The match is exact, so any other text in the setting, "ja" included, means no.
    count.kasOpmaakBon = KasOpmaakBon == QLatin1String("JA");
    count.afwijking = Afwijking;
    // The count is signed: who counted gives their till password, as at the till's opening.
    QString typed = WachtwoordEdit->take();
    if (!CashierAuth::verify(m_db, count.bediende, typed)) {
        Prompts::information(CashierAuth::WrongEntry);
        WachtwoordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }

    auto vervolg = ModalForms::create<TKasOpmaakVervolgForm>(count);
    KasOpmaakVervolgForm = vervolg.get();
    // A follow-up form that set NietOpenen is not shown at all. Rejected is 0 and Accepted is 1,
    // so both pass the comparison and Afgesloten alone decides whether the session was closed.
    const bool afgesloten =
        !vervolg->NietOpenen && ModalForms::show(vervolg.get()) >= 0 && vervolg->Afgesloten;
    // Cleared before vervolg goes out of scope, so the global never points to a deleted form.
    KasOpmaakVervolgForm = nullptr;
    if (afgesloten)
        accept();
}

void TKasOpmaakForm::AnnulerenBitBtnClick()
{
    reject();
}
