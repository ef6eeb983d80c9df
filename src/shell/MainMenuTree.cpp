/*
 * Holds the whole menu and the button bar as constant tables, and gives access to them in order or
 * by component name. The menu table is flat: a row's level and its place after its parent make the
 * tree, so moving a row can move it to another menu. The component name ties a row to its action,
 * its registered form, its built-in branch and the button rows that refer to it. Both editions
 * share the same rows; the flags and the last number of a row say how the insurer edition differs.
 * Nothing here changes at run time.
 */
#include "shell/MainMenuTree.h"

#include <QHash>

namespace
{

// A top menu. Rows of this kind stand at level 1, and everything after one belongs to it until the
// next. The builder tells a top menu from a submenu by the level and not by the kind, so the two
// have to agree. Choosing a menu does nothing in run(); the row supplies a caption, a help context
// and flags.
constexpr MenuEntryKind Menu = MenuEntryKind::Menu;
// A submenu, at level 2 in this table. The level 3 rows after it are its items, and the first
// level 2 row goes back to the top menu: Database1 holds Reorganiserendatabase1 and
// Consistentiecontrole1, and the separator(2) after them is part of Systeem1 again. A level 3 row
// placed under a new top menu before any submenu of its own would land in the last submenu of the
// menu before.
constexpr MenuEntryKind Sub = MenuEntryKind::Submenu;
// An item that opens a form. The opener is looked up under the component name, such as
// Klantgegevens1, and not under the form name in the same row, TOnderhoudKlantGegevensForm;
// renaming the component therefore means renaming its registration too. SysMon1 is the one row of
// this kind at level 1: it is put straight into the bar, and its NeverVisible flag hides it in
// both editions.
constexpr MenuEntryKind Form = MenuEntryKind::Form;
// An item that gives the not-released message without asking the registry, so registering an
// opener for Leveringen2 has no effect until its row becomes a Form. The rows of this kind have an
// insurer help topic as well (33, 119 and 6), and in the insurer edition that topic is shown in
// place of the message.
constexpr MenuEntryKind NotReleased = MenuEntryKind::NotReleased;
// An item that is in the menu but does nothing when chosen, without a message and without a look
// in the registry. Its rows have 0 as insurer help topic, so this holds in both editions. A topic
// above 0 would make the item show help in the insurer edition, since that test comes before the
// kind.
constexpr MenuEntryKind Nothing = MenuEntryKind::Nothing;
// An item handled by name in MainMenu::runBuiltin, unless an opener is registered for it. Each row
// of this kind in the table has its branch there. OpstartenFinadm1 also has insurer topic 10, so
// it starts the outside program only in the ordinary edition and shows help in the other.
constexpr MenuEntryKind Builtin = MenuEntryKind::Builtin;

// Takes the row's own action out of sight in the insurer edition only. The flag is not passed on
// to the rows below: Werkplaats1 is hidden, but Reparaties1 under it has NoFlags and keeps its
// shortcut. Ctrl+R therefore still reaches run() there and shows topic 6, which is why items of a
// hidden menu need their insurer topic too.
constexpr unsigned Hidden = InsurerHidden;
// Gives the row a fixed check mark in the insurer edition. The rows marked this way have 0 as last
// number, so the mark goes with items that do their real work in that edition: Ordersinvoeren1 is
// marked and opens its form, while Factuurcrediteren1 is unmarked and shows topic 79. When an item
// is opened up to insurers, change both values; with the mark alone it would still show help.
constexpr unsigned Checked = InsurerChecked;

// The level chooses the menu that gets the line, just as for an item. Under Catalogitweewielers1,
// separator(3) draws a line inside the submenu, between Inlezen1 and Opschonen1; the separator(2)
// that follows Opschonenalles1 draws one in the top menu, between the submenu and Besteladvies1.
constexpr MainMenuEntry separator(int level)
{
    // The values go by position, here as in the table, so the order has to match the fields of
    // MainMenuEntry. The first number is the help context for F1 on the item and the last is the
    // topic that replaces the item in the insurer edition. They are kept apart because they can
    // differ: Opnemen2 has 0 and 41, Coderingoverzicht1 has 6 and 20. Flags on a separator would
    // have no effect, since the builder goes on to the next row before it reads them.
    return {level, MenuEntryKind::Separator, "", "-", 0, "", "", NoFlags, 0};
}

// clang-format off
constexpr MainMenuEntry Entries[] = {
    {1, Menu,    "Systeem1",                  "&Systeem",                  145, "", "", Checked, 0},
    {2, Builtin, "Configuratiescherm1",       "&Configuratiescherm",        12, "", "", Checked, 0},
    {2, Builtin, "PrinterInstelling1",        "&Printer instellingen",      13, "", "HoofdPrinterSetupDialog", Checked, 0},
    {2, Form,    "Formulierprinters1",        "&Formulieren printers",     140, "", "TPrintersSelectForm", Checked, 0},
    separator(2),
    {2, Form,    "Systeemgegevens1",          "&Systeem gegevens",          14, "", "TSysteemgegevensForm", Checked, 0},
    separator(2),
    {2, Form,    "Parameters2",               "Para&meters",                 0, "", "TParametersForm", Checked, 0},
    separator(2),
    {2, Sub,     "Database1",                 "&Database",                  17, "", "", Checked, 0},
    {3, Form,    "Reorganiserendatabase1",    "&Reorganiseren database",   124, "", "TReorganiserenDatabaseForm", Checked, 0},
    {3, Form,    "Consistentiecontrole1",     "&Consistentie controle",    126, "", "TConsistentieControleForm", NoFlags, 126},
    separator(2),
    {2, Form,    "UpdateTabellen1",           "&Update tabellen",            0, "", "TUpdateTabellenForm", Checked, 0},
    separator(2),
    {2, Form,    "Reservekopiemaken1",        "&Reserve kopie maken",       15, "", "TBackupMakenForm", Checked, 0},
    separator(2),
    {2, Form,    "Reservekopielezen1",        "&Reserve kopie lezen",       16, "", "TBackupOphalenForm", Checked, 0},
    separator(2),
    {2, Builtin, "Afsluiten1",                "&Afsluiten         Alt+F4",  19, "", "", Checked, 0},

    {1, Menu,    "Algemeen1",                 "&Algemeen",                 145, "", "", Checked, 0},
    {2, Form,    "Coderinggegevens1",         "&Codering gegevens",         20, "", "TOnderhoudCoderingForm", Checked, 0},
    {2, Form,    "Groepen1",                  "&Groepen",                   22, "", "TOnderhoudGroepenForm", Checked, 0},
    {2, Form,    "Subgroepen1",               "&Subgroepen",                23, "", "TOnderhoudSubGroepenForm", Checked, 0},
    {2, Form,    "Merkgegevens1",             "&Merkgegevens",              24, "", "TOnderhoudMerkenForm", Checked, 0},
    {2, Form,    "Leveranciers1",             "&Leveranciers",              25, "", "TOnderhoudLeverancierForm", Checked, 0},
    {2, Form,    "Personeelgegevens1",        "&Personeel gegevens",        26, "", "TOnderhoudPersoneelForm", Checked, 0},
    {2, Form,    "Verzekeraargegevens1",      "&Verzekeraar gegevens",      27, "", "TOnderhoudVerzekeraarsForm", Checked, 0},
    {2, Form,    "Sloten1",                   "Sl&oten",                     0, "", "TOnderhoudSlotenForm", Checked, 0},
    separator(2),
    {2, Form,    "Servicekaartlayout1",       "Servicekaart layout",        29, "", "TServicekaartForm", Checked, 0},
    {2, Form,    "Garantiekaartlayout1",      "Garantiekaart layout",       30, "", "TGarantiekaartForm", Checked, 0},
    {2, Form,    "Factuurlayout1",            "&Factuur layout",            32, "", "TFactuurlayoutForm", Checked, 0},
    {2, NotReleased, "Etiketformaten1",       "&Etiket formaten",           33, "", "", Hidden, 33},
    {2, Form,    "Teksten1",                  "Factuur&teksten",            34, "", "TOnderhoudTekstenForm", Checked, 0},
    separator(2),
    {2, Form,    "Bedrijfsgegevens1",         "&Bedrijfsgegevens",          28, "", "TOnderhoudBedrijfsgegevensForm", Checked, 0},

    {1, Menu,    "Klanten1",                  "&Klanten",                   35, "", "", Checked, 0},
    {2, Form,    "Klantgegevens1",            "&Klant gegevens",            35, "Ctrl+K", "TOnderhoudKlantGegevensForm", Checked, 0},
    {2, Form,    "Klantoverzicht1",           "&Klant overzicht",           39, "", "TKlantenOverzichtForm", Checked, 0},
    separator(2),
    {2, Form,    "Klantensamenvoegenontdubbelen1", "Klanten &samenvoegen (ontdubbelen)", 0, "", "TKlantenSamenvoegenForm", Checked, 0},

    {1, Menu,    "Voorraad1",                 "&Tweewielers",               41, "", "", NoFlags, 0},
    {2, Form,    "Tweewielers1",              "&Voorraad",                  41, "", "TOnderhoudVoorraadTweewielersForm", NoFlags, 41},
    separator(2),
    {2, Sub,     "Catalogitweewielers1",      "&Catalogi tweewielers",      42, "", "", Checked, 0},
    {3, Form,    "Inlezen1",                  "&Inlezen",                   42, "", "TInlezenTweeWielerCatalogieForm", Checked, 0},
    separator(3),
    {3, Form,    "Opschonen1",                "Opschonen &selectief",      127, "", "TOpschonenTweewielerCatalogiForm", Checked, 0},
    {3, Form,    "Opschonenalles1",           "Opschonen &alles",          128, "", "TOpschonenTweewielersAllesForm", Checked, 0},
    separator(2),
    {2, Form,    "Besteladvies1",             "&Besteladvies",              44, "", "TBesteladviesForm", NoFlags, 44},
    {2, Form,    "Leveringen1",               "&Leveringen",                47, "", "TLeveringenForm", NoFlags, 47},
    separator(2),
    {2, Sub,     "Overzichten1",              "&Overzichten",              130, "", "", NoFlags, 0},
    {3, Form,    "Inkoopoverzichttweewielers1", "&Inkoop overzicht tweewielers", 130, "", "TAfdrukkenInkoopOverzichtTweewielersForm", NoFlags, 130},
    {3, Form,    "Voorraadtweewielers1",      "&Voorraad tweewielers",     130, "", "TAfdrukkenVoorraadTweewielersForm", NoFlags, 130},
    {3, Form,    "Specificaties1",            "&Specificaties",            130, "", "TAfdrukkenSpecificatiesForm", NoFlags, 130},
    separator(2),
    {2, Sub,     "Voorraadopnemen2",          "Voorraad opnemen",            0, "", "", NoFlags, 0},
    {3, Form,    "Opnemen2",                  "&Opnemen",                    0, "", "TVoorraadTweewielersOpnemenForm", NoFlags, 41},
    {3, Form,    "Overzicht2",                "O&verzicht",                  0, "", "TVoorraadTweewielersOverzichtForm", NoFlags, 41},

    {1, Menu,    "Onderdelen1",               "&Onderdelen",               116, "", "", Hidden, 0},
    {2, Form,    "Voorraad2",                 "&Voorraad",                 116, "", "TOnderhoudVoorraadArtikelenForm", NoFlags, 116},
    {2, Form,    "Afdrukkenbarcodes1",        "Afdrukken &barcode's",      114, "", "TAfdrukkenBarcodesForm", NoFlags, 114},
    separator(2),
    {2, Sub,     "CatalogiOnderdelen1",       "&Catalogi",                 118, "", "", NoFlags, 0},
    {3, Form,    "Inlezen2",                  "&Inlezen div. leveranciers", 118, "", "TInlezenCatalogiOnderdelenForm", NoFlags, 118},
    {3, Form,    "InlezenKruitbosch1",        "Inlezen &Kruitbosch rechtstreeks", 0, "", "TInlezenKruitboschForm", NoFlags, 118},
    separator(3),
    {3, Form,    "Onderhoudcatalogi1",        "Onderhoud &catalogi",         0, "", "TOnderhoudCatalogiForm", NoFlags, 118},
    separator(3),
    {3, Form,    "Opschonenselectief1",       "Opschonen &selectief",      133, "", "TOpschonenOnderdelenSelectiefForm", NoFlags, 133},
    {3, Form,    "Opschonenalles2",           "Opschonen &alles",          134, "", "TOpschonenOnderdelenAllesForm", NoFlags, 134},
    separator(2),
    {2, Form,    "CatalogiVoorraad1",         "Catalogi ---> Voorraad",      0, "", "TCatalogiNaarVoorraadForm", NoFlags, 118},
    separator(2),
    {2, Form,    "Besteladvies2",             "&Besteladvies",             115, "", "TAfdrukkenBesteladviesOnderdelenForm", NoFlags, 115},
    {2, NotReleased, "Leveringen2",           "&Leveringen",               119, "", "", NoFlags, 119},
    separator(2),
    {2, Sub,     "Overzichten4",              "&Overzichten",              120, "", "", NoFlags, 0},
    {3, Form,    "Voorraadonderdelen1",       "&Voorraad onderdelen",      120, "", "TAfdrukkenVoorraadOnderdelenForm", NoFlags, 120},
    {3, Form,    "Voorraadmutaties1",         "Voorraad &mutaties",          0, "", "TAfdrukkenVoorraadMutatiesForm", NoFlags, 115},
    separator(2),
    {2, Sub,     "Voorraadopnemen1",          "Voorraad opnemen",            0, "", "", NoFlags, 0},
    {3, Form,    "Opnemen1",                  "&Opnemen",                    0, "", "TVoorraadOnderdelenOpnemenForm", NoFlags, 116},
    {3, Form,    "Overzicht1",                "O&verzicht",                  0, "", "TVoorraadOnderdelenOverzichtForm", NoFlags, 116},
    separator(3),
    {3, Form,    "Backupvoorraadopnamemaken1", "Backup  voorraadopname maken", 0, "", "TBackupMakenVoorraadOnderdelenForm", NoFlags, 116},
    {3, Form,    "Backupvoorraadopnameophalen1", "Backup voorraadopname ophalen", 0, "", "TBackupOphalenVoorraadOnderdelenForm", NoFlags, 116},

    {1, Menu,    "Verkoop1",                  "&Verkoop",                   49, "", "", Checked, 0},
    {2, Form,    "Ordersinvoeren1",           "&Orders invoeren",           49, "Ctrl+O", "TInvoerenVerkoopPartForm", Checked, 0},
    separator(2),
    {2, Form,    "Duplicaatfactuur1",         "&Duplicaat/Wijzigen factuur", 72, "", "TDuplicaatFactuurForm", Checked, 0},
    {2, Form,    "Factuurcrediteren1",        "&Factuur crediteren",        79, "", "TFactuurcrediterenForm", NoFlags, 79},
    separator(2),
    {2, Form,    "Invoerenbetalingen1",       "&Invoeren betalingen",       80, "", "TInvoerenbetalingenForm", NoFlags, 80},
    separator(2),
    {2, Sub,     "Overzichten2",              "&Overzichten",                0, "", "", NoFlags, 0},
    {3, Form,    "Afleveroverzicht1",         "&Aflever overzicht",         81, "", "TAfdrukkenAfleverOverzichtForm", NoFlags, 81},
    {3, Form,    "Inruiloverzicht1",          "&Inruil overzicht",          84, "", "TAfdrukkenInruilOverzichtForm", NoFlags, 84},
    separator(3),
    {3, Form,    "Verkoopoverzichttweewielers1", "Verkoop overzicht &tweewielers", 83, "", "TAfdrukkenverkoopoverzichttweewielerForm", NoFlags, 83},
    {3, Form,    "VerkoopoverzichtOnderdelen1", "Verkoop overzicht &onderdelen", 83, "", "TAfdrukkenverkoopoverzichtOnderdelenForm", NoFlags, 83},
    {3, Form,    "Verkoopoverzichttwerkzaamheden1", "Verkoop overzicht &werkzaamheden", 83, "", "TAfdrukkenverkoopoverzichtwerkzaamhedenForm", NoFlags, 83},
    separator(3),
    {3, Form,    "Verkochtetweewielersperpostcode1", "Verkochte tweewielers per &postcode", 0, "", "TAfdrukkenVerkopenPostkodeForm", NoFlags, 83},
    separator(3),
    {3, Form,    "FactuurBtwoverzicht1",      "&Factuur-Btw overzicht",     83, "", "TAfdrukkenFactuurBtwOverzichtForm", NoFlags, 83},
    separator(3),
    {3, Form,    "Betalingsoverzicht1",       "&Betalingsoverzicht",        85, "", "TBetalingsOverzichtForm", NoFlags, 85},

    {1, Menu,    "Werkplaats1",               "&Werkplaats",                 6, "", "", Hidden, 0},
    {2, Form,    "Reparaties1",               "&Reparaties",                 6, "Ctrl+R", "TReparatiesForm", NoFlags, 6},
    separator(2),
    {2, Form,    "DuplicaatWijzigenreparatienota1", "&Duplicaat/wijzigen reparatienota", 6, "", "TDuplicaatReparatieForm", NoFlags, 6},
    {2, Form,    "Reparatienotacrediteren1",  "Reparatienota &crediteren",   6, "", "TReparatienotaCrediterenForm", NoFlags, 6},
    separator(2),
    {2, Form,    "CoderenWerkzaamheden1",     "&Codering werkzaamheden",    20, "", "TOnderhoudCoderingForm", NoFlags, 20},
    {2, Form,    "Coderingoverzicht1",        "&Codering overzicht",         6, "", "TAfdrukkenCoderingOverzichtForm", NoFlags, 20},
    separator(2),
    {2, NotReleased, "Bestellingenonderdelen1", "&Bestellingen onderdelen",  6, "", "", NoFlags, 6},
    separator(2),
    {2, Sub,     "Overzichten3",              "&Overzichten",                6, "", "", NoFlags, 0},
    {3, Form,    "Uittevoerenwerkzaamheden1", "&Uit te voeren werkzaamheden", 6, "", "TAfdrukkenUitteVoerenWerkzaamhedenForm", NoFlags, 6},
    separator(3),
    {3, Form,    "HistorischeOverzichtReparaties", "&Historisch overzicht reparaties", 6, "", "TAfdrukkenHistorischeReparatiesForm", NoFlags, 6},
    separator(2),
    {2, Form,    "Aanpassenbonteksten1",      "&Aanpassen teksten bonprinter", 6, "", "TOnderhoudBontekstenForm", NoFlags, 6},

    {1, Menu,    "Statistiek1",               "S&tatistiek",                 7, "", "", Hidden, 0},
    {2, Form,    "Omzetstatistiek1",          "&Omzet statistiek tweewielers", 7, "", "TOmzetStatistiekTweewielersForm", NoFlags, 7},
    {2, Form,    "Verkoopgrafiek1",           "&Verkoopgrafiek tweewielers", 138, "", "TAfdrukkenverkoopGrafiektweewielerForm", NoFlags, 138},

    {1, Menu,    "Mailing1",                  "&Mailing",                    8, "", "", Hidden, 0},
    {2, Form,    "Mailing2",                  "&Afdrukken brieven/etiketten", 8, "", "TAfdrukkenMailingForm", NoFlags, 8},
    separator(2),
    {2, Form,    "Onderhoudbrieven1",         "&Onderhoud brieven/etiketten", 8, "", "TOnderhoudBrievenForm", NoFlags, 8},

    {1, Menu,    "Dtacomm1",                  "&Datacomm",                 145, "", "", Hidden, 0},
    {2, Nothing, "Aanmakenteverzendenpolissen1", "&Aanmaken te verzenden polissen", 145, "", "", NoFlags, 0},
    separator(2),
    {2, Nothing, "Inbellenbij1",              "&Inbellen bij ....",        145, "", "", NoFlags, 0},

    {1, Menu,    "Finadm1",                   "&Fin. adm.",                 10, "", "", Hidden, 0},
    {2, Form,    "Periodeafsluiten1",         "&Doorboeken naar LBX Fin. adm.", 10, "", "TDoorboekingLBXForm", NoFlags, 10},
    {2, Builtin, "OpstartenFinadm1",          "Opstarten Fin. adm.",        10, "", "", NoFlags, 10},
    separator(2),
    {2, Form,    "DoorboekennaarADM1",        "Doorboeken naar &ADM",       10, "", "TDoorboekingADMForm", NoFlags, 10},

    {1, Menu,    "Kassa1",                    "K&assa",                     11, "", "", Hidden, 0},
    {2, Form,    "InvoerenKassamutaties1",    "&Invoeren kassamutaties",    11, "Ctrl+I", "TInvoerenKassaMutatiesForm", NoFlags, 11},
    separator(2),
    {2, Form,    "Kassaopmaak1",              "Kas&opmaak",                  0, "", "TKasOpmaakForm", NoFlags, 11},
    separator(2),
    {2, Form,    "Kassajournaal1",            "&Kassajournaal",              0, "", "TAfdrukkenKassaJournaalForm", NoFlags, 11},
    separator(2),
    {2, Sub,     "Managementoverzichten1",    "&Management overzichten",     0, "", "", NoFlags, 0},
    {3, Form,    "Dagrapport1",               "&Dagrapport",                 0, "", "TAfdrukkenRapportenForm", NoFlags, 11},
    {3, Form,    "Weekrapport1",              "&Weekrapport",                0, "", "TAfdrukkenWeekRapportForm", NoFlags, 11},
    {3, Form,    "Maandrapport1",             "&Maandrapport",               0, "", "TAfdrukkenMaandRapportForm", NoFlags, 11},
    {3, Form,    "Jaarrapport1",              "&Jaarrapport",                0, "", "TAfdrukkenJaarRapportForm", NoFlags, 11},
    separator(3),
    {3, Nothing, "Personeelsrapport1",        "&Personeelsrapport",          0, "", "", NoFlags, 0},
    separator(2),
    {2, Form,    "Journaalpostenaanmaken1",   "&Journaalposten aanmaken",    0, "", "TJournaalPostenAanmakenForm", NoFlags, 11},
    separator(2),
    {2, Form,    "Parameters1",               "&Parameters",                 0, "", "TKassaParametersForm", NoFlags, 11},
    {2, Form,    "Aanpassentekstenkassabon1", "&Aanpassen teksten kassabon", 0, "", "TOnderhoudKassaBonTekstenForm", NoFlags, 11},

    {1, Menu,    "Help1",                     "&Help",                     145, "", "", Checked, 0},
    {2, Builtin, "HelpRovena1",               "&Help Rovena",              145, "", "", Checked, 0},
    {2, Nothing, "Releasenotes1",             "Release notes",             145, "", "", NoFlags, 0},
    separator(2),
    {2, Builtin, "Info1",                     "&Info",                     145, "", "TCopyrightsForm", Checked, 0},

    {1, Form,    "SysMon1",                   "SysMon",                      0, "", "TSysMonForm", NeverVisible, 0},
};
// clang-format on

constexpr ButtonBarRow Rows[] = {
    {"OrdersColorBtn", "OrdersLabel", "OrdersLine", "ORDERS INVOEREN", "Ordersinvoeren1", "",
     ButtonRowAction::MenuItem, "Ordersinvoeren1"},
    {"KlantenColorBtn", "KlantenLabel", "KlantenLine", "KLANTEN", "Klantgegevens1", "",
     ButtonRowAction::MenuItem, "Klantgegevens1"},
    {"VoorraadTweewielersColorBtn", "VoorraadTweewielersLabel", "VoorraadTweewielersLine",
     "VOORRAAD TWEEWIELERS", "Tweewielers1", "KOVA DEALERPORTAL", ButtonRowAction::DealerPortal, ""},
    {"ReparatiesColorBtn", "ReparatiesLabel", "ReparatiesLine", "REPARATIES", "Reparaties1", "STICHTING ART",
     ButtonRowAction::ApprovedLocksPage, ""},
    {"KassaColorBtn", "KassaLabel", "KassaLine", "KASSA", "InvoerenKassamutaties1", "DUPL./WIJZIGEN FACTUUR",
     ButtonRowAction::MenuItem, "Duplicaatfactuur1"},
    {"ReserveKopieColorBtn", "ReserveKopieLabel", "ReserveKopieLine", "RESERVEKOPIE MAKEN",
     "Reservekopiemaken1", "", ButtonRowAction::MenuItem, "Reservekopiemaken1"},
};

} // namespace

