#pragma once

#include <QString>

class Database;

// Declares the tables of two-wheeler articles, their bikes and the open order lines, and their menu openers.
void declareTwoWheelerStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillTwoWheelerDemo(Database &db);

// The number the next bike booked in under this article gets: the highest SpecNr of its bikes + 1,
// 1 when it has none (numbering starts again once all its bikes are gone). The article key is
// compared as stored.
int nextSpecimenNumber(Database &db, const QString &artikelNr, const QString &levKey);
