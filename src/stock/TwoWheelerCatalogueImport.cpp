/*
 * Lists the bicycle catalogues of a folder, clears articles without stock out of 2WIELERS and
 * writes a demo catalogue. The list is built from the .ini definitions, and each row carries its
 * base name in Qt::UserRole for bikeCatalogueBase to read back. Clearing takes two calls:
 * bikeArticlesWithoutStock gives the keys, and deleteBikeArticlesWithoutStock tests each one again
 * before it deletes. Both build their SQL around the same WithoutStock condition, so what is
 * offered and what is removed follow one rule.
 */
#include "stock/TwoWheelerCatalogueImport.h"

#include "platform/core/TextEncoding.h"
#include "platform/db/Database.h"
#include "platform/sys/IniFile.h"
#include "shell/MenuForms.h"
#include "stock/BikeCatalogueFiles.h"
#include "stock/InlzCtTw.h"
#include "stock/OpCtTwAl.h"
#include "stock/OpscCtTw.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMultiHash>
#include <QProgressBar>

void declareTwoWheelerCatalogueImport()
{
    registerMenuForm<TInlezenTweeWielerCatalogieForm>(QStringLiteral("Inlezen1"));
    registerMenuForm<TOpschonenTweewielerCatalogiForm>(QStringLiteral("Opschonen1"));
    registerMenuForm<TOpschonenTweewielersAllesForm>(QStringLiteral("Opschonenalles1"));
}

void listBikeCatalogues(QListWidget *list, const QString &folder)
{
    const QDir dir(folder);
    // The "*.ini" filter guarantees the four-character ending that is cut off below.
    const QStringList definitions =
        dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : definitions) {
        const IniFile ini(dir.filePath(name));
        // The match is exact, so a definition with "fiets" or any other kind of catalogue is
        // passed over.
        if (ini.readString(QStringLiteral("INITIALISATIE"), QStringLiteral("Catalogus")) != QLatin1String("Fiets"))
            continue;
        // Giving the list as parent appends the item and hands it over to the list, which deletes
        // it.
        auto *item = new QListWidgetItem(ini.readString(QStringLiteral("INITIALISATIE"), QStringLiteral("Omschryving")),
                                         list);
        // "Batavus2027.ini" is kept as "Batavus2027", the base the catalogue's other files share.
        item->setData(Qt::UserRole, name.left(name.size() - 4));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this line also makes the
        // box visible.
        item->setCheckState(Qt::Unchecked);
    }
}

QString bikeCatalogueBase(QListWidget *list, int row)
{
    // The row must exist: item() gives null outside 0 to count() - 1, and the result is used at
    // once.
    return list->item(row)->data(Qt::UserRole).toString();
}

namespace
{

// An article without stock: Aantal exactly 0, no bikes left under it (a sale without a chosen bike
// can leave Aantal 0 with bikes in the shop) and no open order line, whose delivery could never be
// booked without it. On a row of 2WIELERS named a.
const QString WithoutStock = QStringLiteral(
    "a.\"Aantal\" = 0 AND NOT EXISTS (SELECT 1 FROM \"SPECIFIC\" s WHERE s.\"ArtikelNr\" = a.\"ArtikelNr\" AND "
    "s.\"LevKey\" = a.\"LevKey\") AND NOT EXISTS (SELECT 1 FROM \"BESTEL\" b WHERE b.\"ArtikelNr\" = "
    "a.\"ArtikelNr\" AND b.\"LevKey\" = a.\"LevKey\" AND SUBSTR(b.\"Open\", 1, 1) = 'J')");

} // namespace

// With the demo shop's data this gives ST-VICENZA and TR-FX3. GZ-MISS-GRACE has Aantal 0 and no
// bikes either, but its open order line keeps it out.
QList<BikeCatalogueFiles::ArticleKey> bikeArticlesWithoutStock(Database &db)
{
    QList<BikeCatalogueFiles::ArticleKey> keys;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT a.\"ArtikelNr\", a.\"LevKey\" FROM \"2WIELERS\" a WHERE %1 "
                                                      "ORDER BY a.\"ArtikelNr\", a.\"LevKey\"")
                                           .arg(WithoutStock)))
        keys << BikeCatalogueFiles::ArticleKey{row.value(0).toString(), row.value(1).toString()};
    return keys;
}

