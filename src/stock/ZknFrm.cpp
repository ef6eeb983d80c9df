/*
 * Sets up the bike lookup by frame number through TwoWheelerLookup's settings alone. The bikes
 * flag, the bike columns and SpecimenRule::RowIsBike belong together: a row here is already one
 * bike, so no herkomst for a further picker is given.
 */
#include "stock/ZknFrm.h"

#include "stock/TwoWheelerColumns.h"

TZoekenFrameNrForm::TZoekenFrameNrForm()
    : TwoWheelerLookup({.objectName = "ZoekenFrameNrForm",
                        .caption = QStringLiteral("Zoeken tweewieler op framenummer"),
                        .searchEditName = QStringLiteral("FramenummerZoekveldEdit"),
                        .searchLabel = QStringLiteral("Framenummer"),
                        .searchField = QStringLiteral("FrameNr"),
                        .maxLength = 25,
                        .bikes = true,
                        .columns = TwoWheelerColumns::bikes({"FrameNr", "Framenummer", {}}),
                        .nothingChosenMessage = QStringLiteral("Er is geen framenummer geselecteerd"),
                        .specimenRule = SpecimenRule::RowIsBike})
{
}
