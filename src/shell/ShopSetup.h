#pragma once

#include <QString>

class Database;

// What a new data folder starts with beyond the empty tables (used by the data-folder tool).

// The company record, unless BEDRIJF has one: the shop's name alone, or for the demo shop a whole
// record (address, telephone, bank, VAT number).
void addShopCompany(Database &db, const QString &name, bool demo);

// Every shop gets the invoice layout record "0" (the layout form can change it but never makes it)
// and the SYSTEEM record with its counters at 0; the demo shop gets counters that look used, a
// few invoice texts and an hourly rate. Records already there are kept.
void fillShopSettingsTables(Database &db, bool demo);

// Writes the settings a new shop starts with into rovena.ini in the data folder: the VAT rates,
// and for the demo shop the print options, mailing codes and receipt lines. Keys already in the
// file keep their value.
void writeStartingSettingsFile(const QString &dataFolder, const QString &shopName, bool demo);
