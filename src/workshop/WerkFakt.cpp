/*
 * Lets the user finish a repair order from one dialog and print it as a ticket or an A4 document.
 * The constructor builds the controls and fills them from the repair form, the settings and the
 * database. Both print buttons then follow one path: check the dates, check the printer settings,
 * write through RepairFinishing, print, and close. Printing must come after the write, because the
 * documents take their number from invoiceNumber(), which depends on m_invoiced, m_normal and the
 * repair form's NieuwFactuurNummer. The preview runs through the same A4 builder but skips the
 * write.
 */
#include "workshop/WerkFakt.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/InvoicePrint.h"
#include "sales/SalesDocuments.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "workshop/RepairDateRule.h"
#include "workshop/RepairFinishing.h"
#include "workshop/Repar.h"
#include "workshop/onwWpA4.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using FormWidgets::named;
using Kind = RepairTicket::Kind;

namespace
{
// RovenaDataModule and its database must exist before the dialog is constructed, since
// fillFields() already queries through this reference.
Database &database()
{
    return *RovenaDataModule->RovenaDataBase;
}

// Serves two tables that share the same column names, so the table name is a parameter while the
// document number is bound as a value. A document without lines gives an empty list.
QList<RepairTicket::Line> ticketLines(const char *table, int number)
{
    QList<RepairTicket::Line> lines;
    // %1 occurs twice in the statement, so VolgNr is both the first column read and the sort key
    // that keeps the lines in their order on the ticket.
    for (const SqlRow &row : database().select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? ORDER BY %1")
                                                   .arg(q("VolgNr"), q("Omschrijving"), q("Prys"), q("Btw"),
                                                        q(table), q("FactuurNr")),
                                               {number}))
        lines << RepairTicket::Line{row.value(0).toInt(), row.value(1).toString(),
                                    Money::fromDouble(row.value(2).toDouble()), row.value(3).toInt()};
    return lines;
}
} // namespace

TWerkplaatsFactuurForm::TWerkplaatsFactuurForm(TReparatiesForm &form)
    : FinishingDialog(form, QStringLiteral("WerkplaatsFactuurForm"), QStringLiteral("Werkplaatsfactuur")), m_form(form)
{
    // Must be set before fillFields(), which branches on it. The value is taken once, so write()
    // and invoiceNumber() keep judging by the mode the dialog opened in.
    m_normal = form.mode() == QLatin1String("NormaalRep");
    buildControls();
    runGuarded([this] { fillFields(); });
}

