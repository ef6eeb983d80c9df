/*
 * Prices a policy from the insurer's tables, with lookUp in charge. It turns the insurer's name
 * into a number, finds the coverage under that number, and only then reduces the postcode to a
 * risk region and the amount to a premium band. A step that finds nothing ends the lookup, so the
 * fields already filled stay and the later ones keep their defaults. The database is read in
 * lookUp, coverages and the two helpers above them; the arithmetic works on plain values.
 */
#include "insurance/PolicyPremium.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "shell/RovenaIni.h"

#include <QStringList>

namespace PolicyPremium
{

namespace
{
// The table name is put into the statement because a placeholder can stand only for a value; the
// insurer's number is bound.
QList<PostcodeRange> ranges(Database &db, const char *table, int insurer)
{
    QList<PostcodeRange> result;
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(q("VanPostcode"), q("TotPostcode"), q(table), q("Verzekeraar")),
                   {insurer}))
        result.append({row.value(0).toInt(), row.value(1).toInt()});
    return result;
}

// The insurer by its exact name: Nummer and CertKosten.
std::optional<SqlRow> insurerRow(Database &db, const QString &name)
{
    // Should two insurers share a name, the order makes the lowest Nummer win on each call.
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                             .arg(q("Nummer"), q("CertKosten"), q("VERZEKER"), q("Naam")),
                                         {name});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}
} // namespace

std::optional<int> postcodeNumber(const QString &postcode)
{
    // An empty postcode is still priced: 0 goes through region() like another number and lands in
    // region 3 unless a range holds 0.
    if (postcode.isEmpty())
        return 0;
    return parseWholeNumber(postcode.left(4));
}

int region(int postcode, const QList<PostcodeRange> &region1, const QList<PostcodeRange> &region2)
{
    // Both ends belong to the range: 1000 to 1099 holds 1099.
    const auto holds = [postcode](const QList<PostcodeRange> &ranges) {
        for (const PostcodeRange &range : ranges)
            if (range.from <= postcode && postcode <= range.to)
                return true;
        return false;
    };
    if (holds(region1))
        return 1;
    return holds(region2) ? 2 : 3;
}

double BerekenPremie(double amount, int region, const QList<Band> &bands)
{
    double premium = 0;
    // The premium is taken before the test, so the last band's stays when the loop runs out. With
    // bands 500, 1000 and 1500, an amount of 750 passes 500 and stops at 1000; 2000 ends with the
    // premium of 1500.
    for (const Band &band : bands) {
        premium = region == 1 ? band.premieR1 : region == 2 ? band.premieR2 : band.premieR3;
        if (amount <= band.waarde)
            break;
    }
    return premium;
}

QStringList coverages(Database &db, const QString &insurer)
{
    const std::optional<SqlRow> found = insurerRow(db, insurer);
    QStringList names;
    if (!found)
        return names;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                           .arg(q("Dekking"), q("DEKKING"), q("VerzekeraarNr")),
                                       {found->value(0)}))
        names << row.value(0).toString();
    return names;
}

Lookup lookUp(Database &db, const QString &insurer, const QString &coverage, const QString &postcode,
              std::optional<double> amount)
{
    Lookup result;
    const std::optional<SqlRow> found = insurerRow(db, insurer);
    if (!found)
        return result;
    result.insurerFound = true;
    // Filled before the coverage is looked up, so the caller has it for an unknown coverage too.
    result.certKosten = found->value(1).toDouble();
    const int number = found->value(0).toInt();
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                                             .arg(q("Tabel"), q("DekkingsCode"), q("TariefCode"),
                                                  q("DEKKING"), q("VerzekeraarNr"), q("Dekking")),
                                         {number, coverage});
    if (rows.isEmpty())
        return result;
    result.coverageFound = true;
    result.dekkingsCode = rows.first().value(1).toString().trimmed();
    result.tariefCode = rows.first().value(2).toString().trimmed();
    const std::optional<int> postcodeNr = postcodeNumber(postcode);
    if (!postcodeNr || !amount)
        return result;
    // BerekenPremie takes the first band that fits, so the rows must come in ascending order of
    // Waarde.
    QList<Band> bands;
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 = ? ORDER BY %1")
                       .arg(q("Waarde"), q("PremieR1"), q("PremieR2"), q("PremieR3"), q("PREMIE"),
                            q("Verzekeraar"), q("TabelNr")),
                   {number, rows.first().value(0)}))
        bands.append({row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(),
                      row.value(3).toDouble()});
    result.premium = BerekenPremie(
        *amount, region(*postcodeNr, ranges(db, "RISICO", number), ranges(db, "Risico2", number)), bands);
    return result;
}

} // namespace PolicyPremium
