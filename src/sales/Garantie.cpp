/*
 * Sets up the shared card layout form for warranty cards.
 */
#include "sales/Garantie.h"

TGarantiekaartForm::TGarantiekaartForm()
    : CardLayoutForm(Kind::Warranty, "GarantiekaartForm", QStringLiteral("Garantiekaart layout"), 30)
{
}
