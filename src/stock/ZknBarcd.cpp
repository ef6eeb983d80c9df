/*
 * Sets up the article lookup by barcode through the settings handed to TwoWheelerLookup and adds
 * no behaviour of its own. The designated initialisers must keep the order in which the settings
 * type declares its fields; a field left out takes its default.
 */
#include "stock/ZknBarcd.h"

#include "stock/TwoWheelerColumns.h"

TZoekenBarcodeForm::TZoekenBarcodeForm()
    : TwoWheelerLookup({.objectName = "ZoekenBarcodeForm",
                        .caption = QStringLiteral("Zoeken tweewieler op barcode"),
                        .searchEditName = QStringLiteral("BarcodeZoekveldEdit"),
                        .searchLabel = QStringLiteral("Barcode"),
                        .searchField = QStringLiteral("Barcode"),
                        .maxLength = 25,
                        .kindFilter = true,
                        .columns = TwoWheelerColumns::articles(true),
                        .nothingChosenMessage = QStringLiteral("Er is geen fiets geselecteerd"),
                        .specimenRule = SpecimenRule::PickerAlways,
                        .herkomst = QStringLiteral("ZoekenBarcode")})
{
}
