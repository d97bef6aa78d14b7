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
// handed over. The database connection lives on this thread and is touched by no other.
//
// `submit` returns a QFuture; awaiting it with co_await resumes the awaiting coroutine on its own thread,
// with the job's result or with the exception the job raised, unchanged.
class KyvDatabaseWorker
{
public:
    KyvDatabaseWorker();
    // Runs the jobs still waiting, then ends the thread.
    ~KyvDatabaseWorker();
    KyvDatabaseWorker(const KyvDatabaseWorker &) = delete;
    KyvDatabaseWorker &operator=(const KyvDatabaseWorker &) = delete;

    template <typename Job>
    auto submit(Job job) -> QFuture<std::invoke_result_t<Job>>
    {
        using Result = std::invoke_result_t<Job>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        _post([promise, job = std::move(job)]() mutable {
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

    // Blocks the calling thread until every job handed over so far has run. For tests and shutdown only.
    void waitUntilIdle();

    bool isWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    void _post(std::function<void()> job);
    void _run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};
