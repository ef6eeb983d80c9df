#pragma once

#include <QString>

class Database;

// Declares the theft-insurance tables (the insurers, their coverages, risk regions and premium
// bands) and the insurance forms behind the main-menu items. Safe to call more than once.
namespace InsuranceModule
{
void declare();
} // namespace InsuranceModule

// The tables an insurer delivers, each keyed by the insurer first: the rows of one insurer are one
// range of the key, so the premium lookup and the import never meet another insurer's rows.
namespace InsurerTables
{
struct Detail {
    const char *table;
    const char *insurerField;
};
inline constexpr Detail Dekking{"DEKKING", "VerzekeraarNr"};
inline constexpr Detail Premie{"PREMIE", "Verzekeraar"};
inline constexpr Detail Risico1{"RISICO", "Verzekeraar"};
inline constexpr Detail Risico2{"Risico2", "Verzekeraar"};
inline constexpr Detail All[] = {Premie, Dekking, Risico1, Risico2};

// Deletes the insurer's rows of one detail table (inside the caller's transaction).
void deleteRows(Database &db, const Detail &detail, int insurer);
} // namespace InsurerTables

// The demo shop's insurer with its coverages, risk regions and premium bands.
void fillInsuranceDemo(Database &db);
