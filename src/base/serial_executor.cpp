#include "base/serial_executor.h"

SerialExecutor::SerialExecutor() : _thread([this] { _run(); }), _threadId(_thread.get_id()) {}

SerialExecutor::~SerialExecutor()
{
    stop();
}

void SerialExecutor::post(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        if (!_ended) {
            _queue.push_back(std::move(job));
            _wake.notify_one();
            return;
        }
    }
    // After the thread has ended nothing is dropped: the job runs here, after everything handed over before.
    job();
}

void SerialExecutor::waitUntilIdle()
{
    if (isExecutorThread())
        return;
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void SerialExecutor::stop()
{
    {
        std::lock_guard lock(_mutex);
        if (_stopped)
            return;
        _stopped = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void SerialExecutor::_run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopped || !_queue.empty(); });
        if (_queue.empty()) { // stopped, and every job has run
            _ended = true;
            break;
        }
        std::function<void()> job = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        job(); // never throws: submit catches every failure into the job's future
        job = nullptr;
        lock.lock();
        _busy = false;
        if (_queue.empty())
            _idle.notify_all();
    }
    _idle.notify_all();
}
