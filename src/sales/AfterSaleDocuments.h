#pragma once

// The service and warranty card layouts, the cards and the purchase declaration: tables, menu items and their after-sale steps.
void declareAfterSaleDocuments();
