#pragma once

class Database;

// Stocktaking of two-wheelers and parts with the backup of the parts counts: tables and menu items.
void declareStocktaking();
// The demo shop's counts: a few bikes and parts, one of each counted one short. Made after the
// demo's sales, which change the stock the counts are taken of.
void fillStocktakingDemo(Database &db);
