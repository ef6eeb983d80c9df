#include "masterdata/MasterDataDemo.h"

#include "platform/db/Database.h"

#include <QVariantList>

namespace
{

bool isEmpty(Database &db, const QString &table)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt() ==
           0;
}

// Every row into the table's fields, in the order given.
void insertRows(Database &db, const QString &table, const QStringList &fields, const QList<QVariantList> &rows)
{
    QStringList quoted, marks;
    for (const QString &field : fields) {
        quoted << Database::quoteIdentifier(field);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoteIdentifier(table), quoted.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    for (const QVariantList &row : rows)
        db.exec(sql, row);
}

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

void fillSubgroups(Database &db)
{
    if (!isEmpty(db, QStringLiteral("SUBGROEP")))
        return;
    const QList<QVariantList> subgroups{
        {1, 1, 1, "Stadsfietsen"},      {2, 1, 1, "Elektrische fietsen"}, {3, 1, 1, "Kinderfietsen"},
        {4, 1, 1, "Racefietsen"},       {5, 2, 1, "Snorfietsen"},         {6, 2, 1, "Bromfietsen 45 km"},
        {7, 3, 2, "Banden"},            {8, 3, 2, "Binnenbanden"},        {9, 3, 2, "Kettingen"},
        {10, 3, 2, "Remmen"},           {11, 4, 2, "Verlichting"},        {12, 4, 2, "Sloten"},
        {13, 4, 2, "Fietstassen"},      {14, 5, 2, "Regenkleding"},       {15, 5, 2, "Helmen"},
        {16, 6, 3, "Reparatie algemeen"}, {17, 6, 3, "Bandenservice"},    {18, 7, 3, "Onderhoudsbeurt"}};
    insertRows(db, QStringLiteral("SUBGROEP"), {"Subgroepnr", "Groepnr", "Hoofdgroepnr", "Naam"}, subgroups);
    if (!db.tableExists(QStringLiteral("GrbRek")) || !isEmpty(db, QStringLiteral("GrbRek")))
        return;
    QList<QVariantList> accounts;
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
    for (int i = 0; i < brands.size(); ++i)
        rows << QVariantList{i + 1, brands[i]};
    insertRows(db, QStringLiteral("MERKEN"), {"Nummer", "Merk"}, rows);
}

void fillSuppliers(Database &db)
{
    if (!isEmpty(db, QStringLiteral("LEVERAN")))
        return;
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

} // namespace

void writeDeliveredMainGroups(Database &db)
{
    const QList<QPair<int, QString>> groups{{1, QStringLiteral("Tweewielers")},
                                            {2, QStringLiteral("Onderdelen en accessoires")},
                                            {3, QStringLiteral("Werkplaats")}};
    for (const auto &group : groups)
        if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"HFDGROEP\" WHERE \"Nummer\" = ?"), {group.first})
                .toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO \"HFDGROEP\" (\"Nummer\", \"Naam\") VALUES (?, ?)"),
                    {group.first, group.second});
}

void fillMasterDataDemo(Database &db)
{
    fillGroups(db);
    fillSubgroups(db);
    fillBrands(db);
    fillSuppliers(db);
    fillLocks(db);
}
