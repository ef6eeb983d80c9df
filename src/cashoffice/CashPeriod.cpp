/*
 * Works out what the tills took in a period and lays it out as receipt text. A Period comes from
 * one of the four small makers, Gathering::gather() reads the rows between its two dates into a
 * Totals, and reportText() turns that, with the rates from readRates(), into bytes without
 * touching the database. The subgroup rows pass through a scratch table on the way, from which
 * they come back sorted. The period's kind matters beyond the titles: for a day the cash figure is
 * a drawer balance, otherwise it is cash received.
 */
#include "cashoffice/CashPeriod.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "shell/RovenaIni.h"
#include "till/PaymentKinds.h"
#include "till/ReceiptStore.h"
#include "till/TillTables.h"

#include <QMap>
#include <set>
#include <tuple>

namespace
{

// NULL counts as nothing, so an unfilled amount leaves a sum as it was.
Money money(const QVariant &value)
{
    return value.isNull() ? Money() : Money::fromDouble(value.toDouble());
}

// Puts a date in the form the database keeps for a date column, so that the range comparisons in
// the queries hold.
QVariant dateParam(Database &db, const QDate &date)
{
    return db.toDb(FieldDef::date(QStringLiteral("Datum")), date);
}

// Number to name for a whole table. Of rows with the same number the first one read stays, and a
// NULL number is read as 0.
QHash<int, QString> names(Database &db, const char *table, const char *key)
{
    QHash<int, QString> found;
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(q(key), q("Naam"), q(table))))
        if (!found.contains(row[0].toInt()))
            found.insert(row[0].toInt(), row[1].toString());
    return found;
}

using Triple = std::tuple<int, int, int>;

} // namespace

namespace CashPeriod
{

// 4 January always lies in ISO week 1, so the Monday of its week is where the year's counting
// starts. For 2025 it is a Saturday, day 6: 1 - 6 gives five days back, 30-12-2024, and each
// further week adds seven.
std::optional<Period> isoWeek(int year, int week)
{
    if (week < 1 || week > 53)
        return std::nullopt;
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek() + 7 * (week - 1));
    int isoYear = 0;
    // Asks the found Monday for its own week, which catches a week 53 the year lacks: for 2025 it
    // lands on 29-12-2025, which is week 1 of 2026.
    if (monday.weekNumber(&isoYear) != week || isoYear != year)
        return std::nullopt;
    return Period{Kind::Week, monday, monday.addDays(6), QString::number(week)};
}

Period month(int year, int month, const QString &name)
{
    const QDate first(year, month, 1);
    // One less than the month's length, as the first day counts too: in February 2024 1 + 28 gives
    // the 29th. The name goes into the title only.
    return Period{Kind::Month, first, first.addDays(first.daysInMonth() - 1), name};
}

Period year(int year)
{
    return Period{Kind::Year, QDate(year, 1, 1), QDate(year, 12, 31), QString::number(year)};
}

Period day(const QDate &date)
{
    return Period{Kind::Day, date, date, DutchFormat::date(date)};
}

// Stops at the first rate that is no number, quoting the stored text in the message. The message
// is left alone on success, so look at it only when nothing is returned.
std::optional<Rates> readRates(QString &message)
{
    const RovenaSettings ini;
    Rates rates;
    const std::pair<RovenaIni::Key, double *> keys[] = {{RovenaIni::Btw1, &rates.btw1},
                                                        {RovenaIni::Btw2, &rates.btw2}};
    for (const auto &[key, rate] : keys) {
        const QString stored = ini.read(key).trimmed();
        const std::optional<double> value = DutchFormat::parseAmount(stored);
        if (!value) {
            message = QStringLiteral("'%1' is geen geldige waarde voor %2 in rovena.ini.")
                          .arg(stored, key.keyName());
            return std::nullopt;
        }
        *rate = *value;
    }
    return rates;
}

const QString Gathering::Name = QStringLiteral("TempTabKassa");

