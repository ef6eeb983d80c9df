#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;

// The premium of a policy from the insurer's tables: the risk region of the buyer's postcode and
// the premium band of the insured amount.
namespace PolicyPremium
{

struct PostcodeRange {
    int from = 0; // VanPostcode
    int to = 0;   // TotPostcode
};

struct Band {
    double waarde = 0; // upper bound of the insured value
    double premieR1 = 0, premieR2 = 0, premieR3 = 0;
};

// The number the regions are keyed by: the postcode's first four characters as a whole number; 0
// for an empty postcode; nothing when they are no whole number ("AB12").
std::optional<int> postcodeNumber(const QString &postcode);

// 1 when a range of region 1 holds the number, else 2 when one of region 2 does, else 3.
int region(int postcode, const QList<PostcodeRange> &region1, const QList<PostcodeRange> &region2);

// The premium of the first band (in ascending order of Waarde) whose Waarde is at least the
// amount; above every band the last band's; 0 without bands.
double BerekenPremie(double amount, int region, const QList<Band> &bands);

// What the lookup found for an insurer and coverage chosen by name.
struct Lookup {
    bool insurerFound = false;
    bool coverageFound = false;
    double premium = 0;
    double certKosten = 0;
    QString dekkingsCode; // of the coverage, empty when none was found
    QString tariefCode;
};

// Reads the insurer's coverage, regions and bands. A postcode that is no number, or no amount,
// prices at 0 (the caller tells the user); so does an insurer or coverage that is not found.
Lookup lookUp(Database &db, const QString &insurer, const QString &coverage, const QString &postcode,
              std::optional<double> amount);

// The coverage names of the insurer, in table order; empty for an unknown insurer.
QStringList coverages(Database &db, const QString &insurer);

} // namespace PolicyPremium
