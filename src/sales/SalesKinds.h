#pragma once

#include <QString>
#include <QStringList>

// The one place that tells the kinds of sales lines and booking rows apart. Rows of older program
// versions carry short forms, so every reader asks here instead of comparing texts itself.
namespace SalesKinds
{
// RGL2WIEL.ArtikelSoort of a trade-in: "Inruil", or the older "Inr" and "In".
bool isTradeIn(const QString &artikelSoort);
// Those texts, for a statement that selects trade-in lines.
const QStringList &tradeInKinds();
// RGL2WIEL.ArtikelSoort of a used bike: "Gebruikt", or the older "Gebr", "Geb" and "Gb".
bool isUsed(const QString &artikelSoort);
// Those texts, and those of a new bike ("Nieuw", "Nw"), for a statement that selects by kind.
const QStringList &usedKinds();
const QStringList &newKinds();

// A booking row (FACTRGL.Boeking) posted to the bookkeeping: "J" or "j". One posted row locks its
// whole document. The bookkeeping export selects its rows with the same values, so a row this
// program treats as posted is never posted a second time.
bool isPostedBooking(const QString &boeking);
const QStringList &postedBookingValues();

// The same tests with the case chosen: the bookkeeping posting compares kinds ignoring case.
// RGL2WIEL.ArtikelSoort of a new bike: "Nieuw", or the older "Nw".
bool isNew(const QString &artikelSoort, Qt::CaseSensitivity cs = Qt::CaseSensitive);
bool isUsed(const QString &artikelSoort, Qt::CaseSensitivity cs);
bool isTradeIn(const QString &artikelSoort, Qt::CaseSensitivity cs);
} // namespace SalesKinds
