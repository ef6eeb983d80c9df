#pragma once

#include "masterdata/CustomerLookup.h"

// "Zoeken op framenummer": the sold bikes by frame number. A bike on an open order is refused; the invoice of
// the line chosen is handed back in GekozenFactuur.
class TZoekenKlantenFramenummerForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenFramenummerForm(); // on the shared data module's connection
    explicit TZoekenKlantenFramenummerForm(Database &database);
};
