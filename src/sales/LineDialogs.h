#pragma once

#include "sales/SalesDocuments.h"

#include <functional>

class LineDialogOwner;
class QWidget;

// The line dialogs by kind. The dialogs live in the libraries that build them (the labour editor in
// the workshop's), so they register here at start-up and the owners open them without depending on
// those libraries.
namespace LineDialogs
{

// Shows the dialog of one kind modally for the owner and returns when it has closed.
using Opener = std::function<void(QWidget *parent, LineDialogOwner &owner)>;

void setOpener(SalesDocuments::LineKind kind, Opener opener);
bool hasOpener(SalesDocuments::LineKind kind);
// The opener registered for that kind; an empty function when none is.
Opener opener(SalesDocuments::LineKind kind);
// Opens the dialog of that kind; without one registered, shows NogNietGereleased and returns false.
bool open(SalesDocuments::LineKind kind, QWidget *parent, LineDialogOwner &owner);

} // namespace LineDialogs
