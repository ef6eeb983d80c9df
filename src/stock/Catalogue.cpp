/*
 * Declares the two tables that parts stock rests on, the suppliers' catalogue rows (Catalogi) and
 * the shop's own articles (ARTIKEL), and can fill both with demo rows. declareCatalogue hands both
 * definitions to TableDefs and registers the catalogue maintenance form. fillCatalogueDemo works
 * on an open database and pushes two literal row lists through fillEmpty, which writes a list only
 * when its table holds no rows. The two halves share no variables, only table and field names as
 * strings, so a renamed field has to change in the definition and in the demo lists alike.
 */
#include "stock/Catalogue.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "shell/MenuForms.h"
#include "stock/OndCat.h"


namespace
{

// Number pattern with two decimals, given to the prices in both tables and to the three article
// margins; the catalogue's own Marge is declared without it. As a namespace-level object it is
// built during static initialisation, so declareCatalogue must not be called from another source
// file's static initialiser, which might run earlier.
const QString Money = QStringLiteral("0.00");

// The look-ups narrow on the beginning of the text ignoring case: their indexes are on the folded
// text.
IndexDef searchIndex(const QString &name, const QStringList &fields)
{
    // The third value makes the index a folded one: Artikel_BarcodeExact below is written out in
    // full because it needs false there. Field order counts, since a look-up on the beginning of a
    // text can use the index only when the fields before that text are fixed.
    return IndexDef{name, fields, true, false};
}

// Builds each definition completely, with fields, key and indexes, before passing it to TableDefs.
// Index names differ between the two tables as well as within them, for instance Barcode against
// Artikel_Barcode, which matters on databases where index names are shared by a whole schema.
void registerTables()
{
    TableDef catalogue;
    catalogue.name = QStringLiteral("Catalogi");
    // Gemuteerd and NaarVoorraad are one-letter marks held as text: the demo rows carry N or W in
    // the first and J or nothing in the second. The widths limit what a catalogue reader can
    // store, 15 characters for a code and 3 for the supplier key.
    catalogue.fields = {FieldDef::text("Code", 15),
                        FieldDef::text("LevKey", 3),
                        FieldDef::text("Omschrijving", 50),
                        FieldDef::text("Barcode", 15),
                        FieldDef::number("InkoopPrijs", Money),
                        FieldDef::number("VerkoopPrijs", Money),
                        FieldDef::number("Marge"),
                        FieldDef::text("Gemuteerd", 1),
                        FieldDef::text("NaarVoorraad", 1)};
    // A code is unique only within one supplier, so two wholesalers may use the same code for
    // different goods. Finding a single row therefore takes both values.
    catalogue.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
    // The maintenance form finds a typed key whatever its case.
    catalogue.indexes = {searchIndex(QStringLiteral("Omschrijving"), {QStringLiteral("Omschrijving")}),
                         searchIndex(QStringLiteral("Barcode"), {QStringLiteral("Barcode")}),
                         searchIndex(QStringLiteral("Code"), {QStringLiteral("Code"), QStringLiteral("LevKey")})};
    TableDefs::add(catalogue);

    TableDef articles;
    articles.name = QStringLiteral("ARTIKEL");
    // Three equal blocks, numbered 1 to 3, hold a supplier with its barcode, order number,
    // purchase price and margin. Spelling and size differ from the catalogue: Omschrijving has 50
    // characters there and Omschryving 40 here, and VerkoopPrijs becomes VerkPrys, so values
    // carried across need a field-by-field mapping and a description of 41 characters or more does
    // not fit. Leverancier1 is a number, while LevKey is the three-letter text key.
    articles.fields = {FieldDef::text("Code", 15),
                       FieldDef::text("LevKey", 3),
                       FieldDef::shortInt("SubGroep"),
                       FieldDef::text("Barcode", 15),
                       FieldDef::text("Omschryving", 40),
                       FieldDef::shortInt("VoorraadMuteren"),
                       FieldDef::shortInt("Voorraad"),
                       FieldDef::shortInt("Minimum"),
                       FieldDef::number("VerkPrys", Money),
                       FieldDef::shortInt("Leverancier1"),
                       FieldDef::text("Barcode1", 15),
                       FieldDef::text("Bestelnr1", 15),
                       FieldDef::number("Inkoopprijs1", Money),
                       FieldDef::number("Marge1", Money),
                       FieldDef::shortInt("Leverancier2"),
                       FieldDef::text("Barcode2", 15),
                       FieldDef::text("Bestelnr2", 15),
                       FieldDef::number("Inkoopprijs2", Money),
                       FieldDef::number("Marge2", Money),
                       FieldDef::shortInt("Leverancier3"),
                       FieldDef::text("Barcode3", 15),
                       FieldDef::text("Bestelnr3", 15),
                       FieldDef::number("Inkoopprijs3", Money),
                       FieldDef::number("Marge3", Money),
                       FieldDef::shortInt("Voorkeur"),
                       FieldDef::shortInt("VerkoopTeller1"),
                       FieldDef::shortInt("VerkoopTeller2"),
                       FieldDef::shortInt("Groep"),
                       FieldDef::shortInt("Btw")};
    // The same pair as the catalogue's key, so a catalogue row corresponds to at most one article,
    // found by code and supplier key without a separate link field.
    articles.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
    // The subgroup index goes on by description: the till's look-up lists one subgroup's articles
    // narrowed on the beginning of the description, and the reports sort by subgroup.
    // The till finds a scanned barcode as it was printed, an exact match the folded index cannot
    // serve, and the hand terminal's whatever its case (UPPER); the stock forms find a typed key
    // whatever its case.
    articles.indexes = {
        searchIndex(QStringLiteral("Artikel_Barcode"), {QStringLiteral("Barcode")}),
        searchIndex(QStringLiteral("SubGroep"), {QStringLiteral("SubGroep"), QStringLiteral("Omschryving")}),
        searchIndex(QStringLiteral("Omschryving"), {QStringLiteral("Omschryving")}),
        IndexDef{QStringLiteral("Artikel_BarcodeExact"), {QStringLiteral("Barcode")}, false, false},
        IndexDef{QStringLiteral("Artikel_BarcodeUpper"), {QStringLiteral("Barcode")}, false, false, true},
        searchIndex(QStringLiteral("Artikel_Code"), {QStringLiteral("Code"), QStringLiteral("LevKey")})};
    TableDefs::add(articles);
}

} // namespace

