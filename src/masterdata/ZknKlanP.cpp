/*
 * Sets up the customer lookup to search on the postcode, whose field in the table is called Pc;
 * the searching itself is left to CustomerLookupDialog.
 */
#include "masterdata/ZknKlanP.h"

#include "shell/ZomDatM.h"

TZoekenKlantenPostcodeForm::TZoekenKlantenPostcodeForm()
    : TZoekenKlantenPostcodeForm(*RovenaDataModule->RovenaDataBase)
{
}

// Street and house number are shown too, since many customers can share one postcode.
TZoekenKlantenPostcodeForm::TZoekenKlantenPostcodeForm(Database &database)
    : CustomerLookupDialog(
          database, onCustomers("ZoekenKlantenPostcodeForm", QStringLiteral("Zoeken klant op postcode"),
                                QStringLiteral("Postcode"), "PostcodeZoekveldEdit", 6, QStringLiteral("Pc"),
                                customerColumns({{"Straat", "Straat", {}},
                                                 {"Hsnr", "Huisnummer", {}},
                                                 {"Pc", "Postcode", {}},
                                                 {"Plaats", "Plaats", {}}}),
                                3))
{
}
