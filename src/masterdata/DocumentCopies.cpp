#include "masterdata/DocumentCopies.h"

#include "shell/ZomDatM.h"

#include <map>

namespace
{
std::map<DocumentCopies::Kind, DocumentCopies::Opener> &openers()
{
    static std::map<DocumentCopies::Kind, DocumentCopies::Opener> registry;
    return registry;
}
} // namespace

namespace DocumentCopies
{

void setOpener(Kind kind, Opener opener)
{
    openers()[kind] = std::move(opener);
}

bool hasOpener(Kind kind)
{
    auto it = openers().find(kind);
    return it != openers().end() && it->second;
}

bool open(Kind kind, const QString &documentNumber)
{
    if (!hasOpener(kind)) {
        NogNietGereleased();
        return false;
    }
    openers()[kind](documentNumber);
    return true;
}

} // namespace DocumentCopies
