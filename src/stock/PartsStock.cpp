#include "stock/PartsStock.h"

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Paths.h"
#include "shell/MenuForms.h"
#include "shell/RovenaIni.h"
#include "stock/AfdVoMut.h"
#include "stock/OndArt.h"
#include "stock/StockMutations.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace
{

// The journal of stock mutations: one row per sold line of an article whose stock is kept. It has
// no key of its own; ArtIdx lists an article's rows in time order, FactIdx a document's.
TableDef stockMutationTable()
{
    TableDef def;
    def.name = QStringLiteral("VoMut");
    def.fields = {FieldDef::date(QStringLiteral("Datum")),
                  FieldDef::time(QStringLiteral("Tijd")),
                  FieldDef::text(QStringLiteral("ArtikelCode"), 15),
                  FieldDef::text(QStringLiteral("LevKey"), 3),
                  FieldDef::text(QStringLiteral("Soort"), 10),
                  FieldDef::integer(QStringLiteral("KassaBonNr")),
                  FieldDef::integer(QStringLiteral("KassaBonRegel")),
                  FieldDef::integer(QStringLiteral("KassaNr")),
                  FieldDef::integer(QStringLiteral("Bediende")),
                  FieldDef::text(QStringLiteral("Omschrijving"), 50),
                  FieldDef::number(QStringLiteral("Aantal")),
                  FieldDef::number(QStringLiteral("Prijs")),
                  FieldDef::number(QStringLiteral("Totaal")),
                  FieldDef::number(QStringLiteral("BtwCode")),
                  FieldDef::number(QStringLiteral("BtwBedr")),
                  FieldDef::number(QStringLiteral("InkoopPrijs")),
                  FieldDef::integer(QStringLiteral("HfdGroep")),
                  FieldDef::integer(QStringLiteral("Groep")),
                  FieldDef::integer(QStringLiteral("SubGroep")),
                  FieldDef::integer(QStringLiteral("FactuurNr")),
                  FieldDef::integer(QStringLiteral("FactuurVolgNr"))};
    def.indexes = {IndexDef{QStringLiteral("ArtIdx"),
                            {QStringLiteral("ArtikelCode"), QStringLiteral("LevKey"), QStringLiteral("Datum"),
                             QStringLiteral("Tijd")},
                            false,
                            false},
                   // Finishing an order moves its rows to the invoice number inside the sale's
                   // transaction: without this, every invoice would read the whole journal.
                   IndexDef{QStringLiteral("FactIdx"), {QStringLiteral("FactuurNr")}, false, false}};
    return def;
}

} // namespace

double articleMargin(std::optional<double> selling, std::optional<double> purchase)
{
    if (!selling || !purchase || *purchase == 0)
        return 0;
    return Money::round((*selling - *purchase) / (*purchase / 100));
}

void declarePartsStock()
{
    TableDefs::add(stockMutationTable());
    registerMenuForm<TOnderhoudVoorraadArtikelenForm>(QStringLiteral("Voorraad2"));
    registerMenuForm<TAfdrukkenVoorraadMutatiesForm>(QStringLiteral("Voorraadmutaties1"));
}

namespace
{

struct DemoArticle {
    QString code, levKey, omschrijving;
    int voorraad = 0;
    double prijs = 0, inkoopprijs = 0;
    int btw = 0, hoofdGroep = 0, groep = 0, subGroep = 0;
};

QList<DemoArticle> articlesWithStockKept(Database &db)
{
    QList<DemoArticle> articles;
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT A.\"Code\", A.\"LevKey\", A.\"Omschryving\", A.\"Voorraad\", "
                                 "A.\"VerkPrys\", A.\"Inkoopprijs1\", "
                                 "A.\"Btw\", S.\"Hoofdgroepnr\", A.\"Groep\", A.\"SubGroep\" FROM "
                                 "\"ARTIKEL\" A LEFT JOIN \"SUBGROEP\" S "
                                 "ON S.\"Subgroepnr\" = A.\"SubGroep\" WHERE A.\"VoorraadMuteren\" = 1 ORDER "
                                 "BY A.\"Code\", A.\"LevKey\""));
    for (const SqlRow &r : rows)
        articles << DemoArticle{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt(),
                                r[4].toDouble(), r[5].toDouble(), r[6].toInt(),    r[7].toInt(),
                                r[8].toInt(),    r[9].toInt()};
    return articles;
}

