#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken op sleutelnummer": the sold bikes by key number, listed by frame number. An open order is no reason
// to refuse.
class TZoekenKlantenSleutelNummerForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenSleutelNummerForm(); // on the shared data module's connection
    explicit TZoekenKlantenSleutelNummerForm(Database &database);
};
