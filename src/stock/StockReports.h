#pragma once

// The stock reports and the parts order advice: menu items.
void declareStockReports();
