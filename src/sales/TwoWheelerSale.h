#pragma once

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "stock/TwoWheelerStock.h"

#include <QDate>
#include <QString>
#include <optional>

class LineDialogOwner;

// The table work of a two-wheeler line, without any user interface: saving a new or changed line
// with its stock booking, and deleting one with the stock it took or brought. Each runs as one
// transaction together with the line's booking row and the header rewrite, so a failure anywhere
// leaves the line, the stock and the owner's line counter as they were. Refusals raise
// SalesDocuments::DocumentRefused with the Dutch text for the user. Each first locks the document's
// header and checks it is as the owner loaded it: one finished elsewhere meanwhile raises
// SalesDocuments::FinishedElsewhere before any bike moves.
namespace TwoWheelerSale
{

// The supplier key of traded-in bikes.
inline const QString TradeInKey = QStringLiteral("INR");
inline const QString TradeInKind = QStringLiteral("Inruil");

// The bike chosen was sold, or is another one now: the user chooses again.
inline const QString SoldMessage = BikeChangedMessage;
inline const QString TradeInSoldMessage = QStringLiteral(
    "De ingeruilde tweewieler is al verkocht of op een andere werkplek gewijzigd; de regel kan niet worden "
    "verwijderd.");
// Added to the engine's message when the trade-in's article or bike cannot be stored.
inline const QString NotStoredSuffix = QStringLiteral("Record kan niet worden opgeslagen!!");

// The bike data a line and a bike in SPECIFIC share.
struct Bike {
    QString frameNr, kenteken, meldCode, slotmerk, slottype, slotNr, tagId, sleutelNr;
    QDate datumAfgifte; // invalid: none
};

// A two-wheeler line as the dialog shows it.
struct SaleLine {
    QString kind; // ArtikelSoort: "Nieuw", "Gebruikt" or "Inruil"
    QString levKey, artikelNr;
    int specNr = 0;      // the bike sold (a new line); 0 when none was chosen
    // That bike's FrameNr and Datum as read when it was chosen: it is booked out only while it is
    // still the bike shown, not another one booked in under its number meanwhile.
    QString chosenFrameNr;
    QDate chosenReceived;
    Money purchasePrice; // that bike's Inkoopprys
    QString brand;       // the brand name; its MERKEN Nummer goes into the line
    QString group;       // the group name; its GROEP Nummer goes into the booking row
    int subGroup = 0;
    QString type, uitvoering, kleur, soort, framehoogte, wielmaat;
    Bike bike;
    Money price; // as shown: the trade-in value for a trade-in, which the line stores negated
    Money discount;
    int vat = 1;
    bool insurance = false;
    bool service = false;
    bool warranty = true; // with the service card, unless the shop's default says "NEE"
};

// What a save wrote.
struct Saved {
    int number = 0;   // the document the line went under
    int sequence = 0; // its VolgNr
    QString tradeInArticle; // a new trade-in: its article number under TradeInKey
    int tradeInSpecNr = 0;  // and its bike's SpecNr
};

// Writes a new line, or changes line changedSequence of the owner's document. A new line takes
// its VolgNr from the owner inside the transaction and gives it back when the transaction rolls
// back. A new trade-in books its bike in as a used article under TradeInKey (the smallest free
// number) with one bike; a new sale books its bike out, refused with SoldMessage when that bike
// is no longer in stock; a changed trade-in writes its bike data and value into its article and
// bike while the bike is in stock; a changed sale books nothing.
Saved save(Database &db, LineDialogOwner &owner, const SaleLine &line, std::optional<int> changedSequence);

// Deletes line sequence of the owner's document and undoes its stock booking: a sold bike comes
// back (SpecNr 1 when the line had none; a taken number moves on; Afdruk "N", so it gets a new
// label) and its article's Aantal + 1, or
// the article is made again; a trade-in's bike leaves stock with its article's Aantal - 1,
// refused with TradeInSoldMessage when that bike is gone already.
void remove(Database &db, LineDialogOwner &owner, int sequence);

// The smallest whole number from 1 up that is no article number under TradeInKey.
int firstFreeTradeInNumber(Database &db);

// Nummer of the MERKEN row whose Merk is exactly name; nothing when there is none.
std::optional<int> brandNumber(Database &db, const QString &name);
// Stores a new brand under the highest Nummer + 1 (a number taken meanwhile moves on); returns it.
int addBrand(Database &db, const QString &name);
// Nummer of the two-wheeler group (GROEP, Hoofdgroep 1) named name; nothing when there is none.
std::optional<int> groupNumber(Database &db, const QString &name);

} // namespace TwoWheelerSale