void declareCatalogue()
{
    registerTables();
    // The string is the key under which the form is registered. The compiler does not check it, so
    // a change in its spelling goes unnoticed when building.
    registerMenuForm<TOnderhoudCatalogiForm>(QStringLiteral("Onderhoudcatalogi1"));
}

namespace
{

// Rows into an empty table, field by field as listed; a table that holds rows is left alone.
void fillEmpty(Database &db, const QString &tableName, const QStringList &fields,
               const QList<QVariantList> &rows)
{
    Table table(db, tableName);
    table.open();
    // This test keeps a shop's real rows from being mixed with demo rows, and it makes a second
    // call do nothing instead of running into duplicate keys. A single existing row is enough to
    // skip the whole list.
    if (!table.isEmpty())
        return;
    // One transaction covers the whole list because of the test above: a table left half filled
    // would count as filled on the next call and never receive the rest.
    Transaction transaction = db.transaction();
    for (const QVariantList &row : rows) {
        table.insert();
        // Values are matched to fields by position only, so a row must follow the order of the
        // field list. A row that is too short yields an invalid QVariant for the missing fields,
        // and surplus values are ignored; neither raises an error.
        for (int i = 0; i < fields.size(); ++i)
            table.field(fields[i]).setValue(row.value(i));
        // Ends the record begun by insert, so it has to come after the last field and before the
        // next row's insert.
        table.post();
    }
    // Reached only when every row has been posted. Each call of fillEmpty commits for itself, so
    // the catalogue rows stay even if filling the articles fails afterwards.
    transaction.commit();
}

} // namespace

