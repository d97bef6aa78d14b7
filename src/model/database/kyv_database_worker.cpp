/*
 * Jobs pass through one queue: _post appends under the mutex and wakes _run, which takes them from
 * the front and runs each with the mutex released. The destructor sets _stopping, and the loop
 * still empties the queue before it ends.
 */
#include "model/database/kyv_database_worker.h"

KyvDatabaseWorker::KyvDatabaseWorker() : _thread([this] { _run(); }) {}

KyvDatabaseWorker::~KyvDatabaseWorker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void KyvDatabaseWorker::_post(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void KyvDatabaseWorker::waitUntilIdle()
{
    // On the worker thread this wait would never end, as the running job keeps _busy set.
    if (isWorkerThread())
        return;
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void KyvDatabaseWorker::_run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) // stopping, and every job has run
            break;
        std::function<void()> job = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        job(); // never throws: submit catches every failure into the job's future
        // Frees what the job captured before the worker counts as idle, and outside the lock.
        job = nullptr;
        lock.lock();
        _busy = false;
        if (_queue.empty())
            _idle.notify_all();
    }
    _idle.notify_all();
}
