#pragma once

#include "stock/PartsCleanup.h"

// "Opschonen catalogi onderdelen alles": deletes every parts stock article without stock, of any
// supplier, stock mutations or not, after a question with their number. Negative stock stays.
class TOpschonenOnderdelenAllesForm : public PartsCleanupForm
{
    Q_OBJECT
public:
    TOpschonenOnderdelenAllesForm(); // on the shared data module's connection
    explicit TOpschonenOnderdelenAllesForm(Database &database);

protected:
    Selection selection() const override;
    bool asksFirst() const override { return true; }
};