// The keys may come in any case. WithoutStock is written for a row named a, so the DELETE looks
// its own row up again under that name, which is why each key is bound twice.
int deleteBikeArticlesWithoutStock(Database &db, const QList<BikeCatalogueFiles::ArticleKey> &keys,
                                   QProgressBar *bar)
{
    // Asked again per row: stock booked meanwhile by another workstation keeps its article.
    static const QString remove = QStringLiteral("DELETE FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ? AND "
                                                 "EXISTS (SELECT 1 FROM \"2WIELERS\" a WHERE a.\"ArtikelNr\" = ? AND "
                                                 "a.\"LevKey\" = ? AND %1)")
                                      .arg(WithoutStock);
    // A maximum of at least 1 is needed for an empty list, because QProgressBar shows a range of 0
    // to 0 as a busy indicator.
    bar->setRange(0, qMax(1, int(keys.size())));
    bar->setValue(0);
    int deleted = 0;
    Transaction transaction = db.transaction();
    // The keys are matched ignoring case here, once, so each delete finds its row by the key itself
    // instead of comparing every article of the table.
    const auto folded = [](const QString &artikelNr, const QString &levKey) {
        // The null character keeps the two parts apart: without it "AB" with "C" and "A" with "BC"
        // would fold to the same text.
        return artikelNr.toUpper() + QChar(0) + levKey.toUpper();
    };
    // A multi-hash, because stored keys that differ only in case fold to one entry. Only rows with
    // Aantal 0 are loaded, since WithoutStock rejects the others anyway.
    QMultiHash<QString, BikeCatalogueFiles::ArticleKey> stored;
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT \"ArtikelNr\", \"LevKey\" FROM \"2WIELERS\" WHERE \"Aantal\" = 0"))) {
        const BikeCatalogueFiles::ArticleKey key{row.value(0).toString(), row.value(1).toString()};
        stored.insert(folded(key.artikelNr, key.levKey), key);
    }
    for (int i = 0; i < keys.size(); ++i) {
        // values() returns a list of its own, so the entries can be removed from the hash after
        // the loop.
        for (const BikeCatalogueFiles::ArticleKey &key : stored.values(folded(keys[i].artikelNr, keys[i].levKey)))
            deleted += db.exec(remove, {key.artikelNr, key.levKey, key.artikelNr, key.levKey});
        stored.remove(folded(keys[i].artikelNr, keys[i].levKey)); // a key listed twice deletes once
        // Refreshes after every 64th key and after the last: 130 keys move the bar to 64, 128 and
        // 130. User input is held back, so no click can start other work while the transaction is
        // open.
        if (i % 64 == 63 || i + 1 == keys.size()) {
            bar->setValue(i + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    transaction.commit();
    return deleted;
}

namespace
{

// Leaves an existing file untouched, and writes nothing when the file cannot be opened.
void writeNew(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
}

} // namespace

void writeTwoWheelerCatalogueDemoFiles(const QString &dataFolder)
{
    // cleanPath resolves the "..": a data folder "/shop/data" gives "/shop/catalogi/tweewielers".
    const QString folder = QDir::cleanPath(dataFolder + QStringLiteral("/../catalogi/tweewielers"));
    QDir().mkpath(folder);
    const QString ini = QDir(folder).filePath(QStringLiteral("Batavus2027.ini"));
    // Checked here because the definition is written through IniFile and not through writeNew.
    if (!QFile::exists(ini))
        IniFile(ini).writeStrings({{QStringLiteral("INITIALISATIE"), QStringLiteral("Catalogus"), QStringLiteral("Fiets")},
                                   {QStringLiteral("INITIALISATIE"), QStringLiteral("Omschryving"),
                                    QStringLiteral("Batavus stadsfietsen 2027")},
                                   {QStringLiteral("INITIALISATIE"), QStringLiteral("Modeljaar"), QStringLiteral("2027")},
                                   {QStringLiteral("INITIALISATIE"), QStringLiteral("Merk"), QStringLiteral("Batavus")},
                                   {QStringLiteral("INITIALISATIE"), QStringLiteral("Leverancier"),
                                    QStringLiteral("Batavus")}});
    // Each line names a field and its width in the text file, in the order of the columns. The
    // widths add up to 137 characters, and the lines built below must follow them exactly.
    writeNew(QDir(folder).filePath(QStringLiteral("Batavus2027.vld")),
             "ArtikelNr,15\r\nLevKey,3\r\nType,25\r\nFramehoogte,3\r\nWielmaat,3\r\nKleur,25\r\n"
             "Inkoopprys,9\r\nVerkoopprys,9\r\nSoort,25\r\nUitvoering,20\r\n");
    // Twelve city bikes; the first is the demo shop's Mambo, which is in stock.
    struct Bike {
        const char *nr, *type, *frame, *colour, *buy, *sell, *kind, *model;
    };
    const Bike bikes[] = {
        {"BT-MAMBO-N7", "Mambo N7", "53", "Blauw", "455,00", "729,00", "Damesfiets", "Dames"},
        {"BT-AMSTEL-D3", "Amstel N3 dames", "50", "Zwart", "395,00", "649,00", "Stadsfiets", "Dames"},
        {"BT-AMSTEL-H3", "Amstel N3 heren", "57", "Zwart", "395,00", "649,00", "Stadsfiets", "Heren"},
        {"BT-AMSTEL-D7", "Amstel N7 dames", "53", "Grijs", "445,00", "729,00", "Stadsfiets", "Dames"},
        {"BT-AMSTEL-H7", "Amstel N7 heren", "57", "Grijs", "445,00", "729,00", "Stadsfiets", "Heren"},
        {"BT-GRACHT-D", "Gracht Classic dames", "53", "Creme", "365,00", "599,00", "Omafiets", "Dames"},
        {"BT-GRACHT-H", "Gracht Classic heren", "61", "Zwart", "365,00", "599,00", "Opafiets", "Heren"},
        {"BT-PLEIN-N3", "Plein N3 lage instap", "49", "Mintgroen", "415,00", "679,00", "Stadsfiets", "Dames"},
        {"BT-KADE-N8", "Kade N8 tour", "57", "Donkerblauw", "520,00", "849,00", "Stadsfiets", "Heren"},
        {"BT-SINGEL-D", "Singel transport dames", "53", "Zwart", "470,00", "769,00", "Transportfiets", "Dames"},
        {"BT-SINGEL-H", "Singel transport heren", "57", "Zwart", "470,00", "769,00", "Transportfiets", "Heren"},
        {"BT-DAM-26", "Dam 26 inch tiener", "46", "Rood", "310,00", "499,00", "Stadsfiets", "Meisjes"},
    };
    QString lines;
    // A negative width pads on the right and a positive one on the left, so "455,00" becomes three
    // spaces and the price. arg() pads but never cuts: a value longer than its field would shift
    // everything after it.
    for (const Bike &b : bikes)
        lines += QStringLiteral("%1%2%3%4%5%6%7%8%9%10\r\n")
                     .arg(QString::fromLatin1(b.nr), -15)
                     .arg(QStringLiteral("BAT"), -3)
                     .arg(QString::fromLatin1(b.type), -25)
                     .arg(QString::fromLatin1(b.frame), -3)
                     .arg(QStringLiteral("28"), -3)
                     .arg(QString::fromLatin1(b.colour), -25)
                     .arg(QString::fromLatin1(b.buy), 9)
                     .arg(QString::fromLatin1(b.sell), 9)
                     .arg(QString::fromLatin1(b.kind), -25)
                     .arg(QString::fromLatin1(b.model), -20);
    // Windows-1252 has one byte per character, so the widths counted in characters also hold in
    // bytes.
    writeNew(QDir(folder).filePath(QStringLiteral("Batavus2027.txt")), TextEncoding::toWindows1252(lines));
}
