/*
 * Fills an empty data folder with a small, coherent shop. Each fill function first checks that its
 * table has no rows and then hands a fixed list to insertRows, which builds one INSERT and runs it
 * per row. The lists lean on each other through plain numbers: subgroups name groups, groups name
 * main groups, and the places cover the customers' postcodes, so a change in one list may need one
 * in another. The main groups are written by a separate function that fillMasterDataDemo does not
 * call.
 */
#include "masterdata/MasterDataDemo.h"

#include "platform/db/Database.h"
#include "shell/SystemNumbers.h"

#include <QVariantList>

namespace
{

// The gate in front of each demo table: a single row is enough to leave the whole table alone, so
// demo rows never mix with a shop's own and a second run adds nothing.
bool isEmpty(Database &db, const QString &table)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt() ==
           0;
}

// Every row into the table's fields, in the order given.
void insertRows(Database &db, const QString &table, const QStringList &fields, const QList<QVariantList> &rows)
{
    // Field names and question marks grow together, so two fields give VALUES (?, ?). Each row
    // must hold as many values as there are fields, in the same order, since they are matched by
    // position only.
    QStringList quoted, marks;
    for (const QString &field : fields) {
        quoted << Database::quoteIdentifier(field);
        marks << QStringLiteral("?");
    }
    // The column list names just the given fields; a column left out gets whatever the table gives
    // it by default. The three texts go into one arg() call, which replaces all markers at once,
    // so a percent sign inside a name is not taken for a marker.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoteIdentifier(table), quoted.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    for (const QVariantList &row : rows)
        db.exec(sql, row);
}

// The third value of a row is the main group, 1 to 3 as in writeDeliveredMainGroups. Only the two
// vehicle groups have different accounts for Rek_Nieuw, Rek_Inruil and Rek_Gebruikt; the others
// repeat one account three times. The group numbers are used again in fillSubgroups, so
// renumbering here means renumbering there.
void fillGroups(Database &db)
{
    if (!isEmpty(db, QStringLiteral("GROEP")))
        return;
    insertRows(db, QStringLiteral("GROEP"),
               {"Nummer", "Naam", "Hoofdgroep", "Kassagroep", "Rek_Nieuw", "Rek_Inruil", "Rek_Gebruikt"},
               {{1, "Fietsen", 1, "1", "8000", "8010", "8020"},
                {2, "Bromfietsen en scooters", 1, "1", "8030", "8040", "8050"},
                {3, "Onderdelen", 2, "2", "8100", "8100", "8100"},
                {4, "Accessoires", 2, "2", "8110", "8110", "8110"},
                {5, "Kleding en helmen", 2, "2", "8120", "8120", "8120"},
                {6, "Reparaties", 3, "3", "8200", "8200", "8200"},
                {7, "Onderhoud", 3, "3", "8210", "8210", "8210"}});
}

