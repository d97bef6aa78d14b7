#include "platform/kyv_client.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {
std::atomic<int> simulated{-1};
std::atomic<bool> darkMode{false};
std::atomic<bool> darkModeDeferred{false};
std::mutex darkModeMutex;
std::function<bool()> &darkModeDecision()
{
    static std::function<bool()> decide;
    return decide;
}
} // namespace

KyvClient::Platform KyvClient::_detect()
{
#if defined(Q_OS_IOS) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return Platform::IOS;
#elif defined(__ANDROID__)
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
    if (darkModeDeferred.load(std::memory_order_acquire)) {
        const std::lock_guard lock(darkModeMutex);
        if (std::function<bool()> decide = std::exchange(darkModeDecision(), nullptr)) {
            darkMode.store(decide(), std::memory_order_relaxed);
            darkModeDeferred.store(false, std::memory_order_release);
        }
    }
    return darkMode.load(std::memory_order_relaxed);
}

void setDarkModeOn(bool on)
{
    const std::lock_guard lock(darkModeMutex);
    darkModeDecision() = nullptr;
    darkModeDeferred.store(false, std::memory_order_release);
    darkMode.store(on, std::memory_order_relaxed);
}

void setDarkModeDeferred(std::function<bool()> decide)
{
    const std::lock_guard lock(darkModeMutex);
    darkModeDecision() = std::move(decide);
    darkModeDeferred.store(static_cast<bool>(darkModeDecision()), std::memory_order_release);
}