TableDef Gathering::definition()
{
    TableDef def;
    def.name = Name;
    def.fields = {FieldDef::integer("Hoofdgroep"), FieldDef::integer("Groep"),
                  FieldDef::integer("Subgroep"),   FieldDef::number("Bedrag", "0.00"),
                  FieldDef::integer("Aantal"),     FieldDef::integer("Klanten")};
    // One row per combination: gather() adds up in a map with the same three-part key, so its
    // inserts cannot collide.
    def.primaryKey = {QStringLiteral("Hoofdgroep"), QStringLiteral("Groep"), QStringLiteral("Subgroep")};
    return def;
}

Gathering::Gathering(Database &db, QObject *parent)
    : QObject(parent), TempTable(new Table(db, Name, this)), m_db(db)
{
}

// An exception must not leave a destructor, as that would end the program, so a failed drop is
// swallowed.
Gathering::~Gathering()
{
    try {
        DestroyTables();
    } catch (const DatabaseError &) {
        // The connection may be gone already; its temporary tables went with it.
    }
}

void Gathering::PrepareTables()
{
    // The table may still be open on the rows of an earlier report, and is closed before they are
    // replaced.
    TempTable->close();
    m_db.createScratchTable(definition());
}

void Gathering::DestroyTables()
{
    TempTable->close();
    m_db.dropScratchTable(Name);
}

