#pragma once

#include "masterdata/CustomerLookup.h"

class QLineEdit;

// "Zoeken klant op naam": the customers by the beginning of the name and of the place, both
// ignoring case. A name lists by name (the place narrows within it); a place typed alone lists by
// place and then name.
class TZoekenKlantenForm : public CustomerLookupDialog
{
    Q_OBJECT
public:
    TZoekenKlantenForm(); // on the shared data module's connection
    explicit TZoekenKlantenForm(Database &database);

    QLineEdit *KlantenZoekveld1Edit; // the name
    QLineEdit *KlantenZoekveld2Edit; // the place

protected:
    void narrow(const QString &name) override;
    void restoreSearch() override;
    void storeSearch() override;

private:
    void placeTyped();
};
