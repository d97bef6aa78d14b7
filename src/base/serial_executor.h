#pragma once

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

// One background thread that runs the jobs handed to it, one after the other, in the order they were
// handed over: for a resource that needs its work in order (the database connection, the log file).
//
// `submit` returns a QFuture; awaiting it with co_await resumes the awaiting coroutine on its own thread,
// with the job's result or with the exception the job raised, unchanged. `post` hands over a job whose
// outcome nobody waits for; it must not throw.
class SerialExecutor
{
public:
    SerialExecutor();
    // stop().
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor &) = delete;
    SerialExecutor &operator=(const SerialExecutor &) = delete;

    template <typename Job>
    auto submit(Job job) -> QFuture<std::invoke_result_t<Job>>
    {
        using Result = std::invoke_result_t<Job>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    job();
                else
                    promise->addResult(job());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    void post(std::function<void()> job);

    // Blocks the calling thread until every job handed over so far has run. On the executor's own thread,
    // returns at once.
    void waitUntilIdle();
    // Runs the jobs still waiting (and those handed over meanwhile), then ends the thread. Jobs handed over
    // once it has ended run on the calling thread at once. Called again, does nothing.
    void stop();

    bool isExecutorThread() const { return std::this_thread::get_id() == _threadId; }

private:
    void _run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _busy = false;
    bool _stopped = false;
    bool _ended = false;
    std::thread _thread;
    std::thread::id _threadId;
};
