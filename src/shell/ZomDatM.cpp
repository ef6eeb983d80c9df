#include "ZomDatM.h"

#include "ShellTables.h"
#include "platform/ui/Prompts.h"

TRovenaDataModule *RovenaDataModule = nullptr;

QString InvoerModus;
QString TweewielerModus;
QString Aanroeper;
QString ZoekBron;
QString HistorieBron;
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
    registerShellTables();
    makeComponents();
}

TRovenaDataModule::~TRovenaDataModule()
{
    // The tables are children of the module; close them before the connection goes.
    for (Table *table : findChildren<Table *>())
        table->close();
    if (RovenaDataBase)
        RovenaDataBase->close();
    if (RovenaDataModule == this)
        RovenaDataModule = nullptr;
}

Table *TRovenaDataModule::makeTable(const QString &fileName, DataSource *&source)
{
    auto *table = new Table(*RovenaDataBase, fileName, this);
    source = new DataSource(table, this);
    return table;
}

void TRovenaDataModule::makeComponents()
{
    KlantTable = makeTable("KLANT", KlantDS);
    GroepenTable = makeTable("GROEP", GroepenDS);
    HoofdGroepTable = makeTable("HFDGROEP", HoofdGroepDS);
    SubGroepenTable = makeTable("SUBGROEP", SubGroepenDS);
    TweewielersTable = makeTable("2WIELERS", TweewielersDS);
    Rgl2wielTable = makeTable("RGL2WIEL", Rgl2wielDS);
    RglOnderTable = makeTable("RGLONDER", RglOnderDS);
    RglWerkpTable = makeTable("RGLWERKP", RglWerkpDS);
    MerkenTable = makeTable("MERKEN", MerkenDS);
    CoderingTable = makeTable("CODERING", CoderingDS);
    PersoneelTable = makeTable("PERSONL", PersoneelDS);
    LeveranTable = makeTable("LEVERAN", LeveranDS);
    VerzekerTable = makeTable("VERZEKER", VerzekerDS);
    DekkingTable = makeTable("DEKKING", DekkingDS);
    SpecificTable = makeTable("SPECIFIC", SpecificDS);
    BedrijfTable = makeTable("BEDRIJF", BedrijfDS);
    SysteemTable = makeTable("SYSTEEM", SysteemDS);
    FactuurTable = makeTable("FACTUUR", FactuurDS);
    FactrglTable = makeTable("FACTRGL", FactrglDS);
    ArtikelTable = makeTable("ARTIKEL", ArtikelDS);
    TekstTable = makeTable("TEKST", TekstDS);
    BetaalTable = makeTable("BETAAL", BetaalDS);
    FactLayTable = makeTable("FACTLAY", FactLayDS);
    ServiceTable = makeTable("SERVICE", ServiceDS);
    PlaatsTable = makeTable("PLAATS", PlaatsDS);
    KassaHoofdTable = makeTable("Kassahfd", KassaHoofdDS);
    KassaRglTable = makeTable("Kassargl", KassaRglDS);
    ToegangTable = makeTable("TOEGANG", ToegangDS);
    ProgramsTable = makeTable("Programs", ProgramsDS);
    InUitKasTable = makeTable("InUitKas", InUitKasDS);
    KasSaldoTable = makeTable("KasSaldo", KasSaldoDS);
    SlotenTable = makeTable("SLOTEN", SlotenDS);
    CatalogiTable = makeTable("Catalogi", CatalogiDS);
    VomutTable = makeTable("VoMut", VomutDS);
    BeurtenTable = makeTable("Beurten", BeurtenDS);
    GrbRekTable = makeTable("GrbRek", GrbRekDS);

    KlantTable->setFieldList(KlantFields);
    TweewielersTable->setFieldList(TweewielersFields);
    VerzekerTable->setFieldList(VerzekerFields);
    ArtikelTable->setFieldList(ArtikelFields);
    BetaalTable->setFieldList(BetaalFields);
    CatalogiTable->setFieldList(CatalogiFields);

    SpecificTable->setOnPostError(&TRovenaDataModule::SpecificTablePostError);
}

void TRovenaDataModule::CreateMissingTables()
{
    for (const TableDef &def : TableDefs::all())
        RovenaDataBase->createTable(def);
}

Table::PostErrorAction TRovenaDataModule::SpecificTablePostError(Table &table, const DatabaseError &error)
{
    if (error.message() == QLatin1String("Key violation.")) {
        Field specNr = table.field(QStringLiteral("SpecNr"));
        specNr.setValue(specNr.asInteger() + 1);
        return Table::PostErrorAction::Retry;
    }
    Prompts::error(error.message() + QStringLiteral("\rRecord kan niet worden opgeslagen!!"));
    return Table::PostErrorAction::Abort;
}

void ClearRememberedCustomerSearch()
{
    LaatsteZoekTekst.clear();
    LaatsteZoekTekst2.clear();
    LaatsteZoekSoort = 0;
}

void ClearRememberedArticleSearch()
{
    LaatsteZoekTekst.clear();
}

void ClearContextVariables()
{
    InvoerModus.clear();
    TweewielerModus.clear();
    Aanroeper.clear();
    ZoekBron.clear();
    HistorieBron.clear();
    ClearRememberedCustomerSearch();
}

void NogNietGereleased()
{
    Prompts::information(QStringLiteral("\rNog niet gereleased !!!!"));
}