// Writes the subgroups and, where the shop has the table, one row of ledger accounts for each of
// them. The same list feeds both, so the accounts cannot name a subgroup that is not in it.
void fillSubgroups(Database &db)
{
    // This also skips the ledger accounts: they are worked out from the demo list and would not
    // belong to subgroups the shop entered itself.
    if (!isEmpty(db, QStringLiteral("SUBGROEP")))
        return;
    // Each row is subgroup, group, main group and name. The main group repeats what GROEP says of
    // the group and must stay in step with it: subgroup 7 is in group 3, whose Hoofdgroep is 2, so
    // it carries 2 as well.
    const QList<QVariantList> subgroups{
        {1, 1, 1, "Stadsfietsen"},      {2, 1, 1, "Elektrische fietsen"}, {3, 1, 1, "Kinderfietsen"},
        {4, 1, 1, "Racefietsen"},       {5, 2, 1, "Snorfietsen"},         {6, 2, 1, "Bromfietsen 45 km"},
        {7, 3, 2, "Banden"},            {8, 3, 2, "Binnenbanden"},        {9, 3, 2, "Kettingen"},
        {10, 3, 2, "Remmen"},           {11, 4, 2, "Verlichting"},        {12, 4, 2, "Sloten"},
        {13, 4, 2, "Fietstassen"},      {14, 5, 2, "Regenkleding"},       {15, 5, 2, "Helmen"},
        {16, 6, 3, "Reparatie algemeen"}, {17, 6, 3, "Bandenservice"},    {18, 7, 3, "Onderhoudsbeurt"}};
    insertRows(db, QStringLiteral("SUBGROEP"), {"Subgroepnr", "Groepnr", "Hoofdgroepnr", "Naam"}, subgroups);
    // GrbRek is an optional table, so its existence is tested first; the || then keeps isEmpty
    // from counting rows in a table that is not there.
    if (!db.tableExists(QStringLiteral("GrbRek")) || !isEmpty(db, QStringLiteral("GrbRek")))
        return;
    QList<QVariantList> accounts;
    // Subgroup 7 in main group 2 gets 8070 for revenue, 7070 for purchase, 3020 for stock and 1500
    // for VAT. Subgroup 16 in main group 3 gets 8160, 7160, 0 and 1500.
    for (const QVariantList &subgroup : subgroups) {
        const int number = subgroup.value(0).toInt();
        const int main = subgroup.value(2).toInt();
        // Revenue and purchase per subgroup; the workshop keeps no stock; high VAT throughout.
        accounts << QVariantList{number, 8000 + number * 10, 7000 + number * 10, main == 3 ? 0 : 3000 + main * 10,
                                 1500};
    }
    insertRows(db, QStringLiteral("GrbRek"), {"SubgroepNr", "RekNrOmzet", "RekNrInkoop", "RekNrVoorraad", "RekNrBtw"},
               accounts);
}

void fillBrands(Database &db)
{
    if (!isEmpty(db, QStringLiteral("MERKEN")))
        return;
    const QStringList brands{"Gazelle", "Batavus", "Sparta", "Cortina", "Giant",
                             "Trek",    "Cube",    "Koga",   "Union",   "Stella"};
    QList<QVariantList> rows;
    // Brands are numbered by their place in the list, starting at 1: Gazelle becomes 1 and Stella
    // 10. Inserting a name halfway therefore shifts the numbers of those after it.
    for (int i = 0; i < brands.size(); ++i)
        rows << QVariantList{i + 1, brands[i]};
    insertRows(db, QStringLiteral("MERKEN"), {"Nummer", "Merk"}, rows);
}

void fillSuppliers(Database &db)
{
    if (!isEmpty(db, QStringLiteral("LEVERAN")))
        return;
    // LevKey has a unique index that ignores case, so a supplier added here needs three characters
    // of its own or the insert fails. The texts must fit the lengths in the table definition;
    // "Rijwielonderdelen Holland" takes exactly the 25 characters of Naam. A supplier without a
    // postal address gets empty texts in the Post_ fields, not nulls.
    insertRows(db, QStringLiteral("LEVERAN"),
               {"Nummer", "Naam", "LevKey", "Contact", "Post_straat", "Post_hsnr", "Post_pc", "Bezoek_straat",
                "Bezoek_hsnr", "Bezoek_pc", "Plaats", "Telefoon", "EMail", "Debiteurennr", "MargePerc", "MargeBer",
                "InkBtwSoort", "VerkBtwSoort"},
               {{1, "Gazelle", "GAZ", "P. Bakker", "Postbus", "1", "6950AA", "Wilhelminaweg", "8", "6951BP",
                 "Dieren", "0313-471911", "verkoop@gazelle.example", "D10442", 32.5, "I", "J", "J"},
                {2, "Batavus", "BAT", "M. de Jong", "", "", "", "Industrieweg", "4", "8444AR", "Heerenveen",
                 "0513-638999", "dealers@batavus.example", "B2281", 30.0, "I", "J", "J"},
                {3, "Sparta", "SPA", "K. Visser", "", "", "", "Wilhelminastraat", "13", "7701AB", "Apeldoorn",
                 "055-5392200", "info@sparta.example", "S-778", 30.0, "V", "N", "J"},
                {4, "Rijwielonderdelen Holland", "ROH", "A. Smit", "Postbus", "120", "3800AC", "Celsiusweg",
                 "21", "3812PB", "Amersfoort", "033-4567890", "order@roh.example", "40112", 45.0, "I", "J", "J"},
                {5, "Accessoires Direct", "ACD", "S. Meijer", "", "", "", "Havenstraat", "77", "1506PS",
                 "Zaandam", "075-6123456", "bestel@accdirect.example", "ZD-0931", 50.0, "V", "J", "J"},
                // The parts wholesalers, under the keys their catalogues are read in with.
                {6, "Juncker", "JUN", "R. Mulder", "Postbus", "88", "7400AB", "Handelsweg", "3", "7418AE",
                 "Deventer", "0570-612345", "order@juncker.example", "J-2210", 40.0, "I", "J", "J"},
                {7, "Kruitbosch", "KRU", "E. de Vries", "Postbus", "30", "7200AA", "Zutphenseweg", "51", "7211EC",
                 "Eefde", "0575-521234", "bestel@kruitbosch.example", "K-10077", 40.0, "I", "J", "J"},
                {8, "Shimano", "SHI", "T. Bos", "", "", "", "Industrieweg", "24", "3861RK", "Nijkerk",
                 "033-2451234", "service@shimano.example", "SB-4410", 35.0, "I", "J", "J"},
                {9, "Hulzebos", "HUL", "G. Hulzebos", "", "", "", "Marsweg", "12", "9501SP", "Stadskanaal",
                 "0599-612345", "verkoop@hulzebos.example", "H-801", 45.0, "I", "J", "J"}});
}

