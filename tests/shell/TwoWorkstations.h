#pragma once

#include "platform/db/Database.h"
#include "shell/SystemNumbers.h"

#include <QList>
#include <thread>

// Two workstations, each on a connection of its own, taking perWorkstation invoice numbers each at
// the same time: every number they were given.
inline QList<int> invoiceNumbersTakenAtOnce(const ConnectionSettings &settings, int perWorkstation)
{
    QList<int> first, second;
    const auto take = [&settings, perWorkstation](QList<int> *numbers) {
        Database own(settings);
        for (int i = 0; i < perWorkstation; ++i)
            numbers->append(takeNextNumber(own, SystemCounters::Invoice));
    };
    std::thread a(take, &first);
    std::thread b(take, &second);
    a.join();
    b.join();
    return first + second;
}
