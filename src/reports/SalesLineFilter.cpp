/*
 * Turns the choices of a sales report into SQL conditions with bound values, and into the options
 * line for the page header. The SalesLineFilter constructor goes through the steps the report
 * asked for and passes each condition that applies to add(), which extends the text and the value
 * list together. A report puts where() behind fromClause(), whose aliases R, F and G the
 * conditions use, and binds params() in order.
 */
#include "reports/SalesLineFilter.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "sales/SalesKinds.h"

#include <QStringList>

namespace
{

QString yesNo(const char *name, bool ticked)
{
    return QString::fromLatin1(name) + (ticked ? QStringLiteral("(ja)") : QStringLiteral("(nee)"));
}

// "LOWER(x) IN (?, ?)" with the texts lowered into values.
QString oneOf(const QString &sql, const QStringList &texts, QVariantList &values)
{
    // The values are appended in the order of the marks. The list of texts must not be empty, as
    // PostgreSQL refuses "IN ()".
    QStringList marks;
    for (const QString &text : texts) {
        marks << QStringLiteral("?");
        values << text.toLower();
    }
    return QStringLiteral("LOWER(%1) IN (%2)").arg(sql, marks.join(QStringLiteral(", ")));
}

} // namespace

QString salesOptionsLine(const SalesReportSelection &s)
{
    using K = SalesReportSelection;
    // The array fixes the order on the line. With shownKinds 5 (1 + 4) and both ticked, the result
    // is "Particulier(ja)/Nieuw(ja)"; with no kinds shown it is empty.
    const struct {
        K::Kind kind;
        const char *name;
        bool ticked;
    } kinds[] = {{K::Particulier, "Particulier", s.particulier},
                 {K::Doorlevering, "Doorlevering", s.doorlevering},
                 {K::Nieuw, "Nieuw", s.nieuw},
                 {K::Gebruikt, "Gebruikt", s.gebruikt},
                 {K::GebruiktIngenomen, "Gebruikt ingenomen", s.gebruiktIngenomen}};
    QStringList pieces;
    for (const auto &k : kinds)
        if (s.shownKinds & k.kind)
            pieces << yesNo(k.name, k.ticked);
    return pieces.join(QLatin1Char('/'));
}

QString SalesLineFilter::fromClause(const QString &lineTable)
{
    // Another line table must have the columns FactuurNr and VolgNr too, as both joins depend on
    // them.
    return QStringLiteral("%1 R JOIN %2 F ON F.%3 = R.%4 LEFT JOIN %5 G ON G.%6 = R.%4 AND G.%7 = R.%7")
        .arg(Database::quoteIdentifier(lineTable), q("FACTUUR"), q("Nummer"), q("FactuurNr"), q("FACTRGL"),
             q("VerkoopNr"), q("VolgNr"));
}

void SalesLineFilter::add(const QString &condition, const QVariantList &values)
{
    if (!m_where.isEmpty())
        m_where += QStringLiteral(" AND ");
    // The brackets keep a condition whole between the ANDs. The values go to the end, so they stay
    // in step with the question marks.
    m_where += QLatin1Char('(') + condition + QLatin1Char(')');
    m_params += values;
}

SalesLineFilter::SalesLineFilter(const Database &db, const SalesReportSelection &s, Steps steps,
                                 PrivateSales privateSales)
{
    // NULL is read as empty text because NOT (NULL IN (...)) is itself NULL, which would drop the
    // line instead of keeping it.
    const QString soort = QStringLiteral("COALESCE(F.%1, '')").arg(q("Soort"));
    const QString kind = QStringLiteral("COALESCE(R.%1, '')").arg(q("ArtikelSoort"));
    const QString prijs = QStringLiteral("COALESCE(G.%1, 0)").arg(q("Prijs"));
    const auto used = [&](QVariantList &values) {
        return oneOf(kind, SalesKinds::usedKinds() + SalesKinds::tradeInKinds(), values);
    };
    // Each step is one bit: upTo(Private) is 16 - 2 = 14, the bits of steps 1, 2 and 3.
    const auto applies = [steps](Step one) { return (steps & step(one)) != 0; };

    // The delivery date may carry a time of day: the period runs to the end of its last day.
    if (applies(Period))
        add(QStringLiteral("F.%1 >= ? AND F.%1 < ?").arg(q("Afleverdatum")), {s.from, s.to.addDays(1)});
    if (applies(Invoice))
        add(QStringLiteral("F.%1 > 0").arg(q("Status")));
    if (applies(Private) && !s.particulier) {
        QVariantList values;
        const QStringList kinds = privateSales == PrivateSales::POnly
                                      ? QStringList{QStringLiteral("P")}
                                      : QStringList{QStringLiteral("P"), QStringLiteral("Particulier")};
        // add() takes values by reference, so it sees the texts that oneOf appends while the
        // condition is being built. The steps below that use a list of kinds rely on this too.
        add(QStringLiteral("NOT ") + oneOf(soort, kinds, values), values);
    }
    if (applies(New) && !s.nieuw) {
        QVariantList values;
        add(QStringLiteral("NOT ") + oneOf(kind, SalesKinds::newKinds(), values), values);
    }
    if (applies(Supply) && !s.doorlevering)
        add(QStringLiteral("LOWER(%1) <> 'b'").arg(soort));
    if (applies(UsedSold) && !s.gebruikt) {
        QVariantList values;
        // The sign of the price separates the two used kinds: 0 or 250 is a bike sold, -250 one
        // taken in.
        add(QStringLiteral("NOT (%1 AND %2 >= 0)").arg(used(values), prijs), values);
    }
    if (applies(TakenIn) && !s.gebruiktIngenomen) {
        QVariantList values;
        add(QStringLiteral("NOT (%1 AND %2 < 0)").arg(used(values), prijs), values);
    }
    // A line without a booking row has no group to compare, so it drops out once a group or
    // subgroup is chosen.
    if (applies(Group) && s.groep)
        add(QStringLiteral("G.%1 = ?").arg(q("Groep")), {*s.groep});
    if (applies(Subgroup) && s.subGroep)
        add(QStringLiteral("G.%1 = ?").arg(q("SubGroep")), {*s.subGroep});
    if (applies(Brand) && s.merk)
        add(QStringLiteral("R.%1 = ?").arg(q("Merk")), {*s.merk});
    // Comparing the first characters, five for "Sport", gives a prefix test in which % and _ in
    // the typed text stay ordinary characters, unlike with LIKE.
    const QString type = s.type.trimmed();
    if (applies(Type) && !type.isEmpty())
        add(QStringLiteral("%1 = %2").arg(
                db.foldSql(
                    QStringLiteral("SUBSTR(COALESCE(R.%1, ''), 1, %2)").arg(q("Type")).arg(type.size())),
                db.foldSql(QStringLiteral("?"))),
            {type});
    // Callers can write WHERE in front of where() even when no step added a condition.
    if (m_where.isEmpty())
        m_where = QStringLiteral("1 = 1");
}

bool anyRows(Database &db, const QString &table)
{
    return !db.select(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::quoteIdentifier(table)))
                .isEmpty();
}

bool anyTwoWheelerLines(Database &db)
{
    return anyRows(db, QStringLiteral("RGL2WIEL"));
}
