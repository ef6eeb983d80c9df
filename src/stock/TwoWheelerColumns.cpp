/*
 * Builds the column lists for the look-up grids, each entry pairing a database field with its
 * heading. The lists are made anew on each call, so a caller may change its copy.
 */
#include "stock/TwoWheelerColumns.h"

QList<ModelColumn> TwoWheelerColumns::articles(bool withBarcode)
{
    QList<ModelColumn> columns{{"LevKey", "leverancier", {}},
                               {"ArtikelNr", "artikel", {}},
                               {"Artikelsoort", "soort", {}},
                               {"Aantal", "aantal", {}}};
    // Added between the two fixed groups, because the position in the list is the position of the
    // column; without a barcode "type" follows "aantal" directly.
    if (withBarcode)
        columns << ModelColumn{"Barcode", "Barcode", {}};
    columns << ModelColumn{"Type", "type", {}} << ModelColumn{"Soort", "soort", {}}
            << ModelColumn{"Framehoogte", "frame", {}} << ModelColumn{"Wielmaat", "wiel", {}}
            << ModelColumn{"Uitvoering", "uitvoering", {}} << ModelColumn{"Kleur", "kleur", {}}
            << ModelColumn{"Verkoopprys", "prijs", {}};
    return columns;
}

QList<ModelColumn> TwoWheelerColumns::bikes(const ModelColumn &searched)
{
    return {searched,
            {"LevKey", "Lev", {}},
            {"ArtikelNr", "Artikelnummer", {}},
            {"SpecNr", "Spec.nr.", {}},
            {"Datum", "Datum", {}},
            {"Inkoopprys", "Inkoopprijs", {}},
            {"Locatie", "Locatie", {}}};
}
