#include "base/detached_task.h"
#include "base/guarded_task.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// Opens when the test says so: what a coroutine waits on (the engine, a dialog). Opening resumes the
// waiting coroutine at once.
class Gate : public QObject
{
public:
    QCoro::Task<int> wait()
    {
        co_await Opening{this};
        if (_failure)
            throw std::runtime_error("the gate failed");
        co_return 7;
    }
    void open(bool failure = false)
    {
        _failure = failure;
        if (auto waiting = std::exchange(_waiting, nullptr))
            waiting.resume();
    }

private:
    struct Opening
    {
        Gate *gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { gate->_waiting = handle; }
        void await_resume() const noexcept {}
    };

    std::coroutine_handle<> _waiting;
    bool _failure = false;
};

// Counts what happened in a guarded coroutine; outlives the object the coroutine belongs to.
struct Trace
{
    int resumed = 0;
    int cleanedUp = 0;
};

// Runs when the coroutine it lives in ends, however it ends.
struct CleanUp
{
    Trace &trace;
    ~CleanUp() { ++trace.cleanedUp; }
};

class Owner : public QObject
{
public:
    explicit Owner(Trace &trace) : _trace(trace) {}

    GuardedTask<int> twice(Gate &gate)
    {
        const CleanUp cleanUp{_trace};
        const int first = co_await gate.wait();
        ++_trace.resumed;
        _value = first;
        const int second = co_await gate.wait();
        ++_trace.resumed;
        co_return _value + second;
    }

    // Awaits something that is ready at once: the check is made without a suspension too.
    GuardedTask<void> readyAfterDelete()
    {
        const CleanUp cleanUp{_trace};
        delete this;
        co_await QCoro::Task<int>([]() -> QCoro::Task<int> {
            co_return 1;
        }());
        ++_trace.resumed;
    }

    // A guarded coroutine awaiting another one of the same object.
    GuardedTask<void> outer(Gate &gate)
    {
        const CleanUp cleanUp{_trace};
        co_await twice(gate);
        ++_trace.resumed;
    }

private:
    Trace &_trace;
    int _value = 0;
};

// Awaits `task` from an ordinary coroutine and tells how it ended.
template <typename Task>
QCoro::Task<void> awaitAndRecord(Task task, QString &outcome)
{
    try {
        co_await std::move(task);
        outcome = u"done"_s;
    } catch (const ObjectGone &) {
        outcome = u"gone"_s;
    } catch (const std::exception &e) {
        outcome = QString::fromUtf8(e.what());
    }
}
} // namespace

class TestGuardedTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void endsAtTheNextAwaitOnceItsObjectIsGone_data()
    {
        QTest::addColumn<int>("deleteAfterOpenings"); // how often the gate opened before the object goes
        QTest::addColumn<bool>("awaited");            // awaited by a caller, or dropped (detached)
        QTest::addColumn<int>("resumed");
        QTest::newRow("gone while the first wait, awaited") << 0 << true << 0;
        QTest::newRow("gone while the second wait, awaited") << 1 << true << 1;
        QTest::newRow("gone while the first wait, detached") << 0 << false << 0;
        QTest::newRow("gone while the second wait, detached") << 1 << false << 1;
    }

    void endsAtTheNextAwaitOnceItsObjectIsGone()
    {
        QFETCH(int, deleteAfterOpenings);
        QFETCH(bool, awaited);
        QFETCH(int, resumed);
        Trace trace;
        Gate gate;
        auto *owner = new Owner(trace);
        QString outcome;
        std::optional<QCoro::Task<void>> caller;
        if (awaited)
            caller.emplace(awaitAndRecord(owner->twice(gate), outcome));
        else
            (void)owner->twice(gate);
        for (int i = 0; i < deleteAfterOpenings; ++i)
            gate.open();
        delete owner;
        gate.open();
        // The coroutine did not touch the deleted object (the sanitizer build would say so), did not go on,
        // and its locals were destroyed.
        QCOMPARE(trace.resumed, resumed);
        QCOMPARE(trace.cleanedUp, 1);
        QCOMPARE(outcome, awaited ? u"gone"_s : QString());
    }

    void runsAsATaskWhileItsObjectLives()
    {
        Trace trace;
        Gate gate;
        Owner owner(trace);
        QString outcome;
        auto caller = awaitAndRecord(owner.twice(gate), outcome);
        gate.open();
        gate.open();
        QCOMPARE(outcome, u"done"_s);
        QCOMPARE(trace.resumed, 2);

        // A failure of what it awaits reaches the caller as it is.
        auto failing = awaitAndRecord(owner.twice(gate), outcome);
        gate.open(true);
        QCOMPARE(outcome, u"the gate failed"_s);
        QCOMPARE(trace.cleanedUp, 2);

        // Its value, awaited by QCoro's own waiting.
        auto value = owner.twice(gate);
        QTimer::singleShot(0, &gate, [&gate] {
            gate.open();
            gate.open();
        });
        QCOMPARE(QCoro::waitFor(value), 14);
    }

    void checksAlsoWhenWhatItAwaitsIsReady()
    {
        Trace trace;
        QString outcome;
        auto caller = awaitAndRecord((new Owner(trace))->readyAfterDelete(), outcome);
        QCOMPARE(outcome, u"gone"_s);
        QCOMPARE(trace.resumed, 0);
        QCOMPARE(trace.cleanedUp, 1);
    }

    void endsTheCoroutinesThatAwaitIt()
    {
        Trace trace;
        Gate gate;
        auto *owner = new Owner(trace);
        QString outcome;
        auto caller = awaitAndRecord(owner->outer(gate), outcome);
        delete owner;
        gate.open();
        QCOMPARE(outcome, u"gone"_s);
        QCOMPARE(trace.resumed, 0);
        QCOMPARE(trace.cleanedUp, 2);
    }

    void aDetachedStepThatEndsWithItsObjectIsNoFailure()
    {
        LogCapture log;
        Trace trace;
        Gate gate;
        auto *owner = new Owner(trace);
        startDetached(owner->outer(gate), KyvLogger::getLogger(u"Test"_s), u"Waiting"_s);
        delete owner;
        gate.open();
        QCOMPARE(trace.cleanedUp, 2);
        QVERIFY2(!log.text().contains(u"failed"_s), qPrintable(log.text()));
        QVERIFY2(log.text().contains(u"Waiting ended: its screen is gone"_s), qPrintable(log.text()));
    }
};

KYV_TEST_GUILESS_MAIN(TestGuardedTask)
#include "test_guarded_task.moc"
