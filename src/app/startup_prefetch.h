#pragma once

#include <thread>

// Begins, before the application object is built, work the start-up will need anyway and that does not
// depend on it: opening the database and reading the preferences file. Building the application object
// keeps the main thread busy for about a millisecond; meanwhile this runs on a thread of its own. The
// start-up itself keeps its order and its reports: it finds these parts done or under way.
// Kept: 2.3 ms median (1.6 ms lower quartile) of the later start, bench_startup A/B 500 rounds, 2026-12-15.
class StartupPrefetch
{
public:
    // To be built on the main thread before any other thread may create a Qt object: it makes the calling
    // thread Qt's main thread.
    StartupPrefetch();
    // Waits for the work to end.
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch &) = delete;
    StartupPrefetch &operator=(const StartupPrefetch &) = delete;

private:
    std::thread _thread;
};
