#pragma once

#include <QString>
#include <functional>

// The copy (duplicate) of a document by its kind: the invoice picker of the sales subsystem and the
// repair-note picker of the workshop, which themselves use the customer forms, so they register here
// at start-up and masterdata opens them without depending on those libraries.
namespace DocumentCopies
{

enum class Kind { Invoice, RepairNote };

// Shows the picker modally on that document number and returns when it has closed.
using Opener = std::function<void(const QString &documentNumber)>;

void setOpener(Kind kind, Opener opener);
bool hasOpener(Kind kind);
// Opens the picker of that kind; without one registered, shows NogNietGereleased and returns false.
bool open(Kind kind, const QString &documentNumber);

} // namespace DocumentCopies
