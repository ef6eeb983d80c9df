#pragma once

class Database;

// Declares the tables of parts stock articles and the stock-mutation journal, and their menu openers.
void declarePartsStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillPartsDemo(Database &db);