// Fills one Totals in three passes over the period: receipt headers for payments and removals,
// receipt lines for groups and VAT, and the cash movements. Each call starts with an empty scratch
// table, so the same object can make one report after another.
Totals Gathering::gather(const Period &period)
{
    DestroyTables();
    PrepareTables();
    Totals totals;
    totals.groupNames = names(m_db, "GROEP", "Nummer");
    totals.subgroupNames = names(m_db, "SUBGROEP", "Subgroepnr");
    const QVariantList range{dateParam(m_db, period.from), dateParam(m_db, period.to)};
    const QStringList &kinds = PaymentKinds::all();

    const QString headers = q(TillTables::Headers);
    // The second arg() call fills %10, the one marker left after the first nine. The WHERE part is
    // formatted on its own and so starts again at %1.
    m_db.forEachRow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 ")
                            .arg(q("Status"), q("TotBedrag"), q("Betaalwijze1"), q("BedrBetw1"),
                                 q("Betaalwijze2"), q("BedrBetw2"), q("Betaalwijze3"), q("BedrBetw3"),
                                 q("Wisselgeld"))
                            .arg(headers) +
                        QStringLiteral("WHERE %1 >= ? AND %1 <= ?").arg(q("Datum")),
                    range, [&](const SqlRow &row) {
                        const QString status = row[0].toString();
                        // Removed receipts are only counted and summed, settled ones bring in
                        // their payments, and a receipt with another status adds nothing.
                        if (status == ReceiptStatus::Verwijderd) {
                            ++totals.removed;
                            totals.removedSum += money(row[1]);
                        } else if (status == ReceiptStatus::Afgerekend) {
                            // The three payment slots lie in pairs from column 2: kinds in 2, 4
                            // and 6, amounts in 3, 5 and 7. A kind that is not in the list gives
                            // -1 and its slot is passed over. The index goes straight into
                            // perKind, so the list may not outgrow its 12 places.
                            for (int slot = 0; slot < 3; ++slot) {
                                const int kind = int(kinds.indexOf(row[2 + 2 * slot].toString()));
                                if (kind >= 0)
                                    totals.perKind[kind] += money(row[3 + 2 * slot]);
                            }
                            // Change leaves the drawer as cash, whatever the receipt was paid
                            // with: a note of 20 with 6.10 back counts as 13.90.
                            totals.perKind[0] -= money(row[8]);
                        }
                    });

    QMap<Triple, GroupRow> groups;
    std::set<Triple> seenOnReceipt;
    int receipt = -1;
    // The order by receipt number is needed for counting customers: the lines of one receipt have
    // to follow each other, because what was seen is forgotten at the next number.
    m_db.forEachRow(
        QStringLiteral(
            "SELECT l.%1, l.%2, l.%3, l.%4, l.%5, l.%6, l.%7, l.%8 FROM %9 l JOIN %10 h ON h.%1 = l.%1 ")
                .arg(q("Bonnummer"), q("BtwCode"), q("HfdGroep"), q("Groep"), q("Subgroep"), q("Aantal"),
                     q("Totaal"), q("BtwBedr"), q(TillTables::Lines))
                .arg(headers) +
            QStringLiteral("WHERE h.%1 >= ? AND h.%1 <= ? AND h.%2 = ? ORDER BY l.%3, l.%4")
                .arg(q("Datum"), q("Status"), q("Bonnummer"), q("Bonregel")),
        range + QVariantList{ReceiptStatus::Afgerekend}, [&](const SqlRow &row) {
            // A line with neither a VAT code nor any group is left out of all totals. If just some
            // of these are NULL the line counts, with 0 for the missing ones.
            if (row[1].isNull() && row[2].isNull() && row[3].isNull() && row[4].isNull())
                return;
            if (row[0].toInt() != receipt) {
                receipt = row[0].toInt();
                seenOnReceipt.clear();
            }
            const Money totaal = money(row[6]);
            // A missing code reads as 0 and falls under the zero rate. A code above 2 adds to no
            // VAT total, but its amount still counts in its group.
            switch (row[1].toInt()) {
            case 0:
                totals.basisNul += totaal;
                break;
            case 1:
                totals.basisHoog += totaal;
                totals.btwHoog += money(row[7]);
                break;
            case 2:
                totals.basisLaag += totaal;
                totals.btwLaag += money(row[7]);
                break;
            default:
                break;
            }
            const Triple key{row[2].toInt(), row[3].toInt(), row[4].toInt()};
            // The first line of a combination creates its row with zeros; later ones add to it.
            GroupRow &group = groups[key];
            std::tie(group.hoofdgroep, group.groep, group.subgroep) = key;
            // insert() reports true only the first time, so two lines of the same subgroup on one
            // receipt make one customer.
            if (seenOnReceipt.insert(key).second)
                ++group.klanten;
            // Rounded to whole pieces line by line, not over the sum: two lines of 1.4 give 2, not
            // 3.
            group.aantal += qRound64(row[5].toDouble());
            group.bedrag += totaal;
        });

    const QString cash = q(TillTables::CashMovements);
    m_db.forEachRow(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 >= ? AND %5 <= ? ORDER BY %5, %6")
                        .arg(q("InUit"), q("Omschrijving"), q("Bedrag"), cash, q("Datum"), q("Volgnr")),
                    range, [&](const SqlRow &row) {
                        totals.cash.append({row[0].toString(), row[1].toString(), money(row[2])});
                    });
    // Start balance 100, cash sales 13.90 and 7.50 taken out make 106.40. For longer periods the
    // movements are only listed and "Kontant" stays the cash received.
    if (period.kind == Kind::Day) {
        // A day's "Kontant" is what the drawers of every till should hold.
        for (const CashRow &row : totals.cash)
            totals.perKind[0] += row.inUit == QLatin1String("In") ? row.bedrag : -row.bedrag;
        for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?")
                                                 .arg(q("StartSaldo"), q(TillTables::Sessions), q("Datum")),
                                             range))
            totals.perKind[0] += money(row[0]);
    }

    // The rows are committed together, and TempTable is opened only after that so it shows the
    // full set.
    Transaction tx(m_db);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(q(Name), q("Hoofdgroep"), q("Groep"), q("Subgroep"), q("Bedrag"), q("Aantal"), q("Klanten"));
    for (const GroupRow &group : groups)
        m_db.exec(insert, {group.hoofdgroep, group.groep, group.subgroep, group.bedrag.toDouble(),
                           group.aantal, group.klanten});
    tx.commit();
    TempTable->open();

    // Read back in order of main group, group and subgroup; reportText() relies on it, as it
    // prints a heading each time one of the first two changes.
    for (const SqlRow &row :
         m_db.select(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 ORDER BY %1, %2, %3")
                         .arg(q("Hoofdgroep"), q("Groep"), q("Subgroep"), q("Klanten"), q("Aantal"),
                              q("Bedrag"), q(Name))))
        totals.groups.append({row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toInt(),
                              row[4].toLongLong(), money(row[5])});
    return totals;
}

