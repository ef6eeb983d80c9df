#pragma once

// The two-wheeler catalogue import and its two clean-ups: menu items.
void declareTwoWheelerCatalogueImport();
