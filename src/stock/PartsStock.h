#pragma once

#include <optional>

class Database;

// Declares the tables of parts stock articles and the stock-mutation journal, and their menu openers.
void declarePartsStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillPartsDemo(Database &db);

// An article's margin in percent of a purchase price: (selling − purchase) / (purchase / 100),
// rounded to cents. The VAT in the selling price is not removed. 0 without both prices or with a
// purchase price of 0.
double articleMargin(std::optional<double> selling, std::optional<double> purchase);
