#include "stock/CatalogueReaders.h"

#include "shell/MenuForms.h"
#include "stock/InlzCtKr.h"
#include "stock/InlzCtOn.h"

void declareCatalogueReaders()
{
    registerMenuForm<TInlezenCatalogiOnderdelenForm>(QStringLiteral("Inlezen2"));
    registerMenuForm<TInlezenKruitboschForm>(QStringLiteral("InlezenKruitbosch1"));
}
