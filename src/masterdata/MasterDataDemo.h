#pragma once

class Database;

// The three main groups every data folder is delivered with (1 "Tweewielers", 2 "Onderdelen en
// accessoires", 3 "Werkplaats"); rows already there are kept.
void writeDeliveredMainGroups(Database &db);

// The demo shop's master data: groups and subgroups under each main group with their ledger
// accounts, brands, suppliers, locks, thirty customers and the places of their postcodes. Tables
// that hold rows already are left alone.
void fillMasterDataDemo(Database &db);
