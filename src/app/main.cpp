#include "masterdata/MasterDataModule.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/SessionBus.h"
#include "platform/ui/RovenaApplication.h"
#include "shell/Startup.h"

int main(int argc, char **argv)
{
    FilePermissions::restrictNewFiles();
    avoidSessionBusAutolaunch();
    RovenaApplication app(argc, argv);
    registerMasterDataModule();
    return RunRovena();
}