void TWerkplaatsFactuurForm::buildControls()
{
    using FormWidgets::button;
    OrdernummerEdit = figureEdit("OrdernummerEdit");
    FactuurdatumEdit = named(new DateEdit, "FactuurdatumEdit");
    setFirstDate(FactuurdatumEdit);
    ReparatiedatumEdit = named(new DateEdit, "ReparatiedatumEdit");
    for (DateEdit *edit : {FactuurdatumEdit, ReparatiedatumEdit})
        RepairDateRule::watch(edit);
    ReparatienummerEdit = named(new QLineEdit, "ReparatienummerEdit");
    // Qt applies this limit to setText() as well as to typing, so write() passes on six characters
    // at most, as in "R00002".
    ReparatienummerEdit->setMaxLength(6);
    MateriaalEdit = figureEdit("MateriaalEdit");
    ArbeidsloonEdit = figureEdit("ArbeidsloonEdit");
    TotaalBedragEdit = figureEdit("TotaalBedragEdit");
    TekstComboBox = named(new QComboBox, "TekstComboBox");
    TekstComboBox->setEditable(true);
    GeenBonRadioButton = named(new QRadioButton(QStringLiteral("Geen bon")), "GeenBonRadioButton");
    OpdrachtbonRadioButton = named(new QRadioButton(QStringLiteral("Opdrachtbon")), "OpdrachtbonRadioButton");
    OntvangstbonRadioButton = named(new QRadioButton(QStringLiteral("Ontvangstbon")), "OntvangstbonRadioButton");
    PrijsopgaveRadioButton = named(new QRadioButton(QStringLiteral("Prijsopgave")), "PrijsopgaveRadioButton");
    NotaRadioButton = named(new QRadioButton(QStringLiteral("Nota")), "NotaRadioButton");
    BonprinterBitBtn = button("BonprinterBitBtn", QStringLiteral("&Bonprinter"), this);
    FaktuurprinterBitBtn = button("FaktuurprinterBitBtn", QStringLiteral("&Faktuurprinter"), this);
    VoorbeeldBitBtn = button("VoorbeeldBitBtn", QStringLiteral("&Voorbeeld"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Ordernummer"), OrdernummerEdit);
    fields->addRow(QStringLiteral("Factuurdatum"), FactuurdatumEdit);
    fields->addRow(QStringLiteral("Reparatiedatum"), ReparatiedatumEdit);
    fields->addRow(QStringLiteral("Reparatienummer"), ReparatienummerEdit);
    fields->addRow(QStringLiteral("Materiaal"), MateriaalEdit);
    fields->addRow(QStringLiteral("Arbeidsloon"), ArbeidsloonEdit);
    fields->addRow(QStringLiteral("Totaal bedrag"), TotaalBedragEdit);
    fields->addRow(QStringLiteral("Extra tekst"), TekstComboBox);
    // Adding the radio buttons to this box's layout makes the box their parent. Qt keeps one
    // button checked among radio buttons that share a parent, and both kind() and the preselection
    // in fillFields() rely on that.
    auto *kinds = named(new QGroupBox, "SoortGroupBox");
    auto *kindLayout = new QVBoxLayout(kinds);
    for (QRadioButton *b : {GeenBonRadioButton, OpdrachtbonRadioButton, OntvangstbonRadioButton,
                            PrijsopgaveRadioButton, NotaRadioButton})
        kindLayout->addWidget(b);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 2);
    top->addWidget(kinds, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BonprinterBitBtn, FaktuurprinterBitBtn, VoorbeeldBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);
    // The edits were created without a parent. Installing the outer layout on the dialog makes the
    // dialog or the group box own them, so they are deleted along with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(BonprinterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWerkplaatsFactuurForm::BonprinterBitBtnClick));
    connect(FaktuurprinterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWerkplaatsFactuurForm::FaktuurprinterBitBtnClick));
    connect(VoorbeeldBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TWerkplaatsFactuurForm::VoorbeeldBitBtnClick));
    // Closing here after a failed print still leaves Vastgelegd true, because write() had already
    // committed by then.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Works in layers: figures and preselected kind first, for every mode, then either the new order's
