#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

class Database;

// The invoice lines that go to the bookkeeping: every booking row not yet posted whose document is
// an invoice delivered on or before a date, with what the overview and both targets print of it.
// No widgets: the posting forms, the overview reports and the targets work from this one list.
namespace InvoicePosting
{

struct Line {
    // FACTRGL
    int verkoopNr = 0;
    int volgNr = 0;
    int klant = 0;
    int hoofdgroep = 0;
    int groep = 0;
    int subGroep = 0;
    Money prijs;
    Money korting;
    Money inkoopprijs;
    int btw = 0;
    // FACTUUR
    QDate datum;
    // KLANT
    QString voorNaam, naam, straat, hsNr, pc, plaats, kengetal, telefoon;
    // GROEP, SUBGROEP and the ledger account of the line
    QString groepNaam, subgroepNaam, account;
    // The sale line: RGL2WIEL (with its brand's name) for main group 1, else RGLONDER or RGLWERKP.
    QString artikelNr, merkNaam, type, uitvoering, kleur, soort, artikelSoort, frameHoogte, frameNr;
    QString slotmerk, slottype, slotNr, sleutelNr, verzekering, garantie, omschrijving;
    qint64 specificatieNr = 0;
    qint64 wielmaat = 0;
    // BETAAL of the invoice, on its first taken line only (0 and empty on the others).
    bool firstOfInvoice = false;
    Money betaald;
    QString betaalwijze;

    bool operator==(const Line &) const = default;
};

// The ledger account of a line: a two-wheeler's kind, ignoring case, chooses the group's account
// for new (Nieuw, Nw), used (Gebruikt, Gb, Gebr, Geb) or anything else (trade-ins); every other
// main group takes the group's account for new. Without a group there is no account.
QString ledgerAccount(int hoofdgroep, const QString &artikelSoort, const QString &rekNieuw,
                      const QString &rekGebruikt, const QString &rekInruil);

// The one statement select() runs, with its bound values (benchmarks run it bare beside select()).
struct Statement {
    QString sql;
    QVariantList params;
};
Statement selection(const QDate &upTo);

// The lines up to and including the delivery date, in VerkoopNr;VolgNr order. A header without
// a delivery date counts as delivered long ago.
QVector<Line> select(Database &db, const QDate &upTo);

// One invoice of the list: its lines and sums (an invoice's lines follow each other).
struct Invoice {
    int first = 0; // index of its first line in the list
    int count = 0;
    Money bedrag;   // sum of Prijs
    Money korting;  // sum of Korting
    Money betaald;  // paid, from its first line
    QString betaalwijze;
    Money teBetalen() const { return bedrag - korting; }
    Money openstaand() const { return teBetalen() - betaald; }
};
QList<Invoice> invoices(const QVector<Line> &lines);

struct Totals {
    Money bedrag, korting, teBetalen, betaald, openstaand;
};
Totals totals(const QList<Invoice> &invoices);

// Thrown when the rows shown changed before they were marked; nothing is marked then.
class ChangedMeanwhile : public std::runtime_error
{
public:
    ChangedMeanwhile() : std::runtime_error("changed meanwhile") {}
};
inline const QString ChangedMeanwhileMessage = QStringLiteral(
    "De factuurregels zijn gewijzigd, gefactureerd of doorgeboekt sinds het overzicht is gemaakt. Er is "
    "niets doorgeboekt; maak het overzicht opnieuw.");

// Sets the posted mark on exactly these rows, inside the caller's transaction, after checking that
// each is still as listed (unposted, same amounts, its invoice still taken by the same date):
// ChangedMeanwhile otherwise. progress is told the number of rows done.
void mark(Database &db, const QVector<Line> &lines, const QDate &upTo,
          const std::function<void(int done)> &progress = {});

} // namespace InvoicePosting

// Lines are moved in bulk as the list grows.
Q_DECLARE_TYPEINFO(InvoicePosting::Line, Q_RELOCATABLE_TYPE);
