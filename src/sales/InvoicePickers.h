#pragma once

// The invoice look-ups, the duplicate and credit pickers, the payments and the payment overview: menu items.
void declareInvoicePickers();
