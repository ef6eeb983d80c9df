/*
 * Holds one opener for each kind of document and calls it on request, so a caller needs only the
 * kind and the number. Openers must be set before the first open; until then open shows the notice
 * and returns false.
 */
#include "masterdata/DocumentCopies.h"

#include "platform/core/KindRegistry.h"
#include "shell/ZomDatM.h"

namespace
{
KindRegistry<DocumentCopies::Kind, DocumentCopies::Opener> &openers()
{
    // Created at first use, so registration during start-up does not depend on the order in which
    // source files are initialized.
    static KindRegistry<DocumentCopies::Kind, DocumentCopies::Opener> registry;
    return registry;
}
} // namespace

void DocumentCopies::setOpener(Kind kind, Opener opener)
{
    openers().set(kind, std::move(opener));
}

bool DocumentCopies::hasOpener(Kind kind)
{
    return openers().has(kind);
}

bool DocumentCopies::open(Kind kind, const QString &documentNumber)
{
    const Opener picker = openers().get(kind);
    if (!picker) {
        NogNietGereleased();
        return false;
    }
    picker(documentNumber);
    return true;
}
