#pragma once

// Barcode labels for parts: menu item.
void declareBarcodeLabels();
