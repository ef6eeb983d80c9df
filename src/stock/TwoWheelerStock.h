#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <optional>


enum class KeyCase { AsStored, AnyCase };

// Declares the tables of two-wheeler articles, their bikes and the open order lines, and their menu openers.
void declareTwoWheelerStock();

// The demo shop's rows of those tables; tables that hold rows already are left alone.
void fillTwoWheelerDemo(Database &db);

// One lock order for a two-wheeler's two tables on every road: the article's 2WIELERS row first, then
// its bikes in SPECIFIC. Every write of bikes below takes a LockedBikeArticle, which only
// lockBikeArticle and createBikeArticle give, so no road can touch a bike before its article's row
// lock (a sale and a delivery of one article would otherwise wait for each other in a circle).
class LockedBikeArticle
{
public:
    // The article's key as stored.
    const QString &artikelNr() const { return m_artikelNr; }
    const QString &levKey() const { return m_levKey; }
    // Aantal as read under the lock (0 when empty).
    int aantal() const { return m_aantal; }

private:
    LockedBikeArticle(QString artikelNr, QString levKey, int aantal)
        : m_artikelNr(std::move(artikelNr)), m_levKey(std::move(levKey)), m_aantal(aantal)
    {
    }
    friend std::optional<LockedBikeArticle> lockBikeArticle(Database &, const QString &, const QString &, KeyCase);
    friend LockedBikeArticle createBikeArticle(Database &, const FieldValues &);
    QString m_artikelNr, m_levKey;
    int m_aantal = 0;
};

// Takes the article's row lock for the rest of the caller's transaction (FOR UPDATE on PostgreSQL;
// SQLite's write transaction holds the database) and gives its key as stored; nothing when there
// is no such article. AnyCase finds a key typed in any case (the first in key order), as the sale
// line and the deliveries match one. Call it inside a transaction.
std::optional<LockedBikeArticle> lockBikeArticle(Database &db, const QString &artikelNr, const QString &levKey,
                                                 KeyCase match = KeyCase::AnyCase);
// A new article row (values hold its key as ArtikelNr and LevKey), which its writer holds locked.
LockedBikeArticle createBikeArticle(Database &db, const FieldValues &values);
// The article's Aantal moved by delta.
void changeBikeCount(Database &db, const LockedBikeArticle &article, int delta);

// A bike as a form showed it: chosen by its number, known by its frame number and receipt date as
// they were read. Another workstation may sell that bike and book a new one in under the same
// number; what was shown tells the two apart.
struct ShownBike {
    int specNr = 0;
    QString frameNr;
    QDate received; // SPECIFIC.Datum; invalid when it had none
};
// The bike as it stands now, as a form reads it to show it; nothing when it is not in stock.
std::optional<ShownBike> readBike(Database &db, const QString &levKey, const QString &artikelNr, int specNr);

// Whether bike specNr of the article is in stock and still the one shown (frame number and receipt
// date); a bike known by its frame number alone (a sales line's, which keeps no receipt date)
// compares that only.
enum class Received { Compared, Ignored };
bool bikeIsAsShown(Database &db, const LockedBikeArticle &article, const ShownBike &shown,
                   Received received = Received::Compared);
// The bike shown out of stock when it is still that one; whether it went. Aantal is the caller's.
bool takeBikeOut(Database &db, const LockedBikeArticle &article, const ShownBike &shown,
                 Received received = Received::Compared);
// A bike into stock under specNr, or the next free number when that is taken; values hold its
// other fields. Returns the number it got. Aantal is the caller's.
int bookBikeIn(Database &db, const LockedBikeArticle &article, int specNr, FieldValues values);

// The number the next bike booked in under this article gets: the highest SpecNr of its bikes + 1,
// 1 when it has none (numbering starts again once all its bikes are gone). The article key is
// compared as stored. Two workstations may be given the same number: a caller holds the article's row
// lock while it books the bike in, or moves on to the next number when its insert clashes.
int nextSpecimenNumber(Database &db, const QString &artikelNr, const QString &levKey);

// The article form's own delete of the bike shown: the bike goes and the article's Aantal becomes
// the bikes left, in one transaction; returns that number. Nothing, with nothing written, when that
// bike is no longer in stock or no longer the one shown (BikeChangedMessage).
std::optional<int> deleteBike(Database &db, const QString &levKey, const QString &artikelNr, const ShownBike &shown);

// The bike shown sold: its row goes and the article's Aantal goes down by one, in one transaction,
// so a count that was already off (a sale without a chosen bike) stays off by as much. False, with
// nothing written, when that bike is not in stock or is no longer the one shown. A caller passes the
// SpecNr it chose with the FrameNr and Datum it read then (readBike, or its own read).
bool sellBike(Database &db, const QString &levKey, const QString &artikelNr, const ShownBike &shown);

// Told when a bike chosen by its number is gone or another one meanwhile.
inline const QString BikeChangedMessage =
    QStringLiteral("Deze tweewieler is op een andere werkplek verkocht of gewijzigd.\nKies de tweewieler opnieuw.");