// dates or the stored values of an existing note. The later layer overrides the earlier one, so
// the order of the blocks matters.
void TWerkplaatsFactuurForm::fillFields()
{
    OrdernummerEdit->setText(QString::number(m_form.OrderNummer));
    MateriaalEdit->setText(DutchFormat::amount(m_form.TotaalMateriaal.toDouble()));
    ArbeidsloonEdit->setText(DutchFormat::amount(m_form.TotaalArbeid.toDouble()));
    // The total shown is net of discount: a TotaalPrijs of 120.00 with a TotaalKorting of 20.00
    // shows as 100.00.
    TotaalBedragEdit->setText(DutchFormat::amount((m_form.TotaalPrijs - m_form.TotaalKorting).toDouble()));

    // The main menu's current choice wins; the stored setting is read when there is no main menu.
    const QString preselected = Hoofdmenu ? Hoofdmenu->ReparatieBon : RovenaSettings().read(RovenaIni::WerkplaatsReparatieBon);
    const QList<QPair<const char *, QRadioButton *>> settingValues{{"OPDRACHTBON", OpdrachtbonRadioButton},
                                                                   {"ONTVANGSTBON", OntvangstbonRadioButton},
                                                                   {"PRIJSOPGAVE", PrijsopgaveRadioButton},
                                                                   {"NOTA", NotaRadioButton}};
    // Checked first as the fallback: an empty or unknown setting matches none of the pairs and
    // leaves this button on. The comparison is case-sensitive, so "Nota" would not select the
    // button for "NOTA".
    GeenBonRadioButton->setChecked(true);
    for (const auto &[value, button] : settingValues)
        if (preselected == QLatin1String(value))
            button->setChecked(true);

    fillExtraTexts(database(), TekstComboBox);

    if (m_normal) {
        FactuurdatumEdit->setDate(m_form.FactuurDatum);
        ReparatiedatumEdit->setDate(m_form.AfleverDatum);
        ReparatienummerEdit->setText(m_form.ReparatieNummer);
        return;
    }
    // A repair note or credit note: its own number and what its header holds.
    const int number = m_form.OrderNummer;
    showStoredDates(database(), number, FactuurdatumEdit, ReparatiedatumEdit);
    ReparatienummerEdit->setText(
        database()
            .selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("ReparatieNr"), q("FACTUUR"), q("Nummer")),
                         {number})
            .toString()
            .trimmed());
    // Overrules the kind preselected from the settings above.
    NotaRadioButton->setChecked(true);
    // An existing note is its own invoice, so its number goes where invoiceNumber() looks for it.
    // With m_normal false, that method then returns it without m_invoiced being set.
    m_form.NieuwFactuurNummer = number;
    const std::initializer_list<QWidget *> kinds{GeenBonRadioButton, OpdrachtbonRadioButton, OntvangstbonRadioButton,
                                                 PrijsopgaveRadioButton, NotaRadioButton};
    if (m_form.mode() == QLatin1String("CreditRep")) {
        // Disabling stops the user's input but keeps the values: kind() and write() still read
        // these controls.
        ReparatiedatumEdit->setEnabled(false);
        for (QWidget *w : kinds)
            w->setEnabled(false);
    }
    // A posted note is only reprinted: what it shows cannot change.
    if (SalesDocuments::isPosted(database(), number))
        for (QWidget *w : std::initializer_list<QWidget *>{FactuurdatumEdit, ReparatiedatumEdit, ReparatienummerEdit})
            w->setEnabled(false);
}

TWerkplaatsFactuurForm::~TWerkplaatsFactuurForm() = default;

int TWerkplaatsFactuurForm::invoiceNumber() const
{
    // The condition groups as (m_invoiced || !m_normal). A new order gives 0 until write() has
    // stored a number; a reprint or credit note gives the number fillFields() put in the form.
    return m_invoiced || !m_normal ? m_form.NieuwFactuurNummer : 0;
}

Kind TWerkplaatsFactuurForm::kind() const
{
    if (OpdrachtbonRadioButton->isChecked())
        return Kind::Opdrachtbon;
    if (OntvangstbonRadioButton->isChecked())
        return Kind::Ontvangstbon;
    if (PrijsopgaveRadioButton->isChecked())
        return Kind::Prijsopgave;
    if (NotaRadioButton->isChecked())
        return Kind::Nota;
    // Reached when none of the four other buttons is checked, so GeenBonRadioButton itself needs
    // no test.
    return Kind::GeenBon;
}

bool TWerkplaatsFactuurForm::datesAreValid()
{
    // The qualified name is needed: this class's own datesAreValid() hides the base version that
    // takes the list of edits.
    return FinishingDialog::datesAreValid({FactuurdatumEdit, ReparatiedatumEdit},
                                          QString::fromLatin1(RepairDateRule::Message));
}

