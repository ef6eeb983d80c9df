/*
 * Owns the program's database connection and makes the table cursors that forms work with. A
 * module first takes over the connection, then stakes a PresenceClaim on it, and gives the two up
 * in reverse order when it is destroyed. The factory calls end in table(), which narrows some
 * tables to a field list; SpecificTable also attaches a handler that answers a failed post. The
 * global strings hold search and caller context shared between forms, and the Clear functions
 * empty them in groups.
 */
#include "shell/ZomDatM.h"

#include "platform/db/Database.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/SoleUse.h"
#include "platform/db/Table.h"
#include "platform/ui/Prompts.h"
#include "shell/SpecificPostError.h"

#include <QHash>

// The constructor leaves this pointer alone, so creating a module does not by itself make it the
// shared one.
TRovenaDataModule *RovenaDataModule = nullptr;

QString InvoerModus;
QString TweewielerModus;
QString Aanroeper;
QString ZoekBron;
QString HistorieBron;
// Cleared by both the customer and the article function below, so either one empties it for the
// other too.
QString LaatsteZoekTekst;
QString LaatsteZoekTekst2;
int LaatsteZoekSoort = 0;

namespace
{
// The six components that expose only these fields, in declaration order.
const QStringList KlantFields = {"Nummer",         "VoorNaam",
                                 "Naam",           "Straat",
                                 "Hsnr",           "Pc",
                                 "Plaats",         "Kengetal",
                                 "Telefoon",       "Fax",
                                 "Rekeningnummer", "Opmerking",
                                 "Mailcode1",      "Mailcode2",
                                 "Mailcode3",      "Mailcode4",
                                 "contant",        "rembours",
                                 "pro_forma",      "rekening",
                                 "creditcard",     "kortingspercentage",
                                 "crediteur",      "kredietlimiet",
                                 "debiteurgroep",  "groepsnummer",
                                 "spaarpunten",    "geld crediet",
                                 "geld debet",     "Telefoon2",
                                 "EMail",          "Naam2",
                                 "Titulatuurcode", "Barcode"};
const QStringList TweewielersFields = {
    "ArtikelNr",   "LevKey",        "GroepNr",        "SubGroepNr",     "Merk",        "Type",
    "Framehoogte", "Wielmaat",      "Kleur",          "Inkoopprys",     "Verkoopprys", "Aantal",
    "Minimum",     "LeverancierNr", "Barcode",        "Soort",          "Btw",         "Artikelsoort",
    "Uitvoering",  "RAIcode",       "VerkoopTeller1", "VerkoopTeller2", "ModelJaar"};
const QStringList VerzekerFields = {"Nummer",   "Naam", "Straat",        "Hsnr",       "Postcode",   "Plaats",
                                    "Telefoon", "Fax",  "Relatienummer", "CertKosten", "CertOmschr", "Tabel"};
const QStringList ArtikelFields = {
    "VerkPrys",        "Inkoopprijs1",   "Marge1",         "Inkoopprijs2", "Marge2",   "Inkoopprijs3",
    "Marge3",          "Code",           "LevKey",         "SubGroep",     "Barcode",  "Omschryving",
    "VoorraadMuteren", "Voorraad",       "Minimum",        "Leverancier1", "Barcode1", "Bestelnr1",
    "Leverancier2",    "Barcode2",       "Bestelnr2",      "Leverancier3", "Barcode3", "Bestelnr3",
    "Voorkeur",        "VerkoopTeller1", "VerkoopTeller2", "Groep",        "Btw"};
const QStringList BetaalFields = {"FactuurNr", "Datum", "Bedrag", "Betaalwijze"};
const QStringList CatalogiFields = {"Code",         "LevKey", "Omschrijving", "Barcode",     "InkoopPrijs",
                                    "VerkoopPrijs", "Marge",  "Gemuteerd",    "NaarVoorraad"};
} // namespace

TRovenaDataModule::TRovenaDataModule() : TRovenaDataModule(Database::openAlias(QStringLiteral("Rovena"))) {}

