#pragma once

#include <QString>

class Database;

// Declares the tables of two-wheeler articles, their bikes and the open order lines, and their menu openers.
void declareTwoWheelerStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillTwoWheelerDemo(Database &db);

// The number the next bike booked in under this article gets: the highest SpecNr of its bikes + 1,
// 1 when it has none (numbering starts again once all its bikes are gone). The article key is
// compared as stored. Two workstations may be given the same number: a caller holds the article's row
// lock while it books the bike in, or moves on to the next number when its insert clashes.
int nextSpecimenNumber(Database &db, const QString &artikelNr, const QString &levKey);

// The article form's own delete of a bike: the bike goes and the article's Aantal becomes the bikes
// left, in one transaction; returns that number.
int deleteBike(Database &db, const QString &levKey, const QString &artikelNr, int specNr);

// A bike sold: its row goes and the article's Aantal goes down by one, in one transaction, so a
// count that was already off (a sale without a chosen bike) stays off by as much. False, with
// nothing written, when that bike is not in stock.
bool sellBike(Database &db, const QString &levKey, const QString &artikelNr, int specNr);