// The dates and the repair number, for a "Nota" with its invoice number, in one transaction.
bool TWerkplaatsFactuurForm::write()
{
    // A retry after a failed print skips the write once a number was given. For a kind that took
    // no number m_invoiced is still false, so a retry writes again with what the fields hold by
    // then, and the user may still switch to "Nota".
    if (m_invoiced)
        return true;
    RepairFinishing::Finish finish;
    finish.orderNumber = m_form.OrderNummer;
    // Both conditions count. A reprinted note also has kind Nota, but with m_normal false it must
    // not take a second number.
    finish.invoiceNow = m_normal && kind() == Kind::Nota;
    finish.datum = FactuurdatumEdit->date();
    finish.afleverdatum = ReparatiedatumEdit->date();
    finish.reparatieNr = ReparatienummerEdit->text();
    finish.loaded = m_form.loaded();
    int invoice = 0;
    try {
        invoice = RepairFinishing::commit(database(), finish);
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        // Nothing is left to write here: the repair form shows what is there now.
        finishedElsewhere(gone);
        // False tells the print handlers to stop, so nothing is printed for an order that was not
        // written.
        return false;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return false;
    }
    // Copied back after commit() has returned, so a failed write leaves the repair form's own
    // values as they were.
    m_form.FactuurDatum = finish.datum;
    m_form.AfleverDatum = finish.afleverdatum;
    m_form.ReparatieNummer = finish.reparatieNr.trimmed();
    Vastgelegd = true;
    // The form's number and m_invoiced have to change together, because invoiceNumber() reads the
    // one on the strength of the other.
    if (invoice != 0) {
        m_form.FactuurGenomen = true;
        m_form.NieuwFactuurNummer = invoice;
        m_invoiced = true;
        // What the note printed under its number stays as it is on a second try.
        for (QWidget *w : std::initializer_list<QWidget *>{FactuurdatumEdit, ReparatiedatumEdit, ReparatienummerEdit,
                                                           GeenBonRadioButton, OpdrachtbonRadioButton,
                                                           OntvangstbonRadioButton, PrijsopgaveRadioButton,
                                                           NotaRadioButton})
            w->setEnabled(false);
    }
    return true;
}

// Runs in a fixed order: dates, settings, write, print. Each failure returns before accept(), so
// the dialog stays open.
void TWerkplaatsFactuurForm::BonprinterBitBtnClick()
{
    if (!datesAreValid())
        return;
    // Settings the ticket cannot read stop the step before anything is written.
    RepairTicket::Settings settings;
    if (kind() != Kind::GeenBon) {
        if (const Result read = RepairTicket::readSettings(settings); !read.ok) {
            Prompts::error(read.message);
            return;
        }
    }
    if (!write())
        return;
    if (kind() != Kind::GeenBon) {
        // Built after write() on purpose: ticketDocument() then sees the new invoice number and
        // finds the lines under it. The settings are the ones read before the write.
        const ReceiptPrinterJob job = RepairTicket::build(ticketDocument(), settings, QDateTime::currentDateTime());
        if (const Result printed = job.print(); !printed.ok) {
            Prompts::error(printed.message);
            return;
        }
    }
    accept();
}

// Gathers the ticket from three sources: this dialog's fields, the repair form's fields as they
// stand on screen, and the database for the customer's address and the lines.
RepairTicket::Document TWerkplaatsFactuurForm::ticketDocument() const
{
    RepairTicket::Document document;
    document.kind = kind();
    document.orderNummer = m_form.OrderNummer;
    document.factuurNummer = invoiceNumber();
    document.reparatieNummer = ReparatienummerEdit->text().trimmed();
    document.reparatieDatum = ReparatiedatumEdit->date();
    document.monteur = m_form.monteurNaam();
    document.frameNr = m_form.FramenummerEdit->text().trimmed();
    document.kenteken = m_form.KentekenEdit->text().trimmed();
    document.merk = m_form.MerkEdit->text().trimmed();
    document.type = m_form.TypeEdit->text().trimmed();
    document.extraTekst = TekstComboBox->currentText();

    const int customer = m_form.customerNumber();
    document.klant.nummer = customer;
    // The first arg() call fills nine markers and the second fills %10, the key column. The order
    // of the names must match the indexes read below.
    const QList<SqlRow> klant = database().select(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 = ?")
            .arg(q("VoorNaam"), q("Naam"), q("Straat"), q("Hsnr"), q("Pc"), q("Plaats"), q("Kengetal"), q("Telefoon"),
                 q("KLANT"))
            .arg(q("Nummer")),
        {customer});
    // When the customer has no row, the ticket still carries the customer number and the name and
    // address keep their defaults.
    if (!klant.isEmpty()) {
        const SqlRow &k = klant.first();
        document.klant.voorNaam = k.value(0).toString().trimmed();
        document.klant.naam = k.value(1).toString().trimmed();
        document.klant.straat = k.value(2).toString().trimmed();
        document.klant.hsnr = k.value(3).toString().trimmed();
        document.klant.pc = k.value(4).toString().trimmed();
        document.klant.plaats = k.value(5).toString().trimmed();
        document.klant.kengetal = k.value(6).toString().trimmed();
        document.klant.telefoon = k.value(7).toString().trimmed();
    }
    // Once a note is numbered its lines are stored under the invoice number. Order 1200 that
    // became invoice 3400 must be looked up as 3400; before that, and for the other kinds, as
    // 1200.
    const int number = invoiceNumber() != 0 ? invoiceNumber() : m_form.OrderNummer;
    document.arbeid = ticketLines("RGLWERKP", number);
    document.materiaal = ticketLines("RGLONDER", number);
    return document;
}

