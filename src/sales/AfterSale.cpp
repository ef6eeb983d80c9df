/*
 * Keeps the handlers of the after-sale steps and runs them on request; run() finds a handler only
 * after setHandler().
 */
#include "sales/AfterSale.h"

#include "platform/core/KindRegistry.h"

namespace
{
KindRegistry<AfterSale::Step, AfterSale::Handler> &handlers()
{
    static KindRegistry<AfterSale::Step, AfterSale::Handler> registry;
    return registry;
}
} // namespace

namespace AfterSale
{

void setHandler(Step step, Handler handler)
{
    handlers().set(step, std::move(handler));
}

bool hasHandler(Step step)
{
    return handlers().has(step);
}

bool run(Step step, Context &context)
{
    // A local copy, so the handler stays alive even if its step is registered anew while it runs.
    const Handler handler = handlers().get(step);
    if (!handler)
        return false;
    handler(context);
    return true;
}

} // namespace AfterSale
