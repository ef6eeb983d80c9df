/*
 * Shows a customer's documents with the lines of the selected one beneath. The constructor takes
 * the number and connection from the customer form, filters the headers on that number and links
 * the line tables to the header, so moving through the headers changes the lines shown. Navigator
 * and grid work on the same header table. The copy button hands the current document to
 * DocumentCopies, and closing the dialog closes its tables.
 */
#include "masterdata/Historie.h"

#include "masterdata/DocumentCopies.h"
#include "masterdata/klant.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The Soort value of a header that marks it as a repair note; the copy button chooses its picker
// by it.
const QString RepairNoteKind = QStringLiteral("Particulier");

ModelColumn column(const char *field, const char *title = nullptr)
{
    return ModelColumn{QString::fromLatin1(field), title ? QString::fromLatin1(title) : QString(), QString()};
}

// A grid of one table under its caption, in a box of its own.
DataGrid *titledGrid(QWidget *form, QBoxLayout *into, const char *name, const QString &caption, Table &table,
                     const QList<ModelColumn> &columns, int stretch)
{
    auto *box = new QGroupBox(caption, form);
    auto *grid = FormWidgets::named(new DataGrid(box), name);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(grid);
    into->addWidget(box, stretch);
    // The model belongs to the grid and goes with it, while the table stays the form's, as several
    // parts of the form use it.
    grid->setTableModel(new TableModel(table, columns, grid));
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

THistorischForm::THistorischForm(TOnderhoudKlantGegevensForm &klantForm)
{
    using FormWidgets::named;
    // Taken from the customer form's own table, so the history reads over the same connection.
    Database &db = klantForm.KlantTable->database();
    setObjectName(QStringLiteral("HistorischForm"));

    FactuurTable = new Table(db, QStringLiteral("FACTUUR"), this);
    FactrglTable = new Table(db, QStringLiteral("FACTRGL"), this);
    Rgl2wielTable = new Table(db, QStringLiteral("RGL2WIEL"), this);
    RglOnderTable = new Table(db, QStringLiteral("RGLONDER"), this);
    RglWerkpTable = new Table(db, QStringLiteral("RGLWERKP"), this);
    MerkenTable = new Table(db, QStringLiteral("MERKEN"), this);
    PersoneelTable = RovenaDataModule->PersoneelTable(this);
    PersoneelTable->setFieldList({QStringLiteral("Nummer"), QStringLiteral("Naam")});

    // The customer's documents only: the number is a bound value. An empty (or unreadable) number
    // field shows none, as no Klant is both null and not null.
    bool isNumber = false;
    // Reads the typed text, not the current record: " 12 " filters on 12, while "12a" or an empty
    // field clears isNumber and leads to the empty list.
    const qlonglong klant = klantForm.ZoekEdit->text().trimmed().toLongLong(&isNumber);
    if (isNumber) {
        FactuurTable->addFilter(QStringLiteral("Klant"), Table::FilterOp::Equal, klant);
    } else {
        FactuurTable->addFilter(QStringLiteral("Klant"), Table::FilterOp::Equal, QVariant());
        FactuurTable->addFilter(QStringLiteral("Klant"), Table::FilterOp::NotEqual, QVariant());
    }
    // The booking rows name their document in VerkoopNr, the three other line tables in FactuurNr;
    // both point to the header's Nummer.
    FactrglTable->setMasterLink(FactuurTable, {{QStringLiteral("VerkoopNr"), QStringLiteral("Nummer")}});
    for (Table *lines : {Rgl2wielTable, RglOnderTable, RglWerkpTable})
        lines->setMasterLink(FactuurTable, {{QStringLiteral("FactuurNr"), QStringLiteral("Nummer")}});
    // The order matters: the look-up tables come first and the header table before the lines
    // linked to it. The constructor opens in this order and done closes in reverse, so a new table
    // must be placed after those it depends on.
    m_tables = {PersoneelTable, MerkenTable, FactuurTable, FactrglTable, Rgl2wielTable, RglOnderTable,
                RglWerkpTable};
    for (Table *table : m_tables)
        table->open();

    // The customer under the shared cursor, when it is the one whose number is typed (a number
    // that finds no customer leaves the cursor on another).
    Table &klanten = *klantForm.KlantTable;
    // The tests run from left to right, so the fields are read only from an open table with a row.
    // A record being edited or inserted does not count, as its values may not be saved yet. When
    // the test fails, the title shows no number or name, though the list is still filtered on the
    // number typed.
    const bool shown = isNumber && klanten.isActive() && !klanten.isEmpty() &&
                       klanten.state() == Table::State::Browse &&
                       klanten.field(QStringLiteral("Nummer")).asLargeInt() == klant;
    setWindowTitle(QStringLiteral("Historie per factuur     Klant: ") +
                   (shown ? klanten.field(QStringLiteral("Nummer")).asString() : QString()) +
                   QStringLiteral(" - ") + (shown ? klanten.field(QStringLiteral("Naam")).asString() : QString()));

    auto *layout = new QVBoxLayout(this);
    // Stretch 2 against 1 for the bikes and 1 for the row of accessories and work gives the
    // documents about half of the height to share out.
    FactuurDBGrid = titledGrid(this, layout, "FactuurDBGrid", QStringLiteral("Orders - Facturen"), *FactuurTable,
                               {column("Nummer"), column("Datum"), column("Bedrag"), column("ReparatieNr", "Rep.nr."),
                                column("Merk"), column("Type"), column("FrameNr", "Framenummer"),
                                column("Kenteken"), column("Werknemer", "Monteur")},
                               2);
    // MonteurNaam: the mechanic's name for the header's staff number.
    FactuurDBGrid->tableModel()->setLookup(8, PersoneelTable, QStringLiteral("Naam"));
    FactuurDBNavigator = named(new RecordNavigator(this), "FactuurDBNavigator");
    layout->addWidget(FactuurDBNavigator);
    Order2WielerDBGrid = titledGrid(
        this, layout, "Order2WielerDBGrid", QStringLiteral("Tweewielers"), *Rgl2wielTable,
        {column("ArtikelSoort", "soort"), column("Prys", "prijs"), column("Merk", "merk"),
         column("Type", "type"), column("Uitvoering", "uitv."), column("Kleur", "kleur"), column("Soort", "soort"),
         column("FrameHoogte", "hgt"), column("Wielmaat", "wiel"), column("FrameNr", "framenummer"),
         column("Kenteken", "kenteken"), column("Slotmerk", "slotmerk"), column("SlotNr", "slotnr"),
         column("SleutelNr", "sleutelnr"), column("TagId"), column("Polisnummer")},
        1);
    // The brand's name for the line's brand number.
    Order2WielerDBGrid->tableModel()->setLookup(2, MerkenTable, QStringLiteral("Merk"));
    auto *lines = new QHBoxLayout;
    const QList<ModelColumn> textAndPrice{column("Omschrijving", "omschrijving"), column("Prys", "prijs")};
    RglOnderDBGrid = titledGrid(this, lines, "RglOnderDBGrid", QStringLiteral("Accessoires"), *RglOnderTable,
                                textAndPrice, 1);
    RglWerkpDBGrid = titledGrid(this, lines, "RglWerkpDBGrid", QStringLiteral("Werkzaamheden"), *RglWerkpTable,
                                textAndPrice, 1);
    layout->addLayout(lines, 1);

    KopieFactuurBitBtn = FormWidgets::button("KopieFactuurBitBtn", QStringLiteral("  &Kopie factuur"), this);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(KopieFactuurBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    resize(900, 620);

    // Reprinting from a customer chosen for an order would take the counter away from that order.
    KopieFactuurBitBtn->setVisible(!OpenVanuitOrder);
    connect(KopieFactuurBitBtn, &QPushButton::clicked, this, guardedSlot(this, &THistorischForm::KopieFactuurBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    FactuurDBNavigator->drive(*FactuurTable);
    // A click would leave the focus on the navigator's button; giving it back lets the user go on
    // through the grid with the keyboard.
    for (QToolButton *button : {FactuurDBNavigator->firstButton(), FactuurDBNavigator->priorButton(),
                                FactuurDBNavigator->nextButton(), FactuurDBNavigator->lastButton()})
        connect(button, &QToolButton::clicked, FactuurDBGrid, [this] { FactuurDBGrid->setFocus(Qt::OtherFocusReason); });
    const auto showPosition = [this] {
        // Begin and end of the table are asked only while it is open, as the signal can also be
        // tied to its opening or closing.
        if (FactuurTable->isActive())
            FactuurDBNavigator->setPosition(FactuurTable->bof(), FactuurTable->eof());
    };
    connect(FactuurTable, &Dataset::recordChanged, this, showPosition);
    // The tables were opened before the connection was made, so the first position has to be set
    // by hand.
    showPosition();
}

void THistorischForm::showEvent(QShowEvent *event)
{
    // The focus is set at showing and not in the constructor, so the user starts in the list of
    // documents each time the form appears.
    QDialog::showEvent(event);
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void THistorischForm::KopieFactuurBitBtnClick()
{
    if (!FactuurTable->isEmpty()) {
        // One list holds both sorts of document. A header with Soort "Particulier" goes to the
        // repair-note picker, and one with another value to the invoice picker.
        const bool repairNote = FactuurTable->field(QStringLiteral("Soort")).asString() == RepairNoteKind;
        DocumentCopies::open(repairNote ? DocumentCopies::Kind::RepairNote : DocumentCopies::Kind::Invoice,
                             FactuurTable->field(QStringLiteral("Nummer")).asString());
    }
    // Runs after the picker has closed, so the list shows what was changed meanwhile. It also runs
    // when the list was empty or no picker was registered; DocumentCopies::open has then already
    // told the user.
    FactuurTable->refresh();
    FactuurDBGrid->setFocus(Qt::OtherFocusReason);
}

void THistorischForm::done(int result)
{
    // Reverse order closes the lines before the header they are linked to, and the look-up tables
    // last. Tables already closed are skipped, so a repeated call does nothing to them.
    for (auto table = m_tables.rbegin(); table != m_tables.rend(); ++table)
        if ((*table)->isActive())
            (*table)->close();
    QDialog::done(result);
}
