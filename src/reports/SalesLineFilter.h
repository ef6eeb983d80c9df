#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// What a sales report of invoiced two-wheeler lines was asked for: the period as typed and as
// dates, the five kinds of sale, and the group, subgroup and brand by number (nullopt: "Alle")
// with the texts the form showed, which the page header repeats.
struct SalesReportSelection {
    // The five kinds of sale, as bits of the kinds a form shows.
    enum Kind { Particulier = 1, Doorlevering = 2, Nieuw = 4, Gebruikt = 8, GebruiktIngenomen = 16 };
    static constexpr int AllKinds = Particulier | Doorlevering | Nieuw | Gebruikt | GebruiktIngenomen;

    QString fromText;
    QString toText;
    QDate from;
    QDate to;

    bool particulier = true;
    bool doorlevering = true;
    bool nieuw = true;
    bool gebruikt = true;
    bool gebruiktIngenomen = false;
    int shownKinds = AllKinds; // the options line names these alone

    QString groepText = QStringLiteral("Alle");
    QString subGroepText = QStringLiteral("Alle");
    QString merkText = QStringLiteral("Alle");
    std::optional<int> groep;
    std::optional<int> subGroep;
    std::optional<int> merk;
    QString type;
};

// "Particulier(ja)/Doorlevering(nee)/Nieuw(ja)/Gebruikt(ja)/Gebruikt ingenomen(nee)", of the
// kinds the form shows.
QString salesOptionsLine(const SalesReportSelection &selection);

// The row test of the sales reports as one bound statement over a table of sale lines (the
// two-wheeler lines RGL2WIEL unless a report names another) as R, its document header FACTUUR as F
// (joined: a line without one is never an invoice) and its booking row FACTRGL as G (left joined: a
// missing booking row reads as price 0). A line is kept when, of the steps the report takes:
//   1 its delivery day lies in the period, both ends included;
//   2 its document is an invoice (Status above 0);
//   3 "Particulier" is ticked, or the document is no private sale;
//   4 "Nieuw" is ticked, or the line is no new bike;
//   5 "Doorlevering" is ticked, or the document is no supply ("B");
//   6 "Gebruikt verkocht" is ticked, or the line is no used bike sold (price 0 or more);
//   7 "Gebruikt ingenomen" is ticked, or the line is no used bike taken in (price below 0);
//   8 no group is chosen, or the booking row's group is the one chosen;
//   9 no subgroup is chosen, or the booking row's subgroup is the one chosen;
//  10 no brand is chosen, or the line's brand number is the one chosen;
//  11 the type is blank, or the line's type starts with it, ignoring case.
// Kinds and document kinds compare ignoring case; a used bike is any used or trade-in kind, old
// short forms included. Steps 4, 6, 7, 10 and 11 read columns of the two-wheeler lines (kind,
// brand, type), so a report over other lines leaves them out.
class SalesLineFilter
{
public:
    // Which document kinds the unticked "Particulier" leaves out: "P" alone, or "P" and the
    // repair notes ("Particulier") too.
    enum class PrivateSales { POnly, PAndRepairNotes };
    enum Step { Period = 1, Invoice, Private, New, Supply, UsedSold, TakenIn, Group, Subgroup, Brand, Type };
    // A set of steps: step(Supply) | upTo(Private).
    using Steps = unsigned;
    static constexpr Steps step(Step s) { return 1u << s; }
    static constexpr Steps upTo(Step last) { return (step(last) << 1) - step(Period); }

    SalesLineFilter(const Database &db, const SalesReportSelection &selection, Steps steps,
                    PrivateSales privateSales);

    // "RGL2WIEL R JOIN FACTUUR F ... LEFT JOIN FACTRGL G ...", or another line table as R.
    static QString fromClause(const QString &lineTable = QStringLiteral("RGL2WIEL"));
    // The conditions, joined by AND, with their values in params().
    const QString &where() const { return m_where; }
    const QVariantList &params() const { return m_params; }

private:
    void add(const QString &condition, const QVariantList &values = {});

    QString m_where;
    QVariantList m_params;
};

// True when the table holds any row at all: a sales report over no lines prints nothing.
bool anyRows(Database &db, const QString &table);
// anyRows of RGL2WIEL.
bool anyTwoWheelerLines(Database &db);
