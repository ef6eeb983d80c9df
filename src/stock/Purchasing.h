#pragma once

class Database;

// Two-wheeler purchase orders, the order advice and deliveries: tables and menu items.
void declarePurchasing();

// The demo shop's rows of these forms.
void fillPurchasingDemo(Database &db);
