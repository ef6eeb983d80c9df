/*
 * Sets up the bike lookup by licence plate through TwoWheelerLookup's settings alone. It differs
 * from the lookup by frame number in its search field, its shorter limit of 10 characters and the
 * upperCase flag, which the other leaves at its default.
 */
#include "stock/ZknKen.h"

#include "stock/TwoWheelerColumns.h"

TZoekenKentekenForm::TZoekenKentekenForm()
    : TwoWheelerLookup({.objectName = "ZoekenKentekenForm",
                        .caption = QStringLiteral("Zoeken tweewieler op kenteken"),
                        .searchEditName = QStringLiteral("KentekenZoekveldEdit"),
                        .searchLabel = QStringLiteral("Kenteken"),
                        .searchField = QStringLiteral("Kenteken"),
                        .maxLength = 10,
                        .upperCase = true,
                        .bikes = true,
                        .columns = TwoWheelerColumns::bikes({"Kenteken", "Kenteken", {}}),
                        .nothingChosenMessage = QStringLiteral("Er is geen kenteken geselecteerd"),
                        .specimenRule = SpecimenRule::RowIsBike})
{
}