// Gives the rows in menu order, parents before their children, which is the order the builder
// depends on; a caller that sorts or filters them loses the tree. Separators are included, so code
// that wants items only has to skip them.
std::span<const MainMenuEntry> mainMenuEntries()
{
    // The span is a view of the constant array and copies nothing. It stays valid for the whole
    // run and takes its length from the array, so a new row needs no count to be changed.
    return Entries;
}

// Finds the row by its exact name, final digit and capitals included: Parameters1 is the cash
// register's item with TKassaParametersForm, Parameters2 the system menu's with TParametersForm.
// Menus and submenus are found as well, so a caller that wants an item has to test for them, as
// MainMenu::run does. An unknown name gives nullptr.
const MainMenuEntry *findMainMenuEntry(const QString &component)
{
    // Filled from the table on the first call and only read after that, so the map cannot differ
    // from the rows. C++ runs the initializer of a local static once, even when two threads make
    // the first call together.
    static const QHash<QString, const MainMenuEntry *> byName = [] {
        QHash<QString, const MainMenuEntry *> map;
        // The loop variable is a reference, so the stored addresses are those of the table's own
        // rows and stay valid; with a copy they would point to a variable that is gone after each
        // turn. Separators are left out, so a lookup cannot return one. Names have to be unique,
        // because a second row with the same name would replace the first in the map without
        // notice.
        for (const MainMenuEntry &entry : Entries)
            if (!entry.isSeparator())
                map.insert(QString::fromLatin1(entry.component), &entry);
        return map;
    }();
    // value() does not add the missing name to the map, as operator[] on a non-const QHash would.
    return byName.value(component, nullptr);
}

// Gives the button rows in the order in which the builder adds them to the bar. The menu items
// they name have to exist in the menu table, because the builder binds each button to the action
// found under that name. KassaColorBtn shows both halves of a row: KASSA with
// InvoerenKassamutaties1 in the ordinary edition, DUPL./WIJZIGEN FACTUUR with Duplicaatfactuur1 in
// the insurer edition.
std::span<const ButtonBarRow> buttonBarRows()
{
    // The insurer's menu item counts only in rows with ButtonRowAction::MenuItem; the two page
    // actions do not read it. Those rows go round the menu altogether: Reparaties1 would show help
    // topic 6 in the insurer edition, but its button opens the page of approved locks instead.
    return Rows;
}
