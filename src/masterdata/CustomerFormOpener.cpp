/*
 * Keeps a table from ZoekBron value to the form that opened the customer form, so that form can
 * find its opener by text alone. The pointers are not owned; the destructor takes the opener out
 * of the table.
 */
#include "masterdata/CustomerFormOpener.h"

#include <QHash>

namespace
{
QHash<QString, CustomerFormOpener *> &openers()
{
    static QHash<QString, CustomerFormOpener *> installed;
    return installed;
}
} // namespace

CustomerFormOpener::~CustomerFormOpener()
{
    // An opener that goes is never written to again.
    for (auto it = openers().begin(); it != openers().end();)
        it = it.value() == this ? openers().erase(it) : std::next(it);
}

void CustomerFormOpener::install(const QString &zoekBron, CustomerFormOpener *opener)
{
    // A second opener under the same value replaces the first.
    if (opener)
        openers().insert(zoekBron, opener);
    else
        openers().remove(zoekBron);
}

CustomerFormOpener *CustomerFormOpener::forZoekBron(const QString &zoekBron)
{
    return openers().value(zoekBron, nullptr);
}
