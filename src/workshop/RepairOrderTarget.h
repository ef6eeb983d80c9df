#pragma once

#include <QString>

// The open repair order a look-up chose.
struct ChosenRepairOrder {
    int orderNummer = 0; // FACTUUR Nummer
    int klant = 0;       // its customer number (the repair form shows it in ZoekEdit)
    QString memo;        // the whole memo; empty when none
};

// Which look-up chose: the repair form sets the matching flag (WerkGekozen, RepNrGekozen,
// BarcodeGekozen).
enum class RepairOrderLookup { OnderhandenWerk, ReparatieNummer, Barcode };

// What the open-order look-ups hand their choice to: the repair order form. A look-up calls it
// once, when the user chose an order, just before it closes accepted; without a choice it is not
// called at all.
class RepairOrderTarget
{
public:
    virtual ~RepairOrderTarget() = default;
    virtual void repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order) = 0;
};
