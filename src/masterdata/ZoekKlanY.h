#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken op type": the sold bikes by type, listed by frame number. A bike on an open order is refused; the
// invoice of the line chosen is handed back in GekozenFactuur.
class TZoekenKlantenTypeForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenTypeForm(); // on the shared data module's connection
    explicit TZoekenKlantenTypeForm(Database &database);
};
