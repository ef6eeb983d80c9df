/*
 * Sets up the customer lookup to search on the field Telefoon; the searching itself is left to
 * CustomerLookupDialog.
 */
#include "masterdata/ZknKlanN.h"

#include "shell/ZomDatM.h"

// RovenaDataModule is dereferenced here, so it must exist before the dialog is created this way.
TZoekenKlantenTelefoonForm::TZoekenKlantenTelefoonForm()
    : TZoekenKlantenTelefoonForm(*RovenaDataModule->RovenaDataBase)
{
}

// The address columns help to tell apart customers who share a telephone number.
TZoekenKlantenTelefoonForm::TZoekenKlantenTelefoonForm(Database &database)
    : CustomerLookupDialog(database, onCustomers("ZoekenKlantenTelefoonForm",
                                                 QStringLiteral("Zoeken klant op telefoonnummer"),
                                                 QStringLiteral("Abonneenummer"), "TelefoonZoekveldEdit", 10,
                                                 QStringLiteral("Telefoon"),
                                                 customerColumns({{"Straat", "Straat", {}},
                                                                  {"Hsnr", "Huisnummer", {}},
                                                                  {"Plaats", "Plaats", {}},
                                                                  {"Telefoon", "Telefoonnummer", {}}}),
                                                 2))
{
}
