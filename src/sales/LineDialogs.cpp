#include "sales/LineDialogs.h"

#include "shell/ZomDatM.h"

#include <map>

namespace
{
std::map<SalesDocuments::LineKind, LineDialogs::Opener> &openers()
{
    static std::map<SalesDocuments::LineKind, LineDialogs::Opener> registry;
    return registry;
}
} // namespace

namespace LineDialogs
{

void setOpener(SalesDocuments::LineKind kind, Opener opener)
{
    openers()[kind] = std::move(opener);
}

bool hasOpener(SalesDocuments::LineKind kind)
{
    auto it = openers().find(kind);
    return it != openers().end() && it->second;
}

Opener opener(SalesDocuments::LineKind kind)
{
    auto it = openers().find(kind);
    return it == openers().end() ? Opener() : it->second;
}

bool open(SalesDocuments::LineKind kind, QWidget *parent, LineDialogOwner &owner)
{
    if (!hasOpener(kind)) {
        NogNietGereleased();
        return false;
    }
    openers()[kind](parent, owner);
    return true;
}

} // namespace LineDialogs
