#pragma once

// The wholesalers' catalogue readers and the ordering-system export: menu items.
void declareCatalogueReaders();
