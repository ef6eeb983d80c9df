/*
 * Builds the common part of a dialog that adds, changes or deletes one line of a sales document,
 * and turns its buttons into database writes. m_sequence steers it: while it is empty the dialog
 * adds a line, and lineToChange() fills it once the line to change has been read. saveAndClose()
 * and the delete button leave the transaction to LineDialogSupport and turn its outcome into
 * accept(), reject() or a dialog that stays open.
 */
#include "sales/LineDialog.h"

#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/LineDialogOwner.h"
#include "shell/Menu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

LineDialog::LineDialog(LineDialogOwner &owner, Database &database, SalesDocuments::LineKind kind, int mainGroup,
                       bool THoofdmenu::*stopFlag, const QString &saveCaption)
    : GroepComboBox(named(new QComboBox, "GroepComboBox")),
      SubGroepComboBox(named(new QComboBox, "SubGroepComboBox")),
      BtwComboBox(named(new QComboBox, "BtwComboBox")),
      PrysDBEdit(FormRows::amount("PrysDBEdit")),
      OpslaanBitBtn(button("OpslaanBitBtn", saveCaption)),
      VerwijderenBitBtn(button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"))),
      AnnulerenBitBtn(button("AnnulerenBitBtn", QStringLiteral("&Annuleren"))),
      m_owner(owner),
      m_db(database),
      m_kind(kind),
      m_stopFlag(stopFlag),
      m_panel(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {OpslaanBitBtn, VerwijderenBitBtn, AnnulerenBitBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Deleting needs a stored line, so the button stays off until lineToChange() has found one.
    VerwijderenBitBtn->setEnabled(false);
    LineDialogSupport::fillVatCombo(*BtwComboBox);
    m_groups = std::make_unique<LineDialogSupport::GroupChoice>(m_db, mainGroup, *GroepComboBox, *SubGroepComboBox);
    // GroupChoice starts with nothing selected; this picks the first group and lists its
    // subgroups, the starting point of a new line.
    m_groups->selectFirst();
}

LineDialog::~LineDialog() = default;

void LineDialog::placeVatAndAmount(FormRows &rows)
{
    rows.row(QStringLiteral("Btw"), BtwComboBox);
    rows.beside().row(QString(), new QLabel(QStringLiteral("%")));
    rows.field(PrysDBEdit, QStringLiteral("Bedrag"));
}

std::optional<SqlRow> LineDialog::lineToChange(const QStringList &fields)
{
    // The owner is asked for its current line only when it wants a change, so an add never picks
    // up the row its grid happens to stand on.
    const std::optional<int> current = m_owner.changesLine() ? m_owner.currentLine(m_kind) : std::nullopt;
    if (!current)
        return std::nullopt;
    std::optional<SqlRow> row = LineDialogSupport::lineRow(m_db, m_kind, m_owner.orderNumber(), *current, fields);
    // m_sequence is set only after the row was really read. If the line has gone from the
    // database, it stays empty and a later save inserts a line instead of changing one that is not
    // there.
    if (row) {
        m_sequence = current;
        VerwijderenBitBtn->setEnabled(true);
    }
    return row;
}

void LineDialog::finishSetUp()
{
    // The slot is virtual, so the click reaches the save of the derived dialog.
    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &LineDialog::OpslaanBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &LineDialog::VerwijderenBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &LineDialog::reject);
    EnterNavigation::install(this, true);
}

bool LineDialog::amountEntered()
{
    // Looks at the text and not at the value, which is what lets a typed 0 through while an empty
    // field is refused.
    if (!PrysDBEdit->text().isEmpty())
        return true;
    Prompts::information(QStringLiteral("Bedrag of 0 invoeren a.u.b. ! "));
    PrysDBEdit->setFocus(Qt::OtherFocusReason);
    return false;
}

SalesDocuments::Booking LineDialog::booking(const LineDialogSupport::BookingGroups &groups, Money price, int vat) const
{
    SalesDocuments::Booking booking;
    booking.customer = m_owner.customerNumber();
    booking.mainGroup = groups.mainGroup;
    booking.group = groups.group;
    booking.subGroup = groups.subGroup;
    booking.price = price;
    booking.vat = vat;
    return booking;
}

bool LineDialog::saveAndClose(SalesDocuments::Line line, const LineDialogSupport::StockMove &moveStock)
{
    // The 0 of a new line is only a placeholder: saveLine() puts the real number in its own copy
    // of the line once the transaction runs. m_sequence stays empty here, so a second try after a
    // refusal is again an insert with a fresh number.
    line.sequence = m_sequence.value_or(0);
    switch (LineDialogSupport::saveLine(m_db, m_owner, line, !m_sequence, moveStock)) {
    case LineDialogSupport::Outcome::Written:
        accept();
        return true;
    case LineDialogSupport::Outcome::FinishedElsewhere:
        reject(); // nothing more can be written to that document
        return false;
    case LineDialogSupport::Outcome::CustomerGone:
        reject(); // no line without a customer: the user chooses one first
        return false;
    // The message has been shown already; the dialog stays open with its input, so the user can
    // correct it or try again.
    case LineDialogSupport::Outcome::Refused:
        break;
    }
    return false;
}

void LineDialog::VerwijderenBitBtnClick()
{
    if (!m_sequence || !Prompts::yesNo(QStringLiteral("Wilt u deze regel verwijderen ??")))
        return;
    // Raised before stockOfDelete() is called as an argument below, so both an override and the
    // stock move it returns can tell a delete from a save.
    m_deleting = true;
    const LineDialogSupport::Outcome outcome =
        LineDialogSupport::deleteLine(m_db, m_owner, m_kind, *m_sequence, stockOfDelete());
    m_deleting = false;
    if (outcome == LineDialogSupport::Outcome::Written)
        accept();
    else if (outcome == LineDialogSupport::Outcome::FinishedElsewhere ||
             outcome == LineDialogSupport::Outcome::CustomerGone)
        reject();
}

void LineDialog::reject()
{
    // Without a main window there is no flag to set and the dialog just closes. The refusals in
    // saveAndClose() and VerwijderenBitBtnClick() that call reject() pass here too, so they also
    // end the owner's repeated entry.
    if (Hoofdmenu)
        Hoofdmenu->*m_stopFlag = true;
    QDialog::reject();
}
