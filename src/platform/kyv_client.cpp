/*
 * Answers which platform the client runs on from the compiler's target macros, unless a simulated
 * value overrides them, and holds the dark-mode flag in an atomic of its own.
 */
#include "platform/kyv_client.h"

#include <atomic>

namespace {
// -1 means no simulation; Linux is enumerator 0, so the test must be for 0 and above.
std::atomic<int> simulated{-1};
std::atomic<bool> darkMode{false};
} // namespace

KyvClient::Platform KyvClient::_detect()
{
#if defined(Q_OS_IOS) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return Platform::IOS;
#elif defined(__ANDROID__)
    // Must be tested before __linux__, which Android compilers define as well.
    return Platform::Android;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__linux__)
    return Platform::Linux;
#else
    return Platform::Other;
#endif
}

KyvClient::Platform KyvClient::platform()
{
    const int sim = simulated.load(std::memory_order_relaxed);
    if (sim >= 0)
        return static_cast<Platform>(sim);
    static const Platform detected = _detect();
    return detected;
}

void KyvClient::simulatePlatformForTesting(std::optional<Platform> platform)
{
    simulated.store(platform ? static_cast<int>(*platform) : -1);
}

bool darkModeOn()
{
    return darkMode.load(std::memory_order_relaxed);
}

void setDarkModeOn(bool on)
{
    darkMode.store(on, std::memory_order_relaxed);
}
