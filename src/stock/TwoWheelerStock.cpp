/*
 * Defines the tables for two-wheeler articles, their individual bikes and their order lines, fills
 * them for the demo shop, and books bikes in and out. An article's Aantal and its rows in SPECIFIC
 * are separate records of the same stock, so they have to change in one transaction. The order is
 * fixed: lock the article, check or change its bikes, then adjust the count. A LockedBikeArticle,
 * made by lockBikeArticle or createBikeArticle, is what the booking functions ask for as a sign of
 * that first step. deleteBike and sellBike run the whole sequence; the smaller functions leave
 * transaction and count to their caller.
 */
#include "stock/TwoWheelerStock.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/RowWriter.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "shell/MenuForms.h"
#include "stock/OndTwee.h"

#include <QDate>

namespace
{

void registerTables()
{
    TableDef articles;
    articles.name = QStringLiteral("2WIELERS");
    articles.fields = {FieldDef::text("ArtikelNr", 15),       FieldDef::text("LevKey", 3),
                       FieldDef::shortInt("GroepNr"),         FieldDef::shortInt("SubGroepNr"),
                       FieldDef::shortInt("Merk"),            FieldDef::text("Type", 25),
                       FieldDef::text("Framehoogte", 3),      FieldDef::text("Wielmaat", 3),
                       FieldDef::text("Kleur", 25),           FieldDef::number("Inkoopprys", "0.00"),
                       FieldDef::number("Verkoopprys", "0.00"), FieldDef::shortInt("Aantal"),
                       FieldDef::shortInt("Minimum"),         FieldDef::shortInt("LeverancierNr"),
                       FieldDef::text("Barcode", 25),         FieldDef::text("Soort", 25),
                       FieldDef::shortInt("Btw"),             FieldDef::text("Artikelsoort", 20),
                       FieldDef::text("Uitvoering", 20),      FieldDef::shortInt("RAIcode"),
                       FieldDef::shortInt("VerkoopTeller1"),  FieldDef::shortInt("VerkoopTeller2"),
                       FieldDef::shortInt("ModelJaar")};
    // An article number is unique only within its LevKey, so each lookup of a single article needs
    // both.
    articles.primaryKey = {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")};
    // The look-ups narrow on the beginning of the type and the barcode ignoring case.
    articles.indexes = {
        IndexDef{QStringLiteral("2Wiel_Merk"), {QStringLiteral("Merk"), QStringLiteral("Type")}, true},
        IndexDef{QStringLiteral("2Wiel_Type"), {QStringLiteral("Type"), QStringLiteral("Merk")}, true},
        IndexDef{QStringLiteral("2Wiel_Barcode"), {QStringLiteral("Barcode")}, true},
        IndexDef{QStringLiteral("2Wiel_Groep"),
                 {QStringLiteral("GroepNr"), QStringLiteral("SubGroepNr"), QStringLiteral("ArtikelNr")}},
        // The stock form's order: supplier, then article number.
        IndexDef{QStringLiteral("2Wiel_LevKey"), {QStringLiteral("LevKey"), QStringLiteral("ArtikelNr")}},
        // The stock form finds a typed key whatever its case (folded), and sales, deliveries and
        // orders match one in any case (UPPER).
        IndexDef{QStringLiteral("2Wiel_ArtikelNr"), {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")}, true},
        IndexDef{QStringLiteral("2Wiel_Artikel"),
                 {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")},
                 false,
                 false,
                 true}};
    TableDefs::add(articles);

    TableDef bikes;
    bikes.name = QStringLiteral("SPECIFIC");
    bikes.fields = {FieldDef::text("ArtikelNr", 15),  FieldDef::text("LevKey", 3),
                    FieldDef::shortInt("SpecNr"),     FieldDef::text("FrameNr", 25),
                    FieldDef::text("Locatie", 25),    FieldDef::date("Datum"),
                    FieldDef::text("Slotmerk", 20),   FieldDef::text("Slottype", 20),
                    FieldDef::text("SlotNr", 30),     FieldDef::text("SleutelNr", 15),
                    FieldDef::text("Afdruk", 2),      FieldDef::number("Inkoopprys", "0.00"),
                    FieldDef::text("MotorNr", 20),    FieldDef::text("TagId", 30),
                    FieldDef::text("Kenteken", 10),   FieldDef::text("MeldCode", 10),
                    FieldDef::date("DatumAfgifte")};
    // SpecNr counts within one article: the demo's GZ-ORANGE-C7 has bikes 1 and 2, and other
    // articles start at 1 again.
    bikes.primaryKey = {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("SpecNr")};
    // Sales match a bike by its article's key typed in any case (UPPER).
    bikes.indexes = {IndexDef{QStringLiteral("Spec_FrameNr"), {QStringLiteral("FrameNr")}, true},
                     IndexDef{QStringLiteral("Spec_Kenteken"), {QStringLiteral("Kenteken")}, true},
                     IndexDef{QStringLiteral("Spec_Artikel"),
                              {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("SpecNr")},
                              false,
                              false,
                              true}};
    TableDefs::add(bikes);

    TableDef orders;
    orders.name = QStringLiteral("BESTEL");
    orders.fields = {FieldDef::integer("Nummer"),      FieldDef::shortInt("GroepNr"),
                     FieldDef::text("ArtikelNr", 15),  FieldDef::number("Inkoopprys", "0.00"),
                     FieldDef::shortInt("LeverancierNr"), FieldDef::number("Verkoopprys", "0.00"),
                     FieldDef::shortInt("Aantal"),     FieldDef::date("Datum"),
                     FieldDef::shortInt("Leverweek"),  FieldDef::shortInt("Geleverd"),
                     FieldDef::text("Open", 3),        FieldDef::shortInt("Hoofdgroep"),
                     FieldDef::text("LevKey", 3)};
    // The line number alone is the key, so one article can have several order lines. The catalogue
    // clean-up treats a line as open when Open begins with "J", as the demo's "Ja" does.
    orders.primaryKey = {QStringLiteral("Nummer")};
    orders.indexes = {
        IndexDef{QStringLiteral("Bestel_Artikel"), {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")}},
        IndexDef{QStringLiteral("Bestel_Leverancier"), {QStringLiteral("LeverancierNr")}},
        IndexDef{QStringLiteral("Bestel_Leverweek"),
                 {QStringLiteral("Leverweek"), QStringLiteral("LevKey"), QStringLiteral("ArtikelNr")}}};
    TableDefs::add(orders);
}

} // namespace

void declareTwoWheelerStock()
{
    // Adds the table definitions before the form that works on them is registered.
    registerTables();
    registerMenuForm<TOnderhoudVoorraadTweewielersForm>(QStringLiteral("Tweewielers1"));
}

namespace
{

struct DemoBike {
    const char *frameNr;
    const char *slotmerk, *slottype;
    const char *locatie;
    QDate datum;
    const char *kenteken = "";
};

// An article with its bikes nested in it; the length of that list becomes Aantal, so the demo's
// count and bikes agree from the start.
struct DemoArticle {
    const char *artikelNr, *levKey;
    int groepNr, subGroepNr, merk;
    const char *type, *framehoogte, *wielmaat, *kleur;
    double inkoopprys, verkoopprys;
    int minimum, leverancierNr;
    const char *barcode, *soort, *artikelsoort, *uitvoering;
    QList<DemoBike> bikes;
};

// Writes the row through a cursor, so that every value takes its field's type.
void post(Table &table, const QList<QPair<const char *, QVariant>> &values)
{
    table.insert();
    for (const auto &[field, value] : values)
        table.field(QString::fromLatin1(field)).setValue(value);
    table.post();
}

} // namespace

void fillTwoWheelerDemo(Database &db)
{
    // One existing article is enough to skip the demo, so a shop's own stock is never mixed with
    // it.
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"2WIELERS\"")).toInt() > 0)
        return;
    const QDate march(2026, 3, 12), may(2026, 5, 4), sept(2026, 9, 21);
    const QList<DemoArticle> articles{
        {"GZ-ORANGE-C7", "GAZ", 1, 1, 1, "Orange C7", "57", "28", "Zwart", 612.50, 999.00, 2, 1, "8712345000017",
         "Damesfiets", "Nieuw", "Dames",
         {{"GZ24A10001", "Axa", "Defender", "Winkel", march}, {"GZ24A10002", "Axa", "Victory", "Magazijn", may}}},
        {"GZ-ULTIMATE", "GAZ", 1, 2, 1, "Ultimate C380 HMB", "54", "28", "Grijs", 2190.00, 3299.00, 1, 1,
         "8712345000024", "E-bike", "Nieuw", "Heren", {{"GZ24E20417", "Abus", "Amparo 4850", "Winkel", may}}},
        {"GZ-MISS-GRACE", "GAZ", 1, 3, 1, "Miss Grace", "26", "24", "Roze", 285.00, 449.00, 1, 1, "8712345000031",
         "Kinderfiets", "Nieuw", "Meisjes", {}},
        {"BT-MAMBO-N7", "BAT", 1, 1, 2, "Mambo N7", "53", "28", "Blauw", 455.00, 729.00, 2, 2, "8712345000048",
         "Damesfiets", "Nieuw", "Dames", {{"BA2605531", "Axa", "Solid Plus", "Winkel", march}}},
        {"BT-FINEZ-EGO", "BAT", 1, 2, 2, "Finez E-go Power", "56", "28", "Zwart", 1750.00, 2649.00, 0, 2,
         "8712345000055", "E-bike", "Nieuw", "Heren",
         {{"BA2611870", "Trelock", "RS 453", "Winkel", may}, {"~", "", "", "", sept}}},
        {"SP-A-SHINE", "SPA", 1, 1, 3, "A-Shine", "57", "28", "Donkergroen", 495.00, 799.00, 1, 3, "8712345000062",
         "Herenfiets", "Nieuw", "Heren", {{"SP7741025", "Axa", "Defender", "Winkel", march}}},
        {"SP-C-GRID", "SPA", 1, 2, 3, "c-Grid Energy", "53", "28", "Grijs", 1650.00, 2499.00, 1, 3, "8712345000079",
         "E-bike", "Nieuw", "Dames", {{"SP7752210", "Abus", "Bordo 6000", "Magazijn", may}}},
        {"CO-U4", "ROH", 1, 1, 4, "U4 Transport", "57", "28", "Mat zwart", 420.00, 689.00, 0, 4, "8712345000086",
         "Transportfiets", "Nieuw", "Dames",
         {{"CO5510041", "Axa", "Victory", "Winkel", march}, {"CO5510042", "Axa", "Victory", "Winkel", march}}},
        {"GI-EXPLORE-E1", "ROH", 1, 2, 5, "Explore E+ 1", "55", "28", "Blauw", 2350.00, 3499.00, 0, 4,
         "4710000000128", "E-bike", "Nieuw", "Heren", {{"GI4K0093311", "Abus", "Granit X-Plus 540", "Winkel", sept}}},
        {"UN-KIDS-20", "ROH", 1, 3, 9, "Kids 20 inch", "30", "20", "Rood", 165.00, 279.00, 1, 4, "8712345000093",
         "Kinderfiets", "Nieuw", "Jongens", {{"UN3300876", "Trelock", "BC 460", "Winkel", may}}},
        {"ST-VICENZA", "ACD", 1, 2, 10, "Vicenza Superior", "53", "28", "Wit", 1295.00, 1999.00, 1, 5,
         "8712345000109", "E-bike", "Nieuw", "Dames", {}},
        {"KO-F3-40", "ACD", 1, 4, 8, "F3 4.0", "58", "28", "Rood", 1450.00, 2199.00, 0, 5, "8712345000116",
         "Racefiets", "Nieuw", "Heren", {{"KO8123570", "Kryptonite", "Evolution Mini-7", "Magazijn", march}}},
        {"TR-FX3", "ACD", 1, 4, 6, "FX 3 Disc", "56", "28", "Zwart", 780.00, 1199.00, 0, 5, "8712345000123",
         "Hybride", "Nieuw", "Heren", {}},
        {"UN-RETRO-25", "ROH", 2, 5, 9, "Retro 25 km/u", "", "12", "Mintgroen", 1150.00, 1799.00, 1, 4,
         "8712345000130", "139QMB", "Nieuw", "Snorfiets",
         {{"LXYTCBL0XP0001234", "Abus", "Granit X-Plus 540", "Winkel", may, "F-123-BC"}}},
        {"UN-RETRO-45", "ROH", 2, 6, 9, "Retro 45 km/u", "", "12", "Zwart", 1250.00, 1999.00, 1, 4, "8712345000147",
         "139QMB", "Nieuw", "Bromfiets", {{"LXYTCBL0XP0005678", "OnGuard", "Pitbull DT", "Winkel", may, "DKX-45-B"}}},
        // A trade-in: used, under the trade-in key, from no supplier.
        {"1", "INR", 1, 1, 1, "Orange C7", "57", "28", "Zwart", 150.00, 350.00, 0, 0, "", "Damesfiets", "Gebruikt",
         "Dames", {{"GZ19B40321", "Axa", "Defender", "Werkplaats", sept}}},
    };

    Table articleTable(db, QStringLiteral("2WIELERS"));
    Table bikeTable(db, QStringLiteral("SPECIFIC"));
    articleTable.open();
    bikeTable.open();
    // Articles, bikes and order lines are committed together. The check at the top looks at
    // 2WIELERS alone, so articles saved without their bikes would keep the rest from being filled
    // in on a later start.
    Transaction transaction = db.transaction();
    // Bikes, new and used, at VAT index 1: the high rate a Dutch shop charges on them.
    for (const DemoArticle &a : articles) {
        // Aantal is taken from the bike list: 2 for GZ-ORANGE-C7, 0 for TR-FX3. The trade-in under
        // INR gets model year 2019, all others 2026.
        post(articleTable, {{"ArtikelNr", a.artikelNr},     {"LevKey", a.levKey},
                            {"GroepNr", a.groepNr},         {"SubGroepNr", a.subGroepNr},
                            {"Merk", a.merk},               {"Type", a.type},
                            {"Framehoogte", a.framehoogte}, {"Wielmaat", a.wielmaat},
                            {"Kleur", a.kleur},             {"Inkoopprys", a.inkoopprys},
                            {"Verkoopprys", a.verkoopprys}, {"Aantal", int(a.bikes.size())},
                            {"Minimum", a.minimum},         {"LeverancierNr", a.leverancierNr},
                            {"Barcode", a.barcode},         {"Soort", a.soort},
                            {"Btw", 1},                     {"Artikelsoort", a.artikelsoort},
                            {"Uitvoering", a.uitvoering},   {"RAIcode", 0},
                            {"VerkoopTeller1", 0},          {"VerkoopTeller2", 0},
                            {"ModelJaar", a.levKey == QLatin1String("INR") ? 2019 : 2026}});
        int specNr = 0;
        for (const DemoBike &b : a.bikes) {
            // Group 2 holds the two Retro models; only their bikes get a MeldCode and a
            // DatumAfgifte, and for the others both stay empty.
            const bool moped = a.groepNr == 2;
            // Values in braces are evaluated from left to right, so SleutelNr and MeldCode see the
            // SpecNr already raised here; moving that entry down would change them. The first
            // Orange C7, with merk 1, gets K1032 (1 * 1031 + 1) and the second K2063. A bike
            // without a lock brand gets no key number.
            post(bikeTable, {{"ArtikelNr", a.artikelNr},
                             {"LevKey", a.levKey},
                             {"SpecNr", ++specNr},
                             {"FrameNr", b.frameNr},
                             {"Locatie", b.locatie},
                             {"Datum", b.datum},
                             {"Slotmerk", b.slotmerk},
                             {"Slottype", b.slottype},
                             {"SlotNr", QString()},
                             {"SleutelNr", *b.slotmerk ? QStringLiteral("K%1").arg(specNr * 1031 + a.merk) : QString()},
                             {"Afdruk", "N"},
                             {"Inkoopprys", a.inkoopprys},
                             {"Kenteken", b.kenteken},
                             {"MeldCode", moped ? QStringLiteral("%1").arg(4400 + specNr) : QString()},
                             {"DatumAfgifte", moped ? QVariant(b.datum) : QVariant()}});
        }
    }
    // Two open order lines: one not delivered yet, one in part.
    Table orders(db, QStringLiteral("BESTEL"));
    orders.open();
    // This article has no bikes, so its open order line is the only thing that keeps it from
    // counting as an article without stock.
    post(orders, {{"Nummer", 1}, {"GroepNr", 1}, {"ArtikelNr", "GZ-MISS-GRACE"}, {"Inkoopprys", 285.00},
                  {"LeverancierNr", 1}, {"Verkoopprys", 449.00}, {"Aantal", 2}, {"Datum", sept}, {"Leverweek", 2642},
                  {"Geleverd", 0}, {"Open", "Ja"}, {"Hoofdgroep", 1}, {"LevKey", "GAZ"}});
    post(orders, {{"Nummer", 2}, {"GroepNr", 1}, {"ArtikelNr", "BT-MAMBO-N7"}, {"Inkoopprys", 455.00},
                  {"LeverancierNr", 2}, {"Verkoopprys", 729.00}, {"Aantal", 3}, {"Datum", sept}, {"Leverweek", 2640},
                  {"Geleverd", 1}, {"Open", "Ja"}, {"Hoofdgroep", 1}, {"LevKey", "BAT"}});
    transaction.commit();
}

// Proposes a number without reserving it: another workstation may use it before the bike is
// booked, and bookBikeIn then moves on to the next free one. The key must be spelled as stored.
int nextSpecimenNumber(Database &db, const QString &artikelNr, const QString &levKey)
{
    const QVariant highest = db.selectValue(
        QStringLiteral("SELECT MAX(\"SpecNr\") FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
        {artikelNr, levKey});
    // MAX over no rows is null, so the first bike gets 1. Bikes 1 and 3 give 4: gaps are not
    // filled, but the number of a removed highest bike is handed out again.
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

// Finds the article and locks its row for the rest of the caller's transaction, so it has to be
// called inside one. The result carries the key as stored, whatever was typed: "bt-mambo-n7 " with
// "bat" gives BT-MAMBO-N7 and BAT under AnyCase. Later statements can then match the key exactly.
// Without such an article the result is empty and nothing is locked.
std::optional<LockedBikeArticle> lockBikeArticle(Database &db, const QString &artikelNr, const QString &levKey,
                                                 KeyCase match)
{
    // AnyCase folds both sides with UPPER, the form the 2Wiel_Artikel index is meant for.
    const QString condition = match == KeyCase::AnyCase
                                  ? QStringLiteral("UPPER(\"ArtikelNr\") = UPPER(?) AND UPPER(\"LevKey\") = UPPER(?)")
                                  : QStringLiteral("\"ArtikelNr\" = ? AND \"LevKey\" = ?");
    // Under AnyCase several stored keys can match; the ordering makes each workstation take the
    // same one. The lock clause has to end the statement, after LIMIT. Only typed keys are
    // trimmed, and an Aantal of null reads as 0.
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT \"ArtikelNr\", \"LevKey\", COALESCE(\"Aantal\", 0) FROM \"2WIELERS\" WHERE ") +
                      condition + QStringLiteral(" ORDER BY \"ArtikelNr\", \"LevKey\" LIMIT 1") + db.forUpdate(),
                  {match == KeyCase::AnyCase ? artikelNr.trimmed() : artikelNr,
                   match == KeyCase::AnyCase ? levKey.trimmed() : levKey});
    if (rows.isEmpty())
        return std::nullopt;
    return LockedBikeArticle(rows[0].value(0).toString(), rows[0].value(1).toString(), rows[0].value(2).toInt());
}

// Inserts the article and makes its handle from the same values, without a lock query. A key that
// already exists is refused by the table's primary key. The caller's transaction has to stay open
// until the article's bikes are booked as well.
LockedBikeArticle createBikeArticle(Database &db, const FieldValues &values)
{
    RowWriter::insert(db, QStringLiteral("2WIELERS"), values);
    QString artikelNr, levKey;
    int aantal = 0;
    // Field names are compared ignoring case, and fields other than these three are only inserted.
    // When Aantal is not among the values the handle starts at 0.
    for (const auto &[field, value] : values) {
        if (field.compare(QLatin1String("ArtikelNr"), Qt::CaseInsensitive) == 0)
            artikelNr = value.toString();
        else if (field.compare(QLatin1String("LevKey"), Qt::CaseInsensitive) == 0)
            levKey = value.toString();
        else if (field.compare(QLatin1String("Aantal"), Qt::CaseInsensitive) == 0)
            aantal = value.toInt();
    }
    return LockedBikeArticle(artikelNr, levKey, aantal);
}

void changeBikeCount(Database &db, const LockedBikeArticle &article, int delta)
{
    // The database adds delta to its current value, not to the count in the handle, so several
    // changes in one transaction add up: 3 with -1 and -1 ends at 1. The handle itself keeps the
    // count it was made with.
    db.exec(QStringLiteral("UPDATE \"2WIELERS\" SET \"Aantal\" = COALESCE(\"Aantal\", 0) + ? WHERE \"ArtikelNr\" = ? "
                           "AND \"LevKey\" = ?"),
            {delta, article.artikelNr(), article.levKey()});
}

namespace
{

std::optional<ShownBike> bikeNow(Database &db, const QString &artikelNr, const QString &levKey, int specNr)
{
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT \"FrameNr\", \"Datum\" FROM \"SPECIFIC\" WHERE "
                                                        "\"ArtikelNr\" = ? AND \"LevKey\" = ? AND \"SpecNr\" = ?"),
                                         {artikelNr, levKey, specNr});
    if (rows.isEmpty())
        return std::nullopt;
    // The select returns the date as the database delivers it; the field's definition lets DbValue
    // turn it into a QDate that can be compared with the one shown.
    const TableDef *def = db.tableDef(QStringLiteral("SPECIFIC"));
    return ShownBike{specNr, rows[0].value(0).toString(),
                     DbValue::fromDb(*def->field(QStringLiteral("Datum")), rows[0].value(1)).toDate()};
}

// Tells whether the number still stands for the bike the user saw. SpecNr alone cannot: when bike
// 2 is removed and was the highest, the next one booked in gets 2 again. The frame number must
// match exactly, capitals included, and the date counts unless the caller has it ignored.
bool sameBike(const ShownBike &now, const ShownBike &shown, Received received)
{
    if (now.frameNr != shown.frameNr)
        return false;
    if (received == Received::Ignored)
        return true;
    // Two missing dates count as equal, a missing one against a real one does not, and two real
    // dates must be the same day.
    return now.received.isValid() == shown.received.isValid() &&
           (!now.received.isValid() || now.received == shown.received);
}

// The full primary key of one bike, used both to find or remove its row and to complete the values
// of a new one.
FieldValues bikeKey(const LockedBikeArticle &article, int specNr)
{
    return {{QStringLiteral("ArtikelNr"), article.artikelNr()},
            {QStringLiteral("LevKey"), article.levKey()},
            {QStringLiteral("SpecNr"), specNr}};
}

} // namespace

// Gives the state a screen shows and later hands back to deleteBike or sellBike. It takes LevKey
// first while bikeNow takes ArtikelNr first; both are strings, so the compiler would not notice a
// swap.
std::optional<ShownBike> readBike(Database &db, const QString &levKey, const QString &artikelNr, int specNr)
{
    return bikeNow(db, artikelNr, levKey, specNr);
}

bool bikeIsAsShown(Database &db, const LockedBikeArticle &article, const ShownBike &shown, Received received)
{
    const std::optional<ShownBike> now = bikeNow(db, article.artikelNr(), article.levKey(), shown.specNr);
    // A bike that has gone in the meantime gives false, just like one that has changed.
    return now && sameBike(*now, shown, received);
}

// Removes the bike only while it is still the one shown; false means nothing was written. Aantal
// is left alone, so the caller has to adjust it in the same transaction, as deleteBike and
// sellBike do.
bool takeBikeOut(Database &db, const LockedBikeArticle &article, const ShownBike &shown, Received received)
{
    // Read under the article's lock, which every writer of its bikes holds: the bike cannot change
    // between this check and the delete.
    if (!bikeIsAsShown(db, article, shown, received))
        return false;
    RowWriter::remove(db, QStringLiteral("SPECIFIC"), bikeKey(article, shown.specNr));
    return true;
}

// Books a bike under specNr or, when that is taken, the next free number above it: asked for 2
// with 2 and 3 in use, it stores 4. The caller must use the returned number, and has to raise
// Aantal itself.
int bookBikeIn(Database &db, const LockedBikeArticle &article, int specNr, FieldValues values)
{
    // Under the article's lock no other workstation books a bike in under it, so a number found free
    // stays free.
    while (RowWriter::exists(db, QStringLiteral("SPECIFIC"), bikeKey(article, specNr)))
        ++specNr;
    // The key is added only now, because the loop may have moved the number. values is a copy, so
    // the caller's list does not change.
    values += bikeKey(article, specNr);
    RowWriter::insert(db, QStringLiteral("SPECIFIC"), values);
    return specNr;
}

// Returns how many bikes the article has left. Empty means that nothing was deleted, because
// article or bike has gone or the bike is no longer as shown; 0 means the last one was removed.
std::optional<int> deleteBike(Database &db, const QString &levKey, const QString &artikelNr, const ShownBike &shown)
{
    std::optional<int> left;
    db.runTransaction([&] {
        // The result lives outside the transaction body, so it is cleared on entry: if the body is
        // run again, a count from the earlier run cannot survive.
        left.reset();
        // The article first, under its lock: a sale or delivery of another workstation that has moved
        // its bikes but not committed yet is then counted once it has, instead of being overwritten.
        const std::optional<LockedBikeArticle> article = lockBikeArticle(db, artikelNr, levKey, KeyCase::AsStored);
        // Leaves before anything is written, with the result still empty.
        if (!article || !takeBikeOut(db, *article, shown))
            return;
        // Counted after the removal and within the same transaction, so the deleted bike is no
        // longer included. Storing this count instead of subtracting one brings Aantal back in
        // line with the bikes: at Aantal 5 with 3 bikes on file, deleting one stores 2.
        left = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND "
                                             "\"LevKey\" = ?"),
                              {artikelNr, levKey})
                   .toInt();
        db.exec(QStringLiteral("UPDATE \"2WIELERS\" SET \"Aantal\" = ? WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
                {*left, artikelNr, levKey});
    });
    return left;
}

// Takes a sold bike out of stock, or returns false and changes nothing when article or bike is no
// longer there as shown. Unlike deleteBike it takes one off Aantal and does not recount, because a
// sale without a chosen bike lowers Aantal while its bike stays on file, and a recount would undo
// that.
bool sellBike(Database &db, const QString &levKey, const QString &artikelNr, const ShownBike &shown)
{
    bool sold = false;
    db.runTransaction([&] {
        const std::optional<LockedBikeArticle> article = lockBikeArticle(db, artikelNr, levKey, KeyCase::AsStored);
        // Without an article the second half is not evaluated, so takeBikeOut always gets a locked
        // one. sold is assigned on each run of the body and needs no reset.
        sold = article && takeBikeOut(db, *article, shown);
        // The count follows only a removal that took place, and both are saved together or not at
        // all.
        if (sold)
            changeBikeCount(db, *article, -1);
    });
    return sold;
}
