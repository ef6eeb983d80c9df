#pragma once

#include "cashoffice/CashReportText.h"
#include "platform/core/Money.h"
#include "platform/db/TableDef.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <array>
#include <optional>

class Database;
class Table;

// The day, week, month and year reports of the till: what a period took per payment kind, the
// receipts removed, the cash put in and out, the turnover per main group, group and subgroup and
// the VAT per rate, gathered from every till's receipts and laid out for the receipt printer.
namespace CashPeriod
{

enum class Kind { Day, Week, Month, Year };

struct Period {
    Kind kind = Kind::Day;
    QDate from, to;     // both included
    QString titleValue; // the date text, the week number, the month's name or the year
};
// Monday to Sunday of ISO week `week` of ISO year `year`; nothing for a week the year lacks.
std::optional<Period> isoWeek(int year, int week);
Period month(int year, int month, const QString &name);
Period year(int year);
Period day(const QDate &date);

struct GroupRow {
    int hoofdgroep = 0, groep = 0, subgroep = 0;
    int klanten = 0; // receipts with a line of this main group, group and subgroup
    qint64 aantal = 0;
    Money bedrag;
};

struct CashRow {
    QString inUit, omschrijving;
    Money bedrag;
};

struct Totals {
    std::array<Money, 12> perKind{}; // in the payment kinds' fixed order
    int removed = 0;
    Money removedSum;
    QList<CashRow> cash; // the period's in/out rows in date order
    QList<GroupRow> groups;
    Money basisNul, basisHoog, btwHoog, basisLaag, btwLaag;
    QHash<int, QString> groupNames, subgroupNames;
};

// The rates of VAT codes 1 (high) and 2 (low).
struct Rates {
    double btw1 = 0, btw2 = 0;
};
// BTW1 and BTW2 of section FINANCIEEL; nothing, and the message, when either is no number.
std::optional<Rates> readRates(QString &message);

// The subgroup totals of one report: a scratch table of this connection, so that reports made at
// the same moment on other workstations, or by the sale's own scratch table, never meet.
class Gathering : public QObject
{
    Q_OBJECT
public:
    static const QString Name; // "TempTabKassa"
    // Hoofdgroep, Groep, Subgroep (the unique key WerkIndex), Bedrag, Aantal, Klanten.
    static TableDef definition();

    explicit Gathering(Database &db, QObject *parent = nullptr);
    ~Gathering() override;

    // Creates the scratch table empty, replacing one left behind.
    void PrepareTables();
    // Drops it; a table that is not there is no failure.
    void DestroyTables();

    // Reads the period from every till: its receipts by date, their lines, the in/out rows and,
    // for a day, the sessions' start balances, which make the "Kontant" total what the drawers
    // should hold. The subgroup rows go into the scratch table; TempTable is open on them after.
    Totals gather(const Period &period);

    Table *TempTable;

private:
    Database &m_db;
};

// The report's text, from the logo to its last empty line.
QByteArray reportText(const Period &period, const Totals &totals, const Rates &rates,
                      const CashReportText::Settings &settings, const QDateTime &now);

} // namespace CashPeriod
