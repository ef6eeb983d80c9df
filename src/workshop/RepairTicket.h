#pragma once

#include "platform/core/Money.h"
#include "platform/core/Result.h"
#include "platform/print/ReceiptEncoding.h"
#include "platform/print/ReceiptPrinterJob.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The repair ticket on the 40-column receipt printer: an order ticket, receipt ticket, quotation or
// repair note of one repair document, built from plain values so the same input always gives the
// same bytes. The caller sends the job (ReceiptPrinterJob::print) and shows its message.
namespace RepairTicket
{

// The document kinds of the workshop document dialog, in its order.
enum class Kind { GeenBon, Opdrachtbon, Ontvangstbon, Prijsopgave, Nota };

// A labour line (RGLWERKP) or part line (RGLONDER).
struct Line {
    int volgNr = 0; // the lines print in VolgNr order
    QString omschrijving;
    Money prys;
    int btw = 0; // VAT code: 0 none, 1 high (BTW1), 2 low (BTW2)
};

// The KLANT fields the ticket shows.
struct Customer {
    int nummer = 0;
    QString voorNaam, naam, straat, hsnr, pc, plaats, kengetal, telefoon;
};

struct Document {
    Kind kind = Kind::GeenBon;
    int orderNummer = 0;
    int factuurNummer = 0; // the invoice number a "Nota" prints; unused by the other kinds
    QString reparatieNummer;
    QDate reparatieDatum;
    QString monteur; // the mechanic's name
    Customer klant;
    QString frameNr, kenteken, merk, type;
    QList<Line> arbeid;    // labour lines
    QList<Line> materiaal; // part lines
    QString extraTekst;    // the closing text; nothing when empty
};

// The ticket's settings of rovena.ini ([WERKPLAATS], [FINANCIEEL]) and the printer's code page.
struct Settings {
    QStringList kop;  // KOP1 to KOP6 as stored; empty ones print nothing
    QStringList voet; // VOET1 to VOET6
    // AANTALNOTAS as a whole number: the copies of a "Nota"; below 1 or nothing prints one.
    std::optional<int> aantalNotas = 1;
    bool arbeidsloon = false; // ARBEIDSLOON "JA": labour lines show their amounts
    bool logoOpBon = false;   // LOGOOPBON "JA": the stored logo heads the ticket
    double btw1 = 0;          // BTW1, the high rate in percent
    double btw2 = 0;          // BTW2, the low rate
    ReceiptCodePage codePage = ReceiptCodePage::Cp858;
};

// Reads the settings from the data folder's rovena.ini and the engine settings. Fails, with the
// message to show, when BTW1 or BTW2 is no number or AANTALNOTAS a whole number outside 0 to
// MaxCopies; then nothing should be printed or taken.
Result readSettings(Settings &settings);

// How many copies the kind prints: AANTALNOTAS for a "Nota", else one; none for "Geen bon".
int copies(Kind kind, const Settings &settings);

// The ticket's own bytes (the document "Kassabonregels") with now as its print date and time.
QByteArray ticketLines(const Document &document, const Settings &settings, const QDateTime &now);

// Every document of every copy, in the order sent: per copy the printer selected, initialised, the
// ticket, feed, cut and reset. Empty for "Geen bon".
ReceiptPrinterJob build(const Document &document, const Settings &settings, const QDateTime &now);

} // namespace RepairTicket
