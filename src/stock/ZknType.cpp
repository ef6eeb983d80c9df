/*
 * Sets up the article lookup by type through TwoWheelerLookup's settings alone. It shares the kind
 * filter with the barcode lookup but passes false to TwoWheelerColumns::articles and uses
 * PickerWhenInStock, so going on to the bikes depends on the stock.
 */
#include "stock/ZknType.h"

#include "stock/TwoWheelerColumns.h"

TZoekenTypeForm::TZoekenTypeForm()
    : TwoWheelerLookup({.objectName = "ZoekenTypeForm",
                        .caption = QStringLiteral("Zoeken tweewieler op type"),
                        .searchEditName = QStringLiteral("TypeZoekveldEdit"),
                        .searchLabel = QStringLiteral("Type"),
                        .searchField = QStringLiteral("Type"),
                        .maxLength = 25,
                        .kindFilter = true,
                        .columns = TwoWheelerColumns::articles(false),
                        .nothingChosenMessage = QStringLiteral("Er is geen fiets geselecteerd"),
                        .specimenRule = SpecimenRule::PickerWhenInStock,
                        .herkomst = QStringLiteral("ZoekenType")})
{
}