namespace
{

// The leading spaces place the title on the receipt line, so they differ with the length of the
// words. The year leaves the switch and is handled by the last return.
QString title(const Period &period)
{
    switch (period.kind) {
    case Kind::Day:
        return QStringLiteral("        DAGRAPPORT van ") + period.titleValue;
    case Kind::Week:
        return QStringLiteral("          WEEKRAPPORT week: ") + period.titleValue;
    case Kind::Month:
        return QStringLiteral("       MAANDRAPPORT  ") + period.titleValue;
    case Kind::Year:
        break;
    }
    return QStringLiteral("             JAARRAPPORT ") + period.titleValue;
}

QString endTitle(Kind kind)
{
    switch (kind) {
    case Kind::Day:
        return QStringLiteral("            EINDE DAGRAPPORT ");
    case Kind::Week:
        return QStringLiteral("            EINDE WEEKRAPPORT ");
    case Kind::Month:
        return QStringLiteral("           EINDE MAANDRAPPORT ");
    case Kind::Year:
        break;
    }
    return QStringLiteral("            EINDE JAARRAPPORT ");
}

// The main groups have fixed names here, unlike groups and subgroups, whose names come from the
// database.
QString mainGroupName(int hoofdgroep)
{
    switch (hoofdgroep) {
    case 1:
        return QStringLiteral("TWEEWIELERS");
    case 2:
        return QStringLiteral("ONDERDELEN");
    case 3:
        return QStringLiteral("WERKPLAATS");
    default:
        return QStringLiteral("ONBEKEND");
    }
}

} // namespace