void fillLocks(Database &db)
{
    if (!isEmpty(db, QStringLiteral("SLOTEN")))
        return;
    // Brand and description together are the key, compared without regard to case, so a brand may
    // return but not with the same description. Slt_Code has room for four characters, which each
    // code here uses in full.
    insertRows(db, QStringLiteral("SLOTEN"), {"Slt_Merk", "Slt_Omschrijving", "Slt_Type", "Slt_Code", "Slt_Verznr"},
               {{"Axa", "Defender", "Ringslot", "AXDF", 2},
                {"Axa", "Victory", "Ringslot", "AXVI", 1},
                {"Axa", "Solid Plus", "Ringslot", "AXSP", 2},
                {"Axa", "ULC 100", "Kettingslot", "AXUL", 3},
                {"Abus", "Granit X-Plus 540", "Beugelslot", "AB54", 4},
                {"Abus", "Bordo 6000", "Vouwslot", "AB60", 3},
                {"Abus", "Amparo 4850", "Ringslot", "AB48", 2},
                {"Trelock", "RS 453", "Ringslot", "TR45", 2},
                {"Trelock", "BC 460", "Kettingslot", "TR46", 3},
                {"Kryptonite", "Evolution Mini-7", "Beugelslot", "KREV", 4},
                {"Hiplok", "Gold", "Kettingslot", "HIGO", 4},
                {"OnGuard", "Pitbull DT", "Beugelslot", "ONPB", 3}});
}

// The places of the customers' postcodes: the complete list is not delivered with the program.
void fillPlaces(Database &db)
{
    if (!isEmpty(db, QStringLiteral("PLAATS")))
        return;
    // The key is the four digits of a postcode as a number, without the letters: a customer at
    // 9753EN belongs to the row 9753, Haren. A demo customer with a new postcode area needs a row
    // here too.
    insertRows(db, QStringLiteral("PLAATS"), {"Postcode", "Plaats"},
               {
        {1011, "Amsterdam"},
        {2014, "Haarlem"},
        {2313, "Leiden"},
        {2512, "Den Haag"},
        {2612, "Delft"},
        {2613, "Delft"},
        {2802, "Gouda"},
        {2804, "Gouda"},
        {3013, "Rotterdam"},
        {3014, "Rotterdam"},
        {3513, "Utrecht"},
        {3812, "Amersfoort"},
        {3813, "Amersfoort"},
        {4813, "Breda"},
        {5611, "Eindhoven"},
        {6512, "Nijmegen"},
        {6814, "Arnhem"},
        {6951, "Dieren"},
        {7311, "Apeldoorn"},
        {7411, "Deventer"},
        {8012, "Zwolle"},
        {8013, "Zwolle"},
        {9401, "Assen"},
        {9402, "Assen"},
        {9713, "Groningen"},
        {9753, "Haren"},
        {9754, "Haren"},
               });
}