// The highest in-house barcode (eight digits) of the parts stock, 0 when there is none.
qint64 highestInHouseBarcode(Database &db)
{
    qint64 highest = 0;
    for (const SqlRow &r : db.select(QStringLiteral("SELECT \"Barcode\" FROM \"ARTIKEL\""))) {
        const QString barcode = r[0].toString();
        bool digits = barcode.size() == 8;
        for (const QChar c : barcode)
            digits = digits && c.isDigit();
        if (digits)
            highest = std::max(highest, barcode.toLongLong());
    }
    return highest;
}

} // namespace

void fillPartsDemo(Database &db)
{
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"VoMut\"")).toInt() > 0)
        return;
    // The demo shop's rates for VAT codes 0, 1 and 2, as its settings file starts.
    const double rates[] = {0, 21, 9};
    const QDate today = QDate::currentDate();
    Table journal(db, QStringLiteral("VoMut"));
    journal.open();
    Transaction transaction = db.transaction();
    int receipt = 1001;
    const QList<DemoArticle> articles = articlesWithStockKept(db);
    for (int i = 0; i < articles.size(); ++i) {
        const DemoArticle &a = articles[i];
        const auto add = [&](int daysAgo, int sold) {
            const Money total = Money::fromDouble(a.prijs) * sold;
            journal.insert();
            const QList<QPair<const char *, QVariant>> values = {
                {"Datum", today.addDays(-daysAgo)},
                {"Tijd", QTime(9 + (i + daysAgo) % 8, (i * 7 + daysAgo * 13) % 60)},
                {"ArtikelCode", a.code},
                {"LevKey", a.levKey},
                {"Soort", StockMutations::TillKind},
                {"KassaBonNr", receipt},
                {"KassaBonRegel", 1 + i % 3},
                {"KassaNr", 1},
                {"Bediende", 1 + i % 2},
                {"Omschrijving", a.omschrijving},
                {"Aantal", -sold},
                {"Prijs", a.prijs},
                {"Totaal", (-total).toDouble()},
                {"BtwCode", a.btw},
                {"BtwBedr", (-total.vatIncluded(rates[std::clamp(a.btw, 0, 2)])).toDouble()},
                {"InkoopPrijs", a.inkoopprijs},
                {"HfdGroep", a.hoofdGroep},
                {"Groep", a.groep},
                {"SubGroep", a.subGroep},
                {"FactuurNr", 0},
                {"FactuurVolgNr", 0}};
            for (const auto &[field, value] : values)
                journal.field(QString::fromLatin1(field)).setValue(value);
            journal.post();
            ++receipt;
            return sold;
        };
        // Till sales over the last four weeks; the stock kept is what they left, so an article at
        // negative stock sold more than it had. The invoices' rows come from the demo documents,
        // which book their part lines through the writer under their own numbers.
        int sold = add(25 - i % 5, 1 + i % 2);
        sold += add(15 - i % 4, 1);
        sold += add(5 - i % 3, 1);
        while (a.voorraad + sold < 0)
            sold += add(2, 1);
        if (i == 0)
            add(1, -1); // a return
    }
    transaction.commit();

    // "Barcode genereren" goes on after the demo's in-house barcodes.
    RovenaSettings settings(db.dataFolder().isEmpty() ? Paths::settingsFile()
                                                      : db.dataFolder() + QStringLiteral("/rovena.ini"));
    if (!settings.exists(RovenaIni::OnderdelenBarcode))
        settings.write(RovenaIni::OnderdelenBarcode, QString::number(highestInHouseBarcode(db)));
}
