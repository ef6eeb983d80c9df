#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken op slotnummer": the sold bikes by lock number, listed by frame number. An open order is no reason
// to refuse.
class TZoekenKlantenSlotNummerForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenSlotNummerForm(); // on the shared data module's connection
    explicit TZoekenKlantenSlotNummerForm(Database &database);
};
