#pragma once

#include "stock/PartsCleanup.h"

class QComboBox;

// "Opschonen catalogi onderdelen selectief": deletes the parts stock articles without stock of the
// one supplier chosen (its key exactly, so "HU" leaves "HUL" alone), sparing every article that has
// stock mutations.
class TOpschonenOnderdelenSelectiefForm : public PartsCleanupForm
{
    Q_OBJECT
public:
    TOpschonenOnderdelenSelectiefForm(); // on the shared data module's connection
    explicit TOpschonenOnderdelenSelectiefForm(Database &database);

    QComboBox *LeverancierComboBox; // the supplier keys of LEVERAN, in its order

protected:
    Selection selection() const override;
};
