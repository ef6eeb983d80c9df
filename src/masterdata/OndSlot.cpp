/*
 * Maintains the locks in SLOTEN, whose records are found by a text key of two parts instead of a
 * number. The constructor creates edits only for type, code and list number; the key edits come
 * from the base class, which gets their description in the settings. After setUp they are picked
 * up under names of their own.
 */
#include "masterdata/OndSlot.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>

TOnderhoudSlotenForm::TOnderhoudSlotenForm() : TOnderhoudSlotenForm(*RovenaDataModule->RovenaDataBase) {}

TOnderhoudSlotenForm::TOnderhoudSlotenForm(Database &database)
    : SlotenTable(new Table(database, QStringLiteral("SLOTEN"), this))
{
    present("OnderhoudSlotenForm", QStringLiteral("Onderhoud sloten"), 0);
    FormRows rows(GegevensPanel, &binder());
    TypeDBEdit = rows.field(FormRows::text("TypeDBEdit"), QStringLiteral("Type"), QStringLiteral("Slt_Type"));
    CodeDBEdit = rows.field(FormRows::text("CodeDBEdit"), QStringLiteral("Code"), QStringLiteral("Slt_Code"));
    VerzNrDBEdit =
        rows.field(FormRows::digits("VerzNrDBEdit", 1), QStringLiteral("Verz.nr."), QStringLiteral("Slt_Verznr"));

    Settings settings;
    // Each part gives the column, its caption, the object names of the search edit and the bound
    // edit, and the message for an empty part.
    settings.textKey = {
        {QStringLiteral("Slt_Merk"), QStringLiteral("Merk"), QStringLiteral("ZoekMerkEdit"),
         QStringLiteral("MerkDBEdit"), QStringLiteral("U moet een merk invullen!")},
        {QStringLiteral("Slt_Omschrijving"), QStringLiteral("Omschrijving"), QStringLiteral("ZoekOmschrijvingEdit"),
         QStringLiteral("OmschrijvingDBEdit"), QStringLiteral("U moet een omschrijving invullen!")}};
    settings.nameEdit = TypeDBEdit;
    settings.changeRule = ChangeRule::ExistingKey;
    settings.unknownKeyMessage = QStringLiteral("Geen juist slot geselecteerd !");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven merk/omschr. bestaat reeds");
    settings.blankWhenNotFound = {TypeDBEdit, CodeDBEdit, VerzNrDBEdit};
    setUp(*SlotenTable, settings);
    // The indexes follow the order of textKey, brand first and description second, so reordering
    // the parts means changing these lines too.
    ZoekMerkEdit = ZoekKeyEdits[0];
    ZoekOmschrijvingEdit = ZoekKeyEdits[1];
    MerkDBEdit = KeyDBEdits[0];
    OmschrijvingDBEdit = KeyDBEdits[1];
    SlotenTable->refresh();
}
