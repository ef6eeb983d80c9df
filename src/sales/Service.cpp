/*
 * Sets up the shared card layout form for service cards.
 */
#include "sales/Service.h"

TServicekaartForm::TServicekaartForm()
    : CardLayoutForm(Kind::Service, "ServicekaartForm", QStringLiteral("Servicekaart layout"), 29)
{
}
