#pragma once

class Database;

// Declares the tables of two-wheeler articles, their bikes and the open order lines, and their menu openers.
void declareTwoWheelerStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillTwoWheelerDemo(Database &db);
