/*
 * Shows a button for each staff member and hands the password check to TAanmeldenBediendeForm,
 * locked to the person pressed. Both dialogs work on the same TillContext: the inner one records
 * the log-on, the attempts or a failure there, and this one reads them afterwards to decide
 * whether to close. The staff are read once, in the constructor, which also fixes the window's
 * size from their number.
 */
#include "till/AanmGraf.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/AanmBed.h"
#include "till/CashierAuth.h"
#include "till/TillContext.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
constexpr int Columns = 4;
constexpr int FullRows = 3;

// The dialog's size for the buttons shown, as long as they fit the three rows.
QSize sizeFor(int buttons)
{
    // Starts from the full three rows and shrinks: 7 buttons need two rows and give 545 by 283,
    // while 3 buttons give 417 by 152. The width shrinks only below four buttons, when the single
    // row isn't full.
    int width = 545, height = 384;
    if (buttons < 9)
        height = 283;
    if (buttons < 5)
        height = 152;
    if (buttons == 3)
        width = 417;
    else if (buttons == 2)
        width = 281;
    else if (buttons == 1)
        width = 142;
    return {width, height};
}
} // namespace

TAanmeldenGrafischForm::TAanmeldenGrafischForm(TillContext &context) : m_context(context)
{
    setObjectName(QStringLiteral("AanmeldenGrafischForm"));
    setWindowTitle(QStringLiteral("Aanmelden"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_context.Aangemeld = false;

    auto *grid = new QWidget;
    auto *gridLayout = new QGridLayout(grid);
    const QList<CashierAuth::Staff> staff = CashierAuth::staff(*RovenaDataModule->RovenaDataBase);
    // The index i ties everything together: button, name field and click handler share it, so both
    // lists must be filled in this order. Object names count from 1, so index 0 is
    // Bediende1BitBtn.
    for (int i = 0; i < staff.size(); ++i) {
        auto *button = new QPushButton(grid);
        button->setObjectName(QStringLiteral("Bediende%1BitBtn").arg(i + 1));
        button->setFixedSize(121, 91);
        button->setProperty("nummer", staff[i].nummer);
        auto *name = new QLineEdit(staff[i].naam, grid);
        name->setObjectName(QStringLiteral("Bediende%1Edit").arg(i + 1));
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        name->setFixedWidth(121);
        // Each row of staff takes two grid rows, the buttons above the names. For i = 5 the button
        // lands in row 2, column 1, and its name in row 3, column 1.
        gridLayout->addWidget(button, 2 * (i / Columns), i % Columns);
        gridLayout->addWidget(name, 2 * (i / Columns) + 1, i % Columns);
        BediendeBitBtns << button;
        BediendeEdits << name;
        connect(button, &QPushButton::clicked, this,
                guardedSlot([this, i] { BediendeBitBtnClick(i); }));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (staff.size() > Columns * FullRows) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("BediendenScrollBox"));
        scroll->setWidget(grid);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
    } else {
        layout->addWidget(grid);
    }
    // The count is capped at 12, so a longer list keeps the full size and scrolls inside it.
    setFixedSize(sizeFor(qMin<int>(staff.size(), Columns * FullRows)));
}

void TAanmeldenGrafischForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!BediendeBitBtns.isEmpty())
        BediendeBitBtns.first()->setFocus(Qt::OtherFocusReason);
}

void TAanmeldenGrafischForm::BediendeBitBtnClick(int index)
{
    // The password of the person pressed, with the attempts counted in the till as ever.
    auto password =
        ModalForms::create<TAanmeldenBediendeForm>(m_context, BediendeBitBtns[index]->property("nummer").toInt());
    ModalForms::show(password.get());
    // The inner dialog's result is read from the context, not from a return value. If it ended
    // without a log-on, a failure or too many attempts, this dialog stays open for another choice.
    // logOnFailure must be empty beforehand, since any text in it counts as a failure here.
    if (m_context.Aangemeld)
        accept();
    else if (m_context.AanmeldPogingen > TillContext::AllowedFailures || !m_context.logOnFailure.isEmpty())
        reject();
}
