#include "platform/ui/RovenaApplication.h"
#include "shell/Startup.h"

int main(int argc, char **argv)
{
    RovenaApplication app(argc, argv);
    return RunRovena();
}
