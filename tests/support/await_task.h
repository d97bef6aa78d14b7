#pragma once

#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `task` to its end in a nested event loop and returns its result, or raises its exception on the
// calling thread. Unlike QCoro::waitFor (QCoro 0.8), a failing task does not leave the loop running, and
// the result type needs no default constructor. Takes a QCoro::Task or a GuardedTask.
template <template <typename> class TaskType, typename T>
T awaitTask(TaskType<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    using Stored = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;
    Stored result{};
    auto runner = [](TaskType<T> running, Stored &value, std::exception_ptr &failure, bool &finished,
                     QEventLoop &eventLoop) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(running);
            else
                value.emplace(co_await std::move(running));
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        eventLoop.quit();
    };
    QCoro::Task<void> runnerTask = runner(std::move(task), result, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