// Writes the demo customers and then brings the customer counter up to their last number, so that
// the next customer entered does not get a number already in use. When KLANT has rows, the counter
// is not touched either.
void fillCustomers(Database &db)
{
    if (!isEmpty(db, QStringLiteral("KLANT")))
        return;
    // The numbers must run from 1 without gaps, because the size of this list is used below as the
    // highest number given out. The rows differ on purpose in what they fill: each third customer
    // has no telephone, the even ones have an e-mail address and each fourth has a barcode, which
    // is 8710000000 plus the customer number. What is missing is an empty text.
    const QList<QVariantList> customers{
        {1, "J.", "Jansen", "Eikenlaan", "7", "9753EN", "Haren", "050", "2215279", "", 0, 0, 0, 0, "", ""},
        {2, "P.", "de Vries", "Dorpsstraat", "117", "9401MW", "Assen", "0592", "951335", "", 0, 0, 0, 1, "vries2@example.nl", ""},
        {3, "A.", "van den Berg", "Beatrixstraat", "54", "8012BC", "Zwolle", "", "", "", 0, 0, 1, 0, "", ""},
        {4, "M.", "Bakker", "Nieuwstraat", "55", "7411HC", "Deventer", "0570", "199170", "", 0, 1, 0, 0, "bakker4@example.nl", "8710000004"},
        {5, "K.", "Visser", "Eikenlaan", "75", "7311HZ", "Apeldoorn", "055", "2037872", "1000685", 1, 0, 0, 0, "", ""},
        {6, "H.", "Smit", "Dorpsstraat", "72", "6814BH", "Arnhem", "", "", "123456789", 0, 0, 0, 0, "smit6@example.nl", ""},
        {7, "L.", "Meijer", "Stationsweg", "70", "6512KP", "Nijmegen", "024", "2976225", "", 0, 0, 0, 1, "", ""},
        {8, "E.", "de Boer", "Kerkstraat", "75", "3513VF", "Utrecht", "030", "4151952", "", 0, 0, 1, 0, "boer8@example.nl", "8710000008"},
        {9, "R.", "Mulder", "Lindelaan", "9", "3813DV", "Amersfoort", "", "", "", 0, 1, 0, 0, "", ""},
        {10, "S.", "de Groot", "Wilhelminastraat", "88", "1011XG", "Amsterdam", "020", "9920785", "1001370", 1, 0, 0, 0, "groot10@example.nl", ""},
        {11, "T.", "Bos", "Hoofdstraat", "119", "2014LR", "Haarlem", "023", "8603172", "", 0, 0, 0, 0, "", ""},
        {12, "W.", "Vos", "Parkweg", "24", "2313KH", "Leiden", "", "", "123456789", 0, 0, 0, 1, "vos12@example.nl", "8710000012"},
        {13, "G.", "Peters", "Schoolstraat", "68", "2512CW", "Den Haag", "070", "9306674", "", 0, 0, 1, 0, "", ""},
        {14, "F.", "Hendriks", "Hoofdstraat", "10", "2613RK", "Delft", "015", "2980815", "", 0, 1, 0, 0, "hendriks14@example.nl", ""},
        {15, "D.", "van Leeuwen", "Stationsweg", "120", "3014FL", "Rotterdam", "", "", "1002055", 1, 0, 0, 0, "", ""},
        {16, "N.", "Dekker", "Eikenlaan", "10", "2804PB", "Gouda", "0182", "626380", "", 0, 0, 0, 0, "dekker16@example.nl", "8710000016"},
        {17, "B.", "Brouwer", "Wilhelminastraat", "75", "4813MX", "Breda", "076", "8653855", "", 0, 0, 0, 1, "", ""},
        {18, "C.", "de Wit", "Wilhelminastraat", "90", "5611CJ", "Eindhoven", "", "", "123456789", 0, 0, 1, 0, "wit18@example.nl", ""},
        {19, "I.", "Dijkstra", "Eikenlaan", "74", "6951BK", "Dieren", "0313", "847661", "", 0, 1, 0, 0, "", ""},
        {20, "Y.", "Smits", "Dorpsstraat", "60", "9713NM", "Groningen", "050", "6963698", "1002740", 1, 0, 0, 0, "smits20@example.nl", "8710000020"},
        {21, "O.", "de Graaf", "Wilhelminastraat", "8", "6512XD", "Nijmegen", "", "", "", 0, 0, 0, 0, "", ""},
        {22, "J.", "van der Meer", "Lindelaan", "32", "2612KE", "Delft", "015", "7675615", "", 0, 0, 0, 1, "meer22@example.nl", ""},
        {23, "P.", "van der Linden", "Stationsweg", "58", "9754SC", "Haren", "050", "7738472", "", 0, 0, 1, 0, "", ""},
        {24, "A.", "Kok", "Kastanjelaan", "71", "3513EP", "Utrecht", "", "", "123456789", 0, 1, 0, 0, "kok24@example.nl", "8710000024"},
        {25, "M.", "Jacobs", "Eikenlaan", "114", "3013PM", "Rotterdam", "010", "7382745", "1003425", 1, 0, 0, 0, "", ""},
        {26, "K.", "de Haan", "Stationsweg", "20", "9402EC", "Assen", "0592", "489159", "", 0, 0, 0, 0, "haan26@example.nl", ""},
        {27, "H.", "Vermeulen", "Kastanjelaan", "76", "3812AS", "Amersfoort", "", "", "", 0, 0, 0, 1, "", ""},
        {28, "L.", "van den Heuvel", "Dorpsstraat", "19", "2802JK", "Gouda", "0182", "802875", "", 0, 0, 1, 0, "heuvel28@example.nl", "8710000028"},
        {29, "E.", "van Dijk", "Julianalaan", "17", "8013XW", "Zwolle", "038", "9648511", "", 0, 1, 0, 0, "", ""},
        {30, "R.", "Janssen", "Beatrixstraat", "51", "1011RV", "Amsterdam", "", "", "123456789", 1, 0, 0, 0, "janssen30@example.nl", ""},
    };
    insertRows(db, QStringLiteral("KLANT"),
               {"Nummer", "VoorNaam", "Naam", "Straat", "Hsnr", "Pc", "Plaats", "Kengetal", "Telefoon",
                "Rekeningnummer", "Mailcode1", "Mailcode2", "Mailcode3", "Mailcode4", "EMail", "Barcode"},
               customers);
    // The next new customer comes after them (where the shop has its counters).
    if (!db.tableExists(QStringLiteral("SYSTEEM")))
        return;
    // A missing counter counts as 0. With thirty customers, a counter that is missing or stands at
    // 12 becomes 30, while one at 45 stays, since lowering it would give out old numbers again.
    const std::optional<int> counter = currentCounter(db, SystemCounters::Customer);
    if (counter.value_or(0) < customers.size())
        setCounterIfUnchanged(db, SystemCounters::Customer, counter, int(customers.size()));
}

} // namespace

