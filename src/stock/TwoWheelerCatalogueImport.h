#pragma once

#include <QString>

class QListWidget;

// The two-wheeler catalogue import and its two clean-ups: menu items.
void declareTwoWheelerCatalogueImport();

// Fills the check list with the catalogues of the folder whose definition is exactly "Fiets", in
// file-name order, each unticked, showing its description; the row keeps its base name.
void listBikeCatalogues(QListWidget *list, const QString &folder);
QString bikeCatalogueBase(QListWidget *list, int row);

// The demo shop's catalogue of city bikes in the catalogue folder of the data folder's root; files
// already there are left alone.
void writeTwoWheelerCatalogueDemoFiles(const QString &dataFolder);

class Database;
class QProgressBar;
namespace BikeCatalogueFiles { struct ArticleKey; }

// The articles without stock, in key order: Aantal exactly 0, no bikes left under them and no open
// order line.
QList<BikeCatalogueFiles::ArticleKey> bikeArticlesWithoutStock(Database &db);
// Deletes, in one transaction, each listed article (its key compared ignoring case) that is without
// stock at that moment; the bar advances one step per key. Returns the number deleted.
int deleteBikeArticlesWithoutStock(Database &db, const QList<BikeCatalogueFiles::ArticleKey> &keys,
                                   QProgressBar *bar);
