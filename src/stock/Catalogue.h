#pragma once

class Database;

// Declares the tables of the wholesalers' catalogue rows and of the parts stock articles (which the
// article look-ups search), and their menu openers.
void declareCatalogue();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillCatalogueDemo(Database &db);
