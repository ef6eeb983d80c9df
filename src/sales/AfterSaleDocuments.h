#pragma once

class Database;

// The service and warranty card layouts, the cards and the purchase declaration: tables, menu items and their after-sale steps.
void declareAfterSaleDocuments();

// The demo shop's layouts: a bicycle service card with the delivery service and four turns, a
// moped service card in kilometres and a warranty card. Only into an empty SERVICE.
void fillAfterSaleDemo(Database &db);
