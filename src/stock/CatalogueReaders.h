#pragma once

#include <QString>

// The wholesalers' catalogue readers and the ordering-system export: menu items.
void declareCatalogueReaders();

// The demo shop's catalogue files: an inserting and an updating wholesaler's catalogue in the
// parts catalogue folder under the data folder's parent, and an ordering-system export in the
// folder the settings file names (set to one beside them when it names none). Files that exist
// are left alone.
void writeCatalogueReaderDemoFiles(const QString &dataFolder);
