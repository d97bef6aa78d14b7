#pragma once

#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace TimeLimitDetail {
// What the awaited step and the timer share: whichever ends first resumes the waiting caller, the other
// one finds the race over and does nothing.
template <typename T>
struct Race
{
    std::optional<T> value;
    std::exception_ptr failure;
    bool over = false;
    std::coroutine_handle<> waiting;
    QTimer timer;

    void end()
    {
        if (over)
            return;
        over = true;
        timer.stop();
        if (waiting)
            std::exchange(waiting, {}).resume();
    }
};

// Suspends the caller until the race is over.
template <typename T>
struct RaceEnd
{
    Race<T> *race;
    bool await_ready() const noexcept { return race->over; }
    void await_suspend(std::coroutine_handle<> caller) noexcept { race->waiting = caller; }
    void await_resume() const noexcept {}
};
} // namespace TimeLimitDetail

// Awaits `task` for at most `limit` and gives its result, or nothing when it has not ended by then. A
// failure of the task within the limit is raised here. A task that ends later goes on running on its own
// and its result is dropped, so a service that never answers holds nobody up. UI thread only.
template <typename T>
QCoro::Task<std::optional<T>> withTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<TimeLimitDetail::Race<T>>();
    race->timer.setSingleShot(true);
    QObject::connect(&race->timer, &QTimer::timeout, [state = race.get()] { state->end(); });
    race->timer.start(limit);
    [](QCoro::Task<T> running, std::shared_ptr<TimeLimitDetail::Race<T>> state) -> QCoro::Task<void> {
        try {
            T result = co_await std::move(running);
            if (!state->over)
                state->value = std::move(result);
        } catch (...) {
            if (!state->over)
                state->failure = std::current_exception();
        }
        state->end();
    }(std::move(task), race);
    TimeLimitDetail::RaceEnd<T> raceEnd{race.get()};
    co_await raceEnd;
    if (race->failure)
        std::rethrow_exception(race->failure);
    co_return std::move(race->value);
}
