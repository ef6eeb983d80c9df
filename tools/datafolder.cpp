// Makes a data folder for the program, outside the program itself:
//   rovena-datafolder --demo-if-missing      the demo shop in the alias's data folder, unless that
//                                            folder already holds the tables
//   rovena-datafolder --new "Shop" [folder]  an empty data folder with just the tables and the
//                                            company record, for a real installation; without a
//                                            folder, where the alias points (on PostgreSQL: the
//                                            alias's database on the server)
#include "app/Modules.h"
#include "cashoffice/CashOfficeModule.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "reports/MailingDemo.h"
#include "reports/PostingRuns.h"
#include "sales/SalesModule.h"
#include "stock/CatalogueReaders.h"
#include "stock/StockModule.h"
#include "stock/TwoWheelerCatalogueImport.h"
#include "till/TillModule.h"
#include "workshop/WorkshopModule.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/Paths.h"
#include "shell/RestoreJournal.h"
#include "shell/ShopSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace
{
void print(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The tables and the shop's own records in the data folder of this connection, and the shop's
// starting settings in rovena.ini of the data folder.
void fill(Database &db, const QString &dataFolder, const QString &shopName, bool demo)
{
    FilePermissions::makePrivateFolder(QDir(dataFolder).filePath(QStringLiteral("TempUpd")));
    // The folder of drive C, where the policy file, the exports and the till's settings go.
    Paths::makeDriveFolder(QLatin1Char('C'));
    Transaction tx = db.transaction();
    for (const TableDef &def : TableDefs::all())
        db.createTable(def);
    addShopCompany(db, shopName, demo);
    fillShopSettingsTables(db, demo);
    writeDeliveredMainGroups(db);
    if (demo) {
        fillMasterDataDemo(db);
        fillStockDemo(db);
        fillSalesDemo(db);
        fillWorkshopDemo(db);
        fillInsuranceDemo(db);
        fillTillDemo(db);
        fillCashOfficeDemo(db);
        fillPostingDemo(db);
    }
    tx.commit();
    writeStartingSettingsFile(dataFolder, shopName, demo);
    if (demo) {
        writeCatalogueReaderDemoFiles(dataFolder);
        writeTwoWheelerCatalogueDemoFiles(dataFolder);
        writeTillDemoPrinter(dataFolder);
        writeMailingDemoLetters(dataFolder);
    }
}

// A restore stopped halfway is finished first, as the program's start does; a folder that lost
// its database while TempUpd holds one stops the tool (RestoreJournal::Failure) before a new shop
// takes the old one's place.
bool sqliteFolderHasTables(const QString &folder)
{
    const QString recovered = RestoreJournal::recover(ConnectionSettings::sqlite(folder));
    if (!recovered.isEmpty())
        print(QString(recovered).replace(u'\r', u'\n'));
    return QFileInfo::exists(folder + QStringLiteral("/rovena.sqlite"));
}

bool isPostgres(const EngineSettings::Alias &alias)
{
    return alias.driver.trimmed().compare(QLatin1String("POSTGRES"), Qt::CaseInsensitive) == 0;
}

// A shop on the server already: its company record exists.
bool hasShop(Database &db)
{
    return db.tableExists(QStringLiteral("BEDRIJF")) &&
           db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"BEDRIJF\"")).toInt() > 0;
}
} // namespace

int main(int argc, char **argv)
{
    FilePermissions::restrictNewFiles();
    QCoreApplication app(argc, argv);
    declareModules();
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--demo-if-missing")) {
            const EngineSettings::Alias alias = EngineSettings::ensureDefaultAlias();
            if (!isPostgres(alias) && sqliteFolderHasTables(alias.path))
                return 0;
            auto db = Database::openAlias(QStringLiteral("Rovena"));
            if (isPostgres(alias) && hasShop(*db))
                return 0;
            fill(*db, alias.path, QStringLiteral("Rijwielhandel De Demo"), true);
            print(QStringLiteral("Demowinkel aangemaakt in %1").arg(alias.path));
            return 0;
        }
        if (args.value(0) == QLatin1String("--new") && !args.value(1).trimmed().isEmpty()) {
            const EngineSettings::Alias alias = EngineSettings::ensureDefaultAlias();
            if (args.size() < 3 && isPostgres(alias)) {
                auto db = Database::openAlias(QStringLiteral("Rovena"));
                if (hasShop(*db)) {
                    print(
                        QStringLiteral("De database van de alias bevat al gegevens; er is niets veranderd."));
                    return 1;
                }
                fill(*db, alias.path, args.value(1).trimmed(), false);
                print(QStringLiteral("Lege database aangemaakt op de server, instellingen in %1")
                          .arg(alias.path));
                return 0;
            }
            const QString folder = args.value(2, alias.path);
            if (sqliteFolderHasTables(folder)) {
                print(QStringLiteral("De map %1 bevat al gegevens; er is niets veranderd.").arg(folder));
                return 1;
            }
            FilePermissions::makePrivateFolder(folder);
            Database db(ConnectionSettings::sqlite(folder));
            fill(db, folder, args.value(1).trimmed(), false);
            print(QStringLiteral("Lege gegevensmap aangemaakt in %1").arg(folder));
            return 0;
        }
    } catch (const std::exception &e) {
        print(QString::fromStdString(e.what()));
        return 1;
    } catch (const RestoreJournal::Failure &f) {
        print(QString(f.message).replace(u'\r', u'\n'));
        return 1;
    }
    print(QStringLiteral("Gebruik: rovena-datafolder --demo-if-missing\n"
                         "         rovena-datafolder --new \"Naam van de winkel\" [map]"));
    return 2;
}
