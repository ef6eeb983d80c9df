#include "app/Modules.h"
#include "platform/sys/DisplayCheck.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/SessionBus.h"
#include "platform/ui/RovenaApplication.h"
#include "shell/Startup.h"

#include <optional>

int main(int argc, char **argv)
{
    FilePermissions::restrictNewFiles();
    avoidSessionBusAutolaunch();
    // Without a display Qt stops the program at once, saying why in English: Dutch first.
    std::optional<NoDisplayNotice> notice(std::in_place, displayMissing(argc, argv));
    RovenaApplication app(argc, argv);
    notice.reset();
    declareModules();
    return RunRovena();
}