TRovenaDataModule::TRovenaDataModule(std::unique_ptr<Database> database) : RovenaDataBase(std::move(database))
{
    // The claim needs the connection, so it comes after that member is set. Should it throw, the
    // destructor body does not run, but the connection object is still freed as a finished member.
    Presence = std::make_unique<PresenceClaim>(*RovenaDataBase);
}

TRovenaDataModule::~TRovenaDataModule()
{
    // The claim was made on this connection, so it has to go before the connection is closed.
    Presence.reset();
    if (RovenaDataBase)
        RovenaDataBase->close();
    // A second module, for instance one built on a connection of its own, must not wipe the
    // pointer to the shared one.
    if (RovenaDataModule == this)
        RovenaDataModule = nullptr;
}

Table *TRovenaDataModule::table(const QString &fileName, QObject *owner) const
{
    // Built once, on the first call. Keys are compared with case, so "Catalogi" must be spelled
    // here just as its factory passes it. A name that is not found, such as "GROEP", gets a cursor
    // without a field list.
    static const QHash<QString, QStringList> fieldLists = {
        {QStringLiteral("KLANT"), KlantFields},     {QStringLiteral("2WIELERS"), TweewielersFields},
        {QStringLiteral("VERZEKER"), VerzekerFields}, {QStringLiteral("ARTIKEL"), ArtikelFields},
        {QStringLiteral("BETAAL"), BetaalFields},   {QStringLiteral("Catalogi"), CatalogiFields},
    };
    auto *t = new Table(*RovenaDataBase, fileName, owner);
    if (const auto fields = fieldLists.constFind(fileName); fields != fieldLists.cend())
        t->setFieldList(*fields);
    return t;
}

Table *TRovenaDataModule::SpecificTable(QObject *owner) const
{
    Table *t = table(QStringLiteral("SPECIFIC"), owner);
    t->setOnPostError(&SpecificTablePostError);
    return t;
}

void TRovenaDataModule::CreateMissingTables()
{
    // There is no existence check in this loop, so running it on a filled data folder relies on
    // createTable to leave existing tables as they are.
    for (const TableDef &def : TableDefs::all())
        if (!def.optional)
            RovenaDataBase->createTable(def);
}

Table::PostErrorAction SpecificTablePostError(Table &table, const DatabaseError &error)
{
    // Another workstation's locks, not this record's fault: raised as they are, so that the
    // transaction runs once more after a deadlock and a lock wait is told in its own Dutch text.
    if (dynamic_cast<const TransactionConflict *>(&error) || dynamic_cast<const LockTimeout *>(&error))
        return Table::PostErrorAction::Fail;
    // The text is matched in full, including the final stop. Example: if SpecNr 41 is taken, the
    // record gets 42 and is posted again; a refusal of 42 on the same ground would make it 43.
    if (error.message() == QLatin1String("Key violation.")) {
        Field specNr = table.field(QStringLiteral("SpecNr"));
        specNr.setValue(specNr.asInteger() + 1);
        return Table::PostErrorAction::Retry;
    }
    // No message here: the post runs inside the save's transaction, and a box shown now would keep
    // every other workstation waiting while the user reads it.
    throw DatabaseError(error.message() + QStringLiteral("\rRecord kan niet worden opgeslagen!!"),
                        error.nativeCode());
}

void ClearRememberedCustomerSearch()
{
    LaatsteZoekTekst.clear();
    LaatsteZoekTekst2.clear();
    LaatsteZoekSoort = 0;
}

void ClearRememberedArticleSearch()
{
    // LaatsteZoekTekst2 and LaatsteZoekSoort keep their values here.
    LaatsteZoekTekst.clear();
}

void ClearContextVariables()
{
    InvoerModus.clear();
    TweewielerModus.clear();
    Aanroeper.clear();
    ZoekBron.clear();
    HistorieBron.clear();
    // This covers the article search as well, since its one remembered text is among the three
    // values cleared there.
    ClearRememberedCustomerSearch();
}

void NogNietGereleased()
{
    Prompts::information(QStringLiteral("\rNog niet gereleased !!!!"));
}