// Tests and fills each table separately, so one can receive demo rows while the other keeps its
// own. Every demo article repeats the code, supplier key, description and prices of a catalogue
// row; its barcode may be an in-house one. Group, subgroup and supplier numbers point to records
// not created here: subgroups 7 to 10 go with group 3 and 11 to 13 with group 4, and JUN, KRU, SHI
// and HUL are suppliers 6, 7, 8 and 9. Marge1 is the markup on the purchase price in percent:
// (17.95 - 9.80) / 9.80 gives 83.16. It is typed in, so a changed price needs a new margin.
void fillCatalogueDemo(Database &db)
{
    // Four wholesalers under the keys their catalogue readers write; empty barcode where the
    // wholesaler gives none.
    fillEmpty(
        db, QStringLiteral("Catalogi"),
        {"Code", "LevKey", "Omschrijving", "Barcode", "InkoopPrijs", "VerkoopPrijs", "Gemuteerd",
         "NaarVoorraad"},
        {{"10-2815", "JUN", "Buitenband 28 x 1 5/8 x 1 3/8 zwart", "8712340001037", 9.80, 17.95, "N", ""},
         {"10-2816", "JUN", "Buitenband 28 x 1 5/8 reflectie", "8712340001105", 11.20, 19.95, "N", "J"},
         {"11-2800", "JUN", "Binnenband 28 inch hollandse ventiel", "8712340001174", 2.35, 4.95, "N", ""},
         {"11-2600", "JUN", "Binnenband 26 inch autoventiel", "8712340001242", 2.40, 4.95, "W", ""},
         {"20-0410", "JUN", "Kettingslot 90 cm met bevestiging", "8712340001310", 14.50, 29.95, "N", ""},
         {"30-1010", "JUN", "Koplamp LED op naafdynamo", "8712340001389", 12.75, 24.95, "W", "J"},
         {"30-1020", "JUN", "Achterlicht LED batterij", "8712340001457", 4.10, 8.95, "N", ""},
         {"40-0116", "JUN", "Ketting 1/2 x 1/8 116 schakels", "8712340001525", 5.60, 11.95, "N", ""},
         {"50-0001", "JUN", "Fietsbel aluminium", "8712340001594", 1.45, 3.50, "N", ""},
         {"60-0200", "JUN", "Remblokken V-brake set", "", 2.20, 5.95, "N", ""},
         {"B40622", "KRU", "Buitenband Marathon Plus 28 x 1.40", "8715560001030", 21.40, 39.95, "W", ""},
         {"B40623", "KRU", "Buitenband Marathon 28 x 1.50", "8715560001108", 16.90, 32.95, "N", ""},
         {"BB2801", "KRU", "Binnenband 28 x 1.40 - 1.75 FV", "8715560001177", 3.10, 6.50, "N", ""},
         {"SL8020", "KRU", "Ringslot ART-2 met insteekketting", "8715560001245", 32.00, 59.95, "N", "J"},
         {"SL8021", "KRU", "Beugelslot 230 mm", "8715560001313", 19.50, 39.95, "N", ""},
         {"VL1100", "KRU", "Verlichtingsset LED batterij", "8715560001382", 9.80, 19.95, "W", ""},
         {"KT9001", "KRU", "Ketting 9-speed 114 schakels", "8715560001450", 11.40, 22.95, "N", ""},
         {"TS3001", "KRU", "Dubbele fietstas 2 x 20 liter", "8715560001528", 27.50, 54.95, "N", ""},
         {"BL0100", "KRU", "Fietsbel messing groot", "8715560001597", 3.90, 8.95, "N", ""},
         {"RM0450", "KRU", "Remkabel binnen 1800 mm", "", 0.85, 2.25, "W", ""},
         {"CN-HG54", "SHI", "Ketting CN-HG54 10-speed", "4689960001034", 17.80, 32.95, "N", ""},
         {"CN-HG40", "SHI", "Ketting CN-HG40 6/7/8-speed", "4689960001102", 8.40, 15.95, "N", ""},
         {"BR-M421", "SHI", "V-brake remset voor", "4689960001171", 13.20, 24.95, "W", ""},
         {"BL-T4000", "SHI", "Remhendel V-brake set", "4689960001249", 11.60, 21.95, "N", ""},
         {"SL-RS35", "SHI", "Draaiversteller 7-speed", "4689960001317", 9.10, 17.95, "N", ""},
         {"CS-HG31", "SHI", "Cassette 8-speed 11-32", "4689960001386", 15.30, 28.95, "N", ""},
         {"DH-3N31", "SHI", "Naafdynamo voorwiel 36 gaats", "4689960001454", 29.00, 54.95, "W", "J"},
         {"SM-BB52", "SHI", "Trapas Hollowtech", "4689960001522", 14.70, 27.95, "N", ""},
         {"RT-EM300", "SHI", "Remschijf 160 mm center lock", "4689960001591", 12.90, 24.95, "N", ""},
         {"Y8FN98010", "SHI", "Remblokken schijfrem resin", "", 6.20, 11.95, "N", ""},
         {"H1001", "HUL", "Buitenband 26 x 1.75 MTB", "8717770001039", 7.90, 14.95, "N", ""},
         {"H1002", "HUL", "Buitenband 20 x 1.75 kinderfiets", "8717770001107", 6.40, 12.95, "N", ""},
         {"H2001", "HUL", "Binnenband 20 inch hollandse ventiel", "8717770001176", 1.95, 4.25, "N", ""},
         {"H3001", "HUL", "Spiraalslot 180 cm", "8717770001244", 5.80, 12.95, "W", ""},
         {"H4001", "HUL", "Koplamp batterij 30 lux", "8717770001312", 6.90, 14.95, "N", ""},
         {"H4002", "HUL", "Reflectorset wiel", "8717770001381", 1.10, 2.95, "N", ""},
         {"H5001", "HUL", "Kettingkast gesloten 28 inch", "8717770001459", 12.40, 24.95, "N", ""},
         {"H6001", "HUL", "Standaard verstelbaar", "8717770001527", 7.30, 15.95, "N", ""},
         {"H7001", "HUL", "Bagagedrager snelbinders set", "8717770001596", 1.60, 3.95, "N", ""},
         {"H8001", "HUL", "Fietsbel kinder vlinder", "", 1.25, 3.25, "N", ""}});
    // Some of them in stock, in the parts groups (3 Onderdelen, 4 Accessoires) and their
    // subgroups; EAN codes from the wholesaler, in-house barcodes numbered from 1. One inner tube
    // was sold more often than booked in.
    fillEmpty(
        db, QStringLiteral("ARTIKEL"),
        {"Code", "LevKey", "SubGroep", "Barcode", "Omschryving", "VoorraadMuteren", "Voorraad", "Minimum",
         "VerkPrys", "Leverancier1", "Inkoopprijs1", "Marge1", "Groep", "Btw", "Voorkeur"},
        {{"10-2815", "JUN", 7, "8712340001037", "Buitenband 28 x 1 5/8 x 1 3/8 zwart", 1, 6, 2, 17.95, 6,
          9.80, 83.16, 3, 1, 1},
         {"B40622", "KRU", 7, "8715560001030", "Buitenband Marathon Plus 28 x 1.40", 1, 3, 2, 39.95, 7, 21.40,
          86.68, 3, 1, 1},
         {"H1001", "HUL", 7, "8717770001039", "Buitenband 26 x 1.75 MTB", 1, 2, 1, 14.95, 9, 7.90, 89.24, 3,
          1, 1},
         {"11-2800", "JUN", 8, "8712340001174", "Binnenband 28 inch hollandse ventiel", 1, 14, 5, 4.95, 6,
          2.35, 110.64, 3, 1, 1},
         {"BB2801", "KRU", 8, "8715560001177", "Binnenband 28 x 1.40 - 1.75 FV", 1, -1, 3, 6.50, 7, 3.10,
          109.68, 3, 1, 1},
         {"H2001", "HUL", 8, "00000001", "Binnenband 20 inch hollandse ventiel", 1, 4, 2, 4.25, 9, 1.95,
          117.95, 3, 1, 1},
         {"CN-HG40", "SHI", 9, "4689960001102", "Ketting CN-HG40 6/7/8-speed", 1, 5, 2, 15.95, 8, 8.40, 89.88,
          3, 1, 1},
         {"40-0116", "JUN", 9, "00000002", "Ketting 1/2 x 1/8 116 schakels", 1, 8, 3, 11.95, 6, 5.60, 113.39,
          3, 1, 1},
         {"H5001", "HUL", 9, "00000003", "Kettingkast gesloten 28 inch", 0, 0, 0, 24.95, 9, 12.40, 101.21, 3,
          1, 1},
         {"BR-M421", "SHI", 10, "4689960001171", "V-brake remset voor", 1, 2, 1, 24.95, 8, 13.20, 89.02, 3, 1,
          1},
         {"60-0200", "JUN", 10, "00000004", "Remblokken V-brake set", 1, 10, 4, 5.95, 6, 2.20, 170.45, 3, 1,
          1},
         {"30-1010", "JUN", 11, "8712340001389", "Koplamp LED op naafdynamo", 1, 3, 1, 24.95, 6, 12.75, 95.69,
          4, 1, 1},
         {"30-1020", "JUN", 11, "00000005", "Achterlicht LED batterij", 1, 7, 3, 8.95, 6, 4.10, 118.29, 4, 1,
          1},
         {"VL1100", "KRU", 11, "8715560001382", "Verlichtingsset LED batterij", 1, 4, 2, 19.95, 7, 9.80,
          103.57, 4, 1, 1},
         {"SL8020", "KRU", 12, "8715560001245", "Ringslot ART-2 met insteekketting", 1, 2, 1, 59.95, 7, 32.00,
          87.34, 4, 1, 1},
         {"20-0410", "JUN", 12, "00000006", "Kettingslot 90 cm met bevestiging", 1, 3, 1, 29.95, 6, 14.50,
          106.55, 4, 1, 1},
         {"H3001", "HUL", 12, "00000007", "Spiraalslot 180 cm", 0, 0, 0, 12.95, 9, 5.80, 123.28, 4, 1, 1},
         {"TS3001", "KRU", 13, "8715560001528", "Dubbele fietstas 2 x 20 liter", 1, 1, 0, 54.95, 7, 27.50,
          99.82, 4, 1, 1},
         {"50-0001", "JUN", 13, "00000008", "Fietsbel aluminium", 0, 0, 0, 3.50, 6, 1.45, 141.38, 4, 1, 1},
         {"BL0100", "KRU", 13, "8715560001597", "Fietsbel messing groot", 1, 2, 0, 8.95, 7, 3.90, 129.49,
          4, 1, 1}});
}
