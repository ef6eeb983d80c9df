/*
 * Maps each line kind to the function that shows its dialog: setOpener fills the registry, and
 * open looks the kind up and runs what it finds.
 */
#include "sales/LineDialogs.h"

#include "platform/core/KindRegistry.h"
#include "shell/ZomDatM.h"

namespace
{
KindRegistry<SalesDocuments::LineKind, LineDialogs::Opener> &openers()
{
    // Built on first call, so a registration made during static initialisation already finds it.
    static KindRegistry<SalesDocuments::LineKind, LineDialogs::Opener> registry;
    return registry;
}
} // namespace

namespace LineDialogs
{

void setOpener(SalesDocuments::LineKind kind, Opener opener)
{
    openers().set(kind, std::move(opener));
}

bool hasOpener(SalesDocuments::LineKind kind)
{
    return openers().has(kind);
}

Opener opener(SalesDocuments::LineKind kind)
{
    return openers().get(kind);
}

bool open(SalesDocuments::LineKind kind, QWidget *parent, LineDialogOwner &owner)
{
    const Opener dialog = opener(kind);
    if (!dialog) {
        NogNietGereleased();
        return false;
    }
    dialog(parent, owner);
    return true;
}

} // namespace LineDialogs
