/*
 * Sets up the customer lookup to search on the field Barcode, which is also shown as a column; the
 * searching itself is left to CustomerLookupDialog.
 */
#include "masterdata/ZknKlanB.h"

#include "shell/ZomDatM.h"

TZoekenKlantenBarcodeForm::TZoekenKlantenBarcodeForm()
    : TZoekenKlantenBarcodeForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenKlantenBarcodeForm::TZoekenKlantenBarcodeForm(Database &database)
    : CustomerLookupDialog(
          database,
          onCustomers("ZoekenKlantenBarcodeForm", QStringLiteral("Zoeken klant op barcode"),
                      QStringLiteral("Barcode"), "BarcodeZoekveldEdit", 15, QStringLiteral("Barcode"),
                      customerColumns({{"Plaats", "Plaats", {}}, {"Barcode", "Barcode", {}}}), 8))
{
}
