/*
 * Lets the user look through the bikes of the repair form's customer and pick one. fill() gathers
 * bought bikes and repair notes into a scratch table, the grid and navigator move through that
 * table, and each change of record sends the frame number to the service turns panel. Choosing a
 * bike copies its data into the Gekozen fields before the dialog closes, because closing drops the
 * scratch table. The table lives on one database connection, so after a turn form has been open
 * refreshList() checks whether that connection is still the same.
 */
#include "masterdata/KlHisTw.h"

#include "masterdata/CustomerBikes.h"
#include "masterdata/ServiceTurns.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Creating, filling, opening and dropping the list go by this one name, so a change here reaches
// them together.
const QString ScratchName = QStringLiteral("TempHiTw");

// Without a title the column gets an empty one, as for Type, Uitvoering and Kenteken.
ModelColumn column(const char *field, const char *title = nullptr)
{
    return ModelColumn{QString::fromLatin1(field), title ? QString::fromLatin1(title) : QString(), QString()};
}

// The list's key fields take no null: a brand number missing from the brand file, or a repair
// note without type, still lists its bike, under an empty text.
QString keyText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

TableDef TKlantTweewielerForm::scratchDefinition()
{
    TableDef def;
    def.name = ScratchName;
    // fill() inserts by position, without column names: these 12 fields, its 12 question marks and
    // its 12 values must keep the same order and number.
    def.fields = {FieldDef::text("MerkOmschrijving", 20), FieldDef::text("Type", 25),   FieldDef::text("FrameNr", 25),
                  FieldDef::integer("FactuurNr"),         FieldDef::integer("VolgNr"),  FieldDef::text("Kenteken", 10),
                  FieldDef::text("Uitvoering", 25),       FieldDef::text("FrameHoogte", 3), FieldDef::integer("Wielmaat"),
                  FieldDef::text("Kleur", 25),            FieldDef::text("Soort", 15),  FieldDef::text("ArtikelSoort", 25)};
    // WerkIndex: the bikes listed by brand, type and frame number.
    def.primaryKey = {QStringLiteral("MerkOmschrijving"), QStringLiteral("Type"), QStringLiteral("FrameNr"),
                      QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    return def;
}

TKlantTweewielerForm::TKlantTweewielerForm(Database &db, const RepairFormFields &repair)
    : m_db(db), m_repair(repair)
{
    setObjectName(QStringLiteral("KlantTweewielerForm"));
    setWindowTitle(QStringLiteral("Historie per tweewieler     Klant: ") + repair.zoekText() + QStringLiteral(" - ") +
                   repair.naamText());

    // A list left over from an earlier opening on this connection goes first.
    try {
        // A drop that fails with a database error does not stop the form from opening.
        m_db.dropScratchTable(ScratchName);
    } catch (const DatabaseError &) {
    }
    m_db.createScratchTable(scratchDefinition());
    fill();
    // Remembers which connection holds the scratch table; refreshList() compares this with the
    // generation of that moment.
    m_builtOn = m_db.connectionGeneration();
    TempHiTwTable = new Table(m_db, ScratchName, this);
    TempHiTwTable->open();

    auto *layout = new QVBoxLayout(this);
    addBikesBox(this, layout, TweewielersDBGrid, TweewielersDBNavigator);
    TweewielersDBGrid->setTableModel(new TableModel(
        *TempHiTwTable,
        {column("MerkOmschrijving", "Merk"), column("Type"), column("Uitvoering"), column("FrameNr", "Framenummer"),
         column("Kenteken"), column("Wielmaat", "Wiel"), column("FrameHoogte", "Frame"), column("Kleur"),
         column("Soort"), column("ArtikelSoort")},
        TweewielersDBGrid));
    TweewielersDBGrid->horizontalHeader()->setStretchLastSection(true);
    Servicebeurten = ServiceTurnsPanel::addBelow(this, layout, m_db, ServicebeurtBitBtn, AfsluitenBitBtn);
    resize(860, 520);

    TweewielersDBNavigator->drive(*TempHiTwTable);
    // A click on a navigator button gives the focus back to the grid, so the keyboard goes on
    // working in the list.
    for (QToolButton *button : {TweewielersDBNavigator->firstButton(), TweewielersDBNavigator->priorButton(),
                                TweewielersDBNavigator->nextButton(), TweewielersDBNavigator->lastButton()})
        connect(button, &QToolButton::clicked, TweewielersDBGrid,
                [this] { TweewielersDBGrid->setFocus(Qt::OtherFocusReason); });
    // Connected after the table is opened, so the first bike's turns come from the direct
    // bikeChanged() call at the end of the constructor.
    connect(TempHiTwTable, &Dataset::recordChanged, this, guardedSlot(this, &TKlantTweewielerForm::bikeChanged));
    connect(TweewielersDBGrid, &DataGrid::activatedRow, this,
            guardedSlot(this, &TKlantTweewielerForm::TweewielersDBGridChoose));
    connect(Servicebeurten, &ServiceTurnsPanel::turnChosen, this,
            guardedSlot(this, &TKlantTweewielerForm::BeurtenDBGridChoose));
    connect(ServicebeurtBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKlantTweewielerForm::ServicebeurtBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The bike of the repair becomes current.
    const QString frameNr = repair.framenummerText();
    // An empty frame number is not looked up: keyText() can store bikes under an empty text, and
    // one of those would match although it need not be the bike of the repair.
    if (!frameNr.isEmpty())
        TempHiTwTable->locate(QStringLiteral("FrameNr"), frameNr);
    bikeChanged();
}

// Covers a form destroyed without passing through done(). After done() it runs a second time,
// which does no harm: the table is no longer active and a database error from the drop is
// swallowed. The table object is a child of the form and still exists here.
TKlantTweewielerForm::~TKlantTweewielerForm() { closeScratch(); }

void TKlantTweewielerForm::fill()
{
    const QString klant = m_repair.zoekText();
    const QList<CustomerBikes::Bike> bikes =
        CustomerBikes::gather(CustomerBikes::boughtBikes(m_db, klant), CustomerBikes::repairNotes(m_db, klant));
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(Database::quoteIdentifier(ScratchName));
    // The whole list goes in under one transaction. A KeyViolation skips just that bike and the
    // loop goes on; another exception leaves before commit().
    Transaction transaction = m_db.transaction();
    for (const CustomerBikes::Bike &b : bikes) {
        try {
            m_db.exec(insert, {keyText(b.merkOmschrijving), keyText(b.type), keyText(b.frameNr), b.factuurNr,
                               b.volgNr, b.kenteken, b.uitvoering, b.frameHoogte, b.wielmaat, b.kleur, b.soort,
                               b.artikelSoort});
        } catch (const KeyViolation &) {
            // The same line twice cannot happen; a second copy adds nothing to the list.
        }
    }
    transaction.commit();
}

void TKlantTweewielerForm::bikeChanged()
{
    // A closed or empty table has no record to read, so the panel gets an empty frame number
    // instead.
    Servicebeurten->showTurns(TempHiTwTable->isActive() && !TempHiTwTable->isEmpty()
                                  ? TempHiTwTable->field(QStringLiteral("FrameNr")).asString()
                                  : QString());
}

void TKlantTweewielerForm::TweewielersDBGridChoose()
{
    if (TempHiTwTable->isEmpty()) {
        Prompts::information(QStringLiteral("Er is geen fiets geselecteerd"));
        return;
    }
    const auto text = [this](const char *field) { return TempHiTwTable->field(QString::fromLatin1(field)).asString(); };
    // These copies must be made before accept(), which runs done() and with it closeScratch();
    // after that there is no record left to read.
    GekozenMerk = text("MerkOmschrijving");
    GekozenType = text("Type");
    GekozenFrameNr = text("FrameNr");
    GekozenKenteken = text("Kenteken");
    // Stays false when the form is closed in another way, so the caller can tell a choice from a
    // cancel.
    Geselecteerd = true;
    accept();
}

void TKlantTweewielerForm::ServicebeurtBitBtnClick()
{
    if (TempHiTwTable->isEmpty())
        return;
    BeurtWijzigen = false;
    Servicebeurten->openTurnForm(QStringLiteral("Reparaties"), BeurtWijzigen, &m_repair);
    // The turn form may have been open for long, so the list is checked against the connection
    // before it is used again.
    refreshList();
}

void TKlantTweewielerForm::BeurtenDBGridChoose()
{
    if (!Servicebeurten->hasTurns())
        return;
    BeurtWijzigen = true;
    Servicebeurten->openTurnForm(QStringLiteral("Reparaties"), BeurtWijzigen, &m_repair);
    refreshList();
}

void TKlantTweewielerForm::refreshList()
{
    // The same generation means the scratch table is still there and a re-read is enough. With
    // m_builtOn at 1 and the connection now at 2, the table went with connection 1 and is built
    // anew below.
    if (m_db.connectionGeneration() == m_builtOn) {
        TempHiTwTable->refresh();
        return;
    }
    TempHiTwTable->close();
    // Same order as in the constructor: create, fill, note the generation, open. There is no drop
    // first, since the new connection has no list yet.
    m_db.createScratchTable(scratchDefinition());
    fill();
    m_builtOn = m_db.connectionGeneration();
    TempHiTwTable->open();
    bikeChanged();
    Prompts::information(
        QStringLiteral("De verbinding met de databaseserver was verbroken; de lijst is opnieuw gemaakt."));
}

void TKlantTweewielerForm::closeScratch()
{
    // The table is closed before it is dropped, so no open dataset is left on a table that is
    // gone.
    if (TempHiTwTable && TempHiTwTable->isActive())
        TempHiTwTable->close();
    try {
        m_db.dropScratchTable(ScratchName);
    } catch (const DatabaseError &) {
    }
}

void TKlantTweewielerForm::done(int result)
{
    // accept() and reject() both end in done(), so the scratch table is removed for a choice as
    // well as for a cancel.
    closeScratch();
    QDialog::done(result);
}
