#pragma once

#include <QString>

// A form that opens the customer form and takes a customer back from it: the sales order form
// (ZoekBron "Verkoop") and the repair form (ZoekBron "Reparaties"). Such a form installs itself
// under its ZoekBron value for as long as it exists. The customer form reads the opener's number
// field when it is made and writes the number of the customer it shows into KlantUitOnderhoud,
// which the opener reads after the modal call.
class CustomerFormOpener
{
public:
    virtual ~CustomerFormOpener();

    // The text of the opener's customer-number field ZoekEdit.
    virtual QString ZoekEditText() const = 0;
    QString KlantUitOnderhoud;

    // nullptr removes the opener of that ZoekBron value.
    static void install(const QString &zoekBron, CustomerFormOpener *opener);
    static CustomerFormOpener *forZoekBron(const QString &zoekBron);
};
