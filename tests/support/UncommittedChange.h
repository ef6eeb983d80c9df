#pragma once

#include "platform/db/Database.h"

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <thread>

// Another workstation (a connection of its own, in a thread) writes change and holds it uncommitted
// while this workstation's step starts; it commits a moment later. A step that reads a value without
// the row's lock and writes what it computed from it undoes the change; one that reads under the lock
// waits for the commit and counts it. On SQLite the other's write transaction holds the database, so
// the step waits for it either way. thenChange, when given, is the other's second write, a moment
// after the step started and before its commit: with rows of the step's it shows whether the two
// lock them in one order (else the server breaks one off as a deadlock).
inline void whileAnotherWorkstationHoldsItsChange(const ConnectionSettings &settings,
                                                  const std::function<void(Database &)> &change,
                                                  const std::function<void()> &step,
                                                  const std::function<void(Database &)> &thenChange = {})
{
    std::promise<void> written;
    std::exception_ptr failed; // read after the join only
    std::thread other([&] {
        bool told = false;
        try {
            Database station(settings);
            Transaction tx(station);
            change(station);
            told = true;
            written.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (thenChange)
                thenChange(station);
            tx.commit();
        } catch (...) {
            if (told)
                failed = std::current_exception();
            else
                written.set_exception(std::current_exception());
        }
    });
    try {
        written.get_future().get();
        step();
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failed)
        std::rethrow_exception(failed);
}