// Looks at each number by itself instead of at the whole table: when only 2 is missing, just that
// row is added, and a main group 1 under another name keeps that name.
void writeDeliveredMainGroups(Database &db)
{
    // Hoofdgroep in GROEP and Hoofdgroepnr in SUBGROEP hold these numbers, so they are fixed
    // values and not just an order.
    const QList<QPair<int, QString>> groups{{1, QStringLiteral("Tweewielers")},
                                            {2, QStringLiteral("Onderdelen en accessoires")},
                                            {3, QStringLiteral("Werkplaats")}};
    for (const auto &group : groups)
        if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"HFDGROEP\" WHERE \"Nummer\" = ?"), {group.first})
                .toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO \"HFDGROEP\" (\"Nummer\", \"Naam\") VALUES (?, ?)"),
                    {group.first, group.second});
}

// Groups go in before the subgroups that refer to them. Each step judges by its own table whether
// to write, so a folder with brands of its own still gets the demo suppliers. No transaction is
// opened here; a caller that wants all or nothing has to hold one around the call.
void fillMasterDataDemo(Database &db)
{
    fillGroups(db);
    fillSubgroups(db);
    fillBrands(db);
    fillSuppliers(db);
    fillLocks(db);
    fillPlaces(db);
    fillCustomers(db);
}
