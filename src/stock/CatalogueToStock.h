#pragma once

// Catalogue rows to parts stock and the parts clean-ups: menu items.
void declareCatalogueToStock();
