#include "masterdata/DocumentCopies.h"

#include "shell/ZomDatM.h"

#include <array>

namespace
{
// One opener per kind, by the kind's value.
std::array<DocumentCopies::Opener, 2> openers;
} // namespace

void DocumentCopies::setOpener(Kind kind, Opener opener)
{
    openers[std::size_t(kind)] = std::move(opener);
}

bool DocumentCopies::hasOpener(Kind kind)
{
    return bool(openers[std::size_t(kind)]);
}

bool DocumentCopies::open(Kind kind, const QString &documentNumber)
{
    if (!hasOpener(kind)) {
        NogNietGereleased();
        return false;
    }
    openers[std::size_t(kind)](documentNumber);
    return true;
}
