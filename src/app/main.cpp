#include "app/Modules.h"
#include "platform/sys/DisplayCheck.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/SessionBus.h"
#include "platform/ui/RovenaApplication.h"
#include "shell/Startup.h"

#include <cstdio>

int main(int argc, char **argv)
{
    FilePermissions::restrictNewFiles();
    avoidSessionBusAutolaunch();
    // Without a display Qt stops the program at once, saying why in English: Dutch first.
    if (displayMissing(argc, argv))
        std::fputs(noDisplayMessage().constData(), stderr);
    RovenaApplication app(argc, argv);
    declareModules();
    return RunRovena();
}