// Builds the text from top to bottom in printing order, only from its arguments; the clock time is
// passed in as well, so the same input gives the same report.
QByteArray reportText(const Period &period, const Totals &totals, const Rates &rates,
                      const CashReportText::Settings &settings, const QDateTime &now)
{
    using namespace CashReportText;
    Builder text(settings);
    const auto a = [](Money m) { return amountA(m.toDouble()); };
    const auto b = [](Money m) { return amountB(m.toDouble()); };
    // Both row shapes end at column 38, 28 + 10 here and 2 + 24 + 12 in row24, so the amounts line
    // up on the right. The dashes below fill columns 29 to 38 to match; change one width and the
    // others have to follow.
    const auto row28 = [&](const QString &label, const QString &value) {
        text.row(text.columns().left(label, 28).right(value, 10));
    };
    const auto row24 = [&](const QString &label, const QString &value) {
        text.row(text.columns().label(QStringLiteral("  ")).left(label, 24).right(value, 12));
    };
    const QString dashes10 =
        QString(28, QLatin1Char(' ')) + QString(10, QLatin1Char('-')) + QStringLiteral("    ");
    const auto heading = [&](const QString &name) {
        text.rule(QLatin1Char('-'));
        text.line(name);
        text.rule(QLatin1Char('-'));
    };

    text.heading();
    text.rule(QLatin1Char('='));
    text.line(title(period));
    text.rule(QLatin1Char('='));
    text.line(period.kind == Kind::Day ? QStringLiteral("               LADEINHOUD")
                                       : QStringLiteral("               BETAALWIJZE"));
    text.rule(QLatin1Char('-'));
    Money paid;
    for (int kind = 0; kind < int(totals.perKind.size()); ++kind) {
        paid += totals.perKind[kind];
        // A kind without an amount gets no row. Negative amounts are printed, as only zero is
        // skipped.
        if (!totals.perKind[kind].isZero())
            row28(PaymentKinds::all().at(kind), a(totals.perKind[kind]));
    }
    // A day gets no total: its cash figure also holds start balances and cash movements, so the
    // sum would not be what customers paid.
    if (period.kind != Kind::Day) {
        text.line(dashes10);
        row28(QStringLiteral("Totaal betaald"), a(paid));
    }
    heading(QStringLiteral("                CORRECTIES"));
    row28(QStringLiteral("Verwijderde bonnen aantal"), QString::number(totals.removed));
    row28(QStringLiteral("                   bedrag"), a(totals.removedSum));
    heading(QStringLiteral("                IN/UIT KAS"));
    const std::pair<const char *, const char *> sides[] = {{"In", "In Kas"}, {"Uit", "Uit Kas"}};
    for (const auto &[inUit, name] : sides) {
        if (QLatin1String(inUit) == QLatin1String("Uit"))
            text.line(QString());
        text.line(QString::fromLatin1(name));
        Money sum;
        int rows = 0;
        for (const CashRow &row : totals.cash)
            if (row.inUit == QLatin1String(inUit)) {
                row24(row.omschrijving, b(row.bedrag));
                sum += row.bedrag;
                ++rows;
            }
        // A side without movements shows just its name, with no dashes or total.
        if (rows > 0) {
            text.line(dashes10);
            row28(QStringLiteral("  Totaal ") + QString::fromLatin1(name), a(sum));
        }
    }
    heading(QStringLiteral("                  GROEPEN"));
    // Start values meant to differ from any real number, so that the first row prints both
    // headings.
    int lastMain = 9999999, lastGroup = 9999999;
    Money omzet;
    for (const GroupRow &group : totals.groups) {
        if (group.hoofdgroep != lastMain) {
            lastMain = group.hoofdgroep;
            if (group.hoofdgroep >= 0)
                text.line(mainGroupName(group.hoofdgroep));
            // Makes the group heading appear again under a new main group, even when the group
            // number is the same as in the row before.
            lastGroup = 9999999;
        }
        if (group.groep != lastGroup) {
            lastGroup = group.groep;
            text.line(QStringLiteral("  ") +
                      totals.groupNames.value(group.groep, QStringLiteral("ONBEKEND")));
        }
        text.row(text.columns()
                     .label(QStringLiteral("    "))
                     .left(totals.subgroupNames.value(group.subgroep, QStringLiteral("Onbekend")), 24));
        const auto figure = [&](const char *label, const QString &value) {
            text.row(text.columns()
                         .label(QStringLiteral("      "))
                         .left(QString::fromLatin1(label), 20)
                         .right(value, 12));
        };
        figure("Klanten:", QString::number(group.klanten));
        figure("Aantal :", QString::number(group.aantal));
        figure("Bedrag :", b(group.bedrag));
        // The turnover is the sum of the group rows just printed, so it always agrees with them.
        omzet += group.bedrag;
    }
    text.line(QString(26, QLatin1Char(' ')) + QString(12, QLatin1Char('-')) + QStringLiteral("    "));
    text.row(text.columns().left(QStringLiteral("Totale omzet"), 26).right(b(omzet), 12));
    heading(QStringLiteral("                BTW TOTALEN"));
    text.line(QStringLiteral("BTW  0,00%"));
    row24(QStringLiteral("Omzet :"), b(totals.basisNul));
    // The percentage is only printed. The VAT itself was summed from the receipt lines, so another
    // rate in the settings changes the label and not the amounts. The basis includes VAT: 13.90
    // with 2.41 VAT leaves 11.49 net.
    const auto rate = [&](double percent, Money basis, Money btw) {
        text.row(text.columns()
                     .label(QStringLiteral("BTW "))
                     .right(DutchFormat::formatFloat(QStringLiteral("#0.00"), percent), 5)
                     .label(QStringLiteral(" %")));
        row24(QStringLiteral("Omzet :"), b(basis));
        row24(QStringLiteral("Btw   :"), b(btw));
        row24(QStringLiteral("Netto :"), b(basis - btw));
    };
    // The low rate comes first.
    rate(rates.btw2, totals.basisLaag, totals.btwLaag);
    rate(rates.btw1, totals.basisHoog, totals.btwHoog);
    return text.ending(endTitle(period.kind), now).bytes();
}

} // namespace CashPeriod
