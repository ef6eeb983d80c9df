#pragma once

#include "platform/core/Money.h"
#include "platform/print/ReceiptPrinterJob.h"
#include "till/ReceiptStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The printed receipt of the till and the drawer streams that go without one. Kassabon::build is a
// pure function of the receipt, the till's settings, the payments and the clock, so every byte can
// be checked without a printer.
namespace Kassabon
{

struct Line {
    int aantal = 0;
    QString omschrijving;
    Money totaal;
    int btwCode = 0;
    Money btwBedr;
};

struct Payment {
    QString kind;
    Money amount;
};

// A receipt as its header and lines hold it.
struct Receipt {
    int bonnummer = 0;
    int kassaNr = 0;
    QString bediende; // the cashier's name
    QDate datum;
    QTime tijd;
    Money total;
    QList<Payment> payments; // three
    Money wisselgeld;
    QList<Line> lines;
};
// The receipt by number (any till, any status); an unknown number gives bonnummer 0.
Receipt load(Database &db, int bonnummer);

struct Print {
    QStringList kop, voet; // six each; empty lines are left out
    VatRates rates;
    bool logo = false;
    QString aantalNotas; // the copies (copies())
    QString bediende;    // the cashier's name on the receipt
    QList<Payment> payments;
    Money wisselgeld;
    // A copy shows its own title and the receipt's stored date and time, no change row, and never
    // opens the drawer.
    bool copy = false;
    QDateTime now; // the printing moment of a receipt that is no copy
};

// The receipt text of one copy.
QByteArray text(const Receipt &receipt, const Print &print);
// The documents of every copy: printer selected, initialised, the text, then the feed and cut,
// with the drawer pulse unless it is a copy. No copies of a sale still open the drawer.
ReceiptPrinterJob build(const Receipt &receipt, const Print &print);
// AANTALNOTAS as copies: a text that is no whole number counts as 1, a whole number is held to 0 to
// MaxCopies (a count outside that stops the till's start).
int copies(const QString &aantalNotas);

// The drawer after a sale without a receipt: printer selected, initialised, the drawer pulse.
ReceiptPrinterJob drawerAfterSale();
// The drawer of a no-sale receipt: one document.
ReceiptPrinterJob LadeOpenen();

inline const QString CutAndDrawerName = QStringLiteral(" Snij Papier + Openen lade + Reset kassabonprinter");
inline const QString CutName = QStringLiteral(" Snij Papier + Reset kassabonprinter");
inline const QString DrawerName = QStringLiteral(" Openen lade + Reset kassabonprinter");
inline const QString NoSaleDrawerName = QStringLiteral("Openen lade en Reset kassabonprinter");

} // namespace Kassabon
