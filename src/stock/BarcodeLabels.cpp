/*
 * Ties the menu item Afdrukkenbarcodes1 to the barcode printing form.
 */
#include "stock/BarcodeLabels.h"

#include "shell/MenuForms.h"
#include "stock/AfdBarc.h"

void declareBarcodeLabels()
{
    registerMenuForm<TAfdrukkenBarcodesForm>(QStringLiteral("Afdrukkenbarcodes1"));
}
