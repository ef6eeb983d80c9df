#pragma once

// The program needs no D-Bus session bus, but Qt connects to one at start-up (accessibility, the
// desktop's menu and portal services) from a thread of its own. Without a bus libdbus "autolaunches"
// one: it forks from that thread to run dbus-launch, and it ends the program with SIGABRT when one of
// its own checks fails meanwhile. Where no bus is to be found, this makes the connection fail at once
// instead (DBUS_SESSION_BUS_ADDRESS "disabled:"). Call before the application object exists.
void avoidSessionBusAutolaunch();
