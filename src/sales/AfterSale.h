#pragma once

#include <functional>

class Table;
class TInvoerenVerkoopPartForm;

// The documents that go with each sold or traded-in two-wheeler when a sale is finished: the
// purchase declaration, the service card, the service and warranty card and the theft insurance.
// They live in the libraries that build them (the insurance in its own), so they register here at
// start-up and the finishing step runs them without depending on those libraries.
namespace AfterSale
{

enum class Step { PurchaseDeclaration, ServiceCard, ServiceWarrantyCard, Insurance };

// What a step gets for one two-wheeler line.
struct Context {
    TInvoerenVerkoopPartForm &form; // the sale: its customer, declaration copies, dates and fields
    Table &TempTabel;               // the scratch row of the line (SaleScratchTable)
    int proposedPolicyNumber = 0;   // insurance: the invoice number when invoiced now, else the order's
};

// Shows the step's dialog modally and returns when it has closed.
using Handler = std::function<void(Context &context)>;

void setHandler(Step step, Handler handler);
bool hasHandler(Step step);
// Runs the step; false when none is registered (the caller tells the user once per finishing).
bool run(Step step, Context &context);

} // namespace AfterSale