// Takes the dates and text from the controls at the moment of the call, so a preview shows unsaved
// edits.
std::unique_ptr<TWerkplaatsFaktuurA4QuickReport> TWerkplaatsFactuurForm::a4Report() const
{
    InvoiceData data;
    data.invoiceNumber = invoiceNumber();
    data.orderNumber = m_form.OrderNummer;
    // The invoice number wins when there is one. A new order gives 0 here before the write, so its
    // preview goes by the order number and is marked as not invoiced.
    data.documentNumber = data.invoiceNumber != 0 ? data.invoiceNumber : data.orderNumber;
    data.customerNumber = m_form.customerNumber();
    data.invoiced = data.invoiceNumber != 0;
    data.mode = m_form.mode();
    data.factuurDatum = FactuurdatumEdit->date();
    data.afleverDatum = ReparatiedatumEdit->date();
    data.tekst = TekstComboBox->currentText();
    return std::make_unique<TWerkplaatsFaktuurA4QuickReport>(database(), data, kind());
}

void TWerkplaatsFactuurForm::FaktuurprinterBitBtnClick()
{
    if (!datesAreValid())
        return;
    // Settings the A4 document cannot read stop the step before anything is written.
    if (kind() != Kind::GeenBon) {
        // Read as a test and then dropped: the report is not given this object. The point is to
        // fail before write() takes a number.
        InvoiceSettings settings;
        if (const Result read = InvoiceSettings::read(settings, true); !read.ok) {
            Prompts::error(read.message);
            return;
        }
    }
    if (!write())
        return;
    if (kind() != Kind::GeenBon) {
        // The number of copies depends on the kind. With zero copies the loop is skipped and the
        // dialog closes as after a successful print.
        const int copies = TWerkplaatsFaktuurA4QuickReport::copies(kind());
        for (int copy = 0; copy < copies; ++copy) {
            Result result;
            // The report is built and laid out anew for each copy. If the second of two copies
            // fails, the first has already gone out, and another click starts again from the
            // first.
            const std::shared_ptr<ReportDocument> document = a4Report()->layOutDocument(result);
            // Prints just when the layout succeeded, so one check below reports whichever of the
            // two steps failed.
            if (result.ok)
                result = InvoicePrint::print(*document);
            if (!result.ok) {
                Prompts::error(result.message);
                return;
            }
        }
    }
    accept();
}

// The A4 document as it would print now; nothing is written and no number is taken.
void TWerkplaatsFactuurForm::VoorbeeldBitBtnClick()
{
    if (!datesAreValid())
        return;
    Result result;
    // Skips the settings check of the print buttons, as there is no write to protect; a layout
    // that fails reports its own message. "Geen bon" is not skipped here either and goes to the
    // report like the other kinds.
    std::shared_ptr<ReportDocument> document = a4Report()->layOutDocument(result);
    if (!result.ok) {
        Prompts::error(result.message);
        return;
    }
    ToonVoorbeeld(std::move(document));
}
