/*
 * Edits one labour line: a work code fills the description, minutes, price, VAT and groups, and
 * editing the minutes prices the line by time again. The fields report changes through
 * textChanged, and m_muted keeps values written by the code itself from setting off the handlers.
 * The constructor builds the fields, loads an existing line if there is one, and then connects the
 * signals. Saving gathers the fields and their booking into one Line and leaves the writing to the
 * LineDialog base.
 */
#include "workshop/ZknWerk.h"

#include "platform/db/Database.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/LineDialogOwner.h"
#include "shell/HourlyRate.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "workshop/ZknCod.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormWidgets;
using SalesDocuments::LineKind;

namespace
{
// The workshop groups.
constexpr int WorkshopMainGroup = 3;
constexpr int DefaultVat = 2;

// The order matters: loadLine reads the row by position, from 0 for CodeNr to 4 for Btw.
const QStringList LineFields{QStringLiteral("CodeNr"), QStringLiteral("Omschrijving"), QStringLiteral("Tijd"),
                             QStringLiteral("Prys"), QStringLiteral("Btw")};
} // namespace

TZoekenWerkzaamhedenForm::TZoekenWerkzaamhedenForm(LineDialogOwner &owner)
    : TZoekenWerkzaamhedenForm(owner, *RovenaDataModule->RovenaDataBase)
{
}

TZoekenWerkzaamhedenForm::TZoekenWerkzaamhedenForm(LineDialogOwner &owner, Database &database)
    : LineDialog(owner, database, LineKind::Labour, WorkshopMainGroup, &THoofdmenu::StopHerhalenWerkzaamheden,
                 QStringLiteral("&Opslaan  "))
{
    setObjectName(QStringLiteral("ZoekenWerkzaamhedenForm"));
    setWindowTitle(QStringLiteral("Zoeken werkzaamheden"));

    FormRows rows(panel(), nullptr);
    rows.row(QStringLiteral("Groep"), GroepComboBox, 1);
    rows.row(QStringLiteral("Subgroep"), SubGroepComboBox, 1);
    CodeDBEdit = rows.field(FormRows::digits("CodeDBEdit", 5), QStringLiteral("Code"));
    ZoekenBitBtn = button("ZoekenBitBtn", QStringLiteral("&Zoeken"));
    rows.beside().row(QString(), ZoekenBitBtn);
    OmschrijvingDBEdit = rows.field(FormRows::text("OmschrijvingDBEdit", 50), QStringLiteral("Omschrijving"), {}, 1);
    TijdDBEdit = rows.field(FormRows::digits("TijdDBEdit", 5, true), QStringLiteral("Aantal"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("minuten")));
    placeVatAndAmount(rows);

    // Set before a line is loaded, so a new line starts at this index and an existing one
    // overwrites it.
    BtwComboBox->setCurrentIndex(DefaultVat);
    // The whole-number rate the order and repair headers store: 42,50 prices an hour at 42.
    m_hourlyRate = Money::fromDouble(wholeHourlyRate(m_db));
    if (const std::optional<SqlRow> line = lineToChange(LineFields))
        loadLine(*line);

    connect(CodeDBEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenWerkzaamhedenForm::codeTyped));
    connect(TijdDBEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenWerkzaamhedenForm::minutesTyped));
    connect(ZoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TZoekenWerkzaamhedenForm::ZoekenBitBtnClick));
    finishSetUp();
}

int TZoekenWerkzaamhedenForm::vatIndex(const QVariant &btwKode)
{
    // A null would convert to 0, which is a valid index, so it has to be caught before toInt.
    if (btwKode.isNull())
        return DefaultVat;
    const int code = btwKode.toInt();
    return code >= 0 && code < 3 ? code : DefaultVat;
}

// A null code or null minutes become empty text, and OpslaanBitBtnClick turns empty text back into
// null, so a line that is opened and saved keeps null apart from 0.
void TZoekenWerkzaamhedenForm::loadLine(const SqlRow &row)
{
    m_muted = true;
    CodeDBEdit->setText(row[0].isNull() ? QString() : row[0].toString());
    OmschrijvingDBEdit->setText(row[1].toString());
    TijdDBEdit->setText(row[2].isNull() ? QString() : row[2].toString());
    PrysDBEdit->setValue(row[3].toDouble());
    BtwComboBox->setCurrentIndex(row[4].isNull() ? DefaultVat : row[4].toInt());
    m_muted = false;
    // A line whose booking row went missing is booked again on saving, under the groups chosen.
    m_storedGroups = LineDialogSupport::storedGroups(m_db, m_owner.orderNumber(), *m_sequence).value_or(LineDialogSupport::BookingGroups{});
    m_groups->showGroup(m_storedGroups.group);
    m_groups->showSubgroup(m_storedGroups.subGroup);
}

void TZoekenWerkzaamhedenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CodeDBEdit->setFocus(Qt::OtherFocusReason);
}

void TZoekenWerkzaamhedenForm::showPrice(Money amount)
{
    PrysDBEdit->setValue(amount.toDouble());
}

// Runs on each change of the field: while 123 is typed, the codes 1, 12 and 123 are looked up in
// turn, and a miss on the way empties the fields that an earlier hit had filled.
void TZoekenWerkzaamhedenForm::codeTyped()
{
    if (m_muted || m_deleting)
        return;
    const QString text = CodeDBEdit->text();
    const QList<SqlRow> rows =
        text.isEmpty() ? QList<SqlRow>()
                       : m_db.select(QStringLiteral("SELECT \"Omschrijving\", \"Tijd\", \"Tarief\", \"BtwKode\", "
                                                    "\"Subgroep\" FROM \"CODERING\" WHERE \"Code\" = ?"),
                                     {text.toInt()});
    // Without this, setting the minutes would run minutesTyped, which would put the time price
    // over a code's fixed price. Both ways out below have to reset the flag, or the dialog would
    // stop reacting to typing.
    m_muted = true;
    if (rows.isEmpty()) {
        // An unknown code also clears the groups; emptying the code field leaves them as chosen.
        if (!text.isEmpty())
            m_groups->clear();
        OmschrijvingDBEdit->clear();
        TijdDBEdit->clear();
        PrysDBEdit->clear();
        BtwComboBox->setCurrentIndex(DefaultVat);
        m_muted = false;
        return;
    }
    const SqlRow &code = rows.first();
    OmschrijvingDBEdit->setText(code[0].toString().left(50));
    TijdDBEdit->setText(code[1].isNull() ? QString() : code[1].toString());
    const Money fixed = Money::fromDouble(code[2].toDouble());
    // A zero or null Tarief means pricing by time: 90 minutes at a rate of 42 gives 42 * 1.5 =
    // 63,00. Null minutes count as 0 and give a zero price.
    showPrice(!fixed.isZero() ? fixed : m_hourlyRate * (code[1].toDouble() / 60.0));
    BtwComboBox->setCurrentIndex(vatIndex(code[3]));
    m_groups->showGroupOfSubgroup(code[4]);
    m_muted = false;
}

// Replaces whatever price stands there, whether it came from a code or was typed by hand. 45
// minutes at a rate of 42 becomes 31,50.
void TZoekenWerkzaamhedenForm::minutesTyped()
{
    if (m_muted)
        return;
    const QString text = TijdDBEdit->text();
    // A lone minus sign is the start of a negative number and not yet a value, so it is priced at
    // zero like an empty field.
    if (text.isEmpty() || text == QStringLiteral("-"))
        showPrice(Money());
    else
        showPrice(m_hourlyRate * (text.toDouble() / 60.0));
}

void TZoekenWerkzaamhedenForm::ZoekenBitBtnClick()
{
    auto lookUp = ModalForms::create<TZoekenCoderingForm>(m_db);
    ModalForms::show(lookUp.get());
    // Setting the text emits textChanged, and codeTyped then fills the rest of the line. Choosing
    // the code that is already in the field emits nothing, so values edited by hand stay.
    if (lookUp->Geselecteerd)
        CodeDBEdit->setText(QString::number(lookUp->GekozenCode));
}

void TZoekenWerkzaamhedenForm::OpslaanBitBtnClick()
{
    if (OmschrijvingDBEdit->text().isEmpty()) {
        Prompts::information(QStringLiteral("Eerst een omschrijving en bedrag ingegeven"));
        OmschrijvingDBEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!amountEntered())
        return;
    // No subgroup of that name leaves the booking groups as they were (none for a new line).
    const LineDialogSupport::BookingGroups groups = m_groups->chosen().value_or(m_storedGroups);
    // The same index goes into the line's Btw field and into the booking, which keeps the two in
    // agreement.
    const int vat = BtwComboBox->currentIndex();
    SalesDocuments::Line line;
    line.kind = LineKind::Labour;
    line.fields = {{QStringLiteral("CodeNr"), CodeDBEdit->text().isEmpty() ? QVariant() : QVariant(CodeDBEdit->text().toInt())},
                   {QStringLiteral("Omschrijving"), OmschrijvingDBEdit->text()},
                   {QStringLiteral("Tijd"), TijdDBEdit->text().isEmpty() || TijdDBEdit->text() == QStringLiteral("-")
                                                ? QVariant()
                                                : QVariant(TijdDBEdit->text().toInt())},
                   {QStringLiteral("Prys"), PrysDBEdit->value()},
                   {QStringLiteral("Btw"), vat}};
    line.booking = booking(groups, Money::fromDouble(PrysDBEdit->value()), vat);
    saveAndClose(line);
}
