#pragma once

#include "platform/core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class Database;

// The invoice lines that go to the bookkeeping: every booking row not yet posted whose document is
// an invoice delivered on or before a date, with what the overview and both targets print of it.
// No widgets: the posting forms, the overview reports and the targets work from this one list.
namespace InvoicePosting
{

// The RGL2WIEL row of a line, with its brand's name.
struct TwoWheeler {
    QString artikelNr, merkNaam, type, uitvoering, kleur, soort, artikelSoort, frameHoogte, frameNr;
    QString slotmerk, slottype, slotNr, sleutelNr, verzekering, garantie;
    // Empty when the row holds no number (a trade-in's wheel size, say).
    std::optional<qint64> specificatieNr;
    std::optional<qint64> wielmaat;

    bool operator==(const TwoWheeler &) const = default;
};

struct Line {
    // FACTRGL
    int verkoopNr = 0;
    int volgNr = 0;
    std::optional<int> klant; // this, groep and btw are empty when the row holds no number
    int hoofdgroep = 0;
    std::optional<int> groep;
    int subGroep = 0;
    Money prijs;
    Money korting;
    Money inkoopprijs;
    std::optional<int> btw;
    // FACTUUR
    QDate datum;
    // KLANT
    QString voorNaam, naam, straat, hsNr, pc, plaats, kengetal, telefoon;
    // GROEP, SUBGROEP and the ledger account of the line
    QString groepNaam, subgroepNaam, account;
    // The sale line: RGLONDER or RGLWERKP (main group 3) for its text; RGL2WIEL apart, see bike().
    QString omschrijving;
    // BETAAL of the invoice, on its first taken line only (0 and empty on the others).
    bool firstOfInvoice = false;
    Money betaald;
    QString betaalwijze;

    // The two-wheeler's values, all empty for a line without them. Only the few lines that have
    // them carry them, which halves the size of a line in a long list.
    const TwoWheeler &bike() const { return m_bike.values(); }
    void setBike(std::shared_ptr<const TwoWheeler> bike) { m_bike.set(std::move(bike)); }

    bool operator==(const Line &) const = default;

private:
    // Held apart, compared by its values.
    class Bike
    {
    public:
        const TwoWheeler &values() const { return m_values ? *m_values : None; }
        void set(std::shared_ptr<const TwoWheeler> values) { m_values = std::move(values); }
        bool operator==(const Bike &o) const { return values() == o.values(); }

    private:
        static inline const TwoWheeler None{};
        std::shared_ptr<const TwoWheeler> m_values;
    };
    Bike m_bike;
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

// The rows listed (VerkoopNr, VolgNr) as select() reads them, posted or not, in the same order:
// a run's lines read again from the rows it marked. A listed row that is no longer an invoice's
// is left out.
QVector<Line> selectListed(Database &db, const QList<std::pair<int, int>> &listed);

// One invoice of the list: its lines and sums (an invoice's lines follow each other).
struct Invoice {
    int first = 0; // index of its first line in the list
    int count = 0;
    Money bedrag;  // sum of Prijs
    Money korting; // sum of Korting
    Money betaald; // paid, from its first line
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

// Sets the posted mark on exactly these rows, inside the caller's transaction: locks the listed
// invoices' headers first (in ascending number, as every write on a document locks its header) and
// marks a row only while it is still as listed (unposted, the same booking values, its invoice
// still taken by the same date and paid as it was): ChangedMeanwhile when any listed row is not,
// and then nothing is marked, so a posting never takes an invoice another workstation posted or
// changed meanwhile. Rows not listed keep their mark. progress is told the number of rows done.
void mark(Database &db, const QVector<Line> &lines, const QDate &upTo,
          const std::function<void(int done)> &progress = {});

// The statements mark() runs, in order, each with the number of rows it must mark (the lock of the
// headers: the number of invoices it must find); benchmarks run them bare beside it. The rows are
// marked by their range first, and through the list only when the range found them changed.
struct MarkStatement {
    enum class Kind {
        LockHeaders, // its one value counts the headers locked
        // SQLite: the rows the range mark would mark, which must be the listed ones as listed
        ReadRange,
        // The rows marked by the range of the listed invoices and the selection's rule; on
        // PostgreSQL it gives the rows marked with their values, which must be the listed ones
        MarkRange,
        // Through the list, only when the range found the rows changed
        MarkList
    };
    Statement statement;
    qsizetype rows = 0;
    Kind kind = Kind::MarkList;
};
QList<MarkStatement> markStatements(bool postgres, const QVector<Line> &lines, const QDate &upTo);

} // namespace InvoicePosting

// Lines are moved in bulk as the list grows.
Q_DECLARE_TYPEINFO(InvoicePosting::Line, Q_RELOCATABLE_TYPE);
