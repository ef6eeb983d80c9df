#include "sales/AfterSale.h"

#include <map>

namespace
{
std::map<AfterSale::Step, AfterSale::Handler> &handlers()
{
    static std::map<AfterSale::Step, AfterSale::Handler> registry;
    return registry;
}
} // namespace

namespace AfterSale
{

void setHandler(Step step, Handler handler)
{
    handlers()[step] = std::move(handler);
}

bool hasHandler(Step step)
{
    auto it = handlers().find(step);
    return it != handlers().end() && it->second;
}

bool run(Step step, Context &context)
{
    if (!hasHandler(step))
        return false;
    // A copy: a handler may register another while it runs.
    Handler handler = handlers()[step];
    handler(context);
    return true;
}

} // namespace AfterSale
