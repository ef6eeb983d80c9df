#pragma once

// Stocktaking of two-wheelers and parts with the backup of the parts counts: tables and menu items.
void declareStocktaking();
