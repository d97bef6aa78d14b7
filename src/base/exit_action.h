#pragma once

#include "base/detached_task.h"
#include "base/kyv_logger.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

// An asynchronous step that must follow a flow however the flow ends (closing the engine, deleting a
// pending link). The flow awaits run() where the step belongs; when the flow ends before (a failure, or
// its screen gone: see GuardedTask), the destructor starts the step by itself, logging its failure.
class ExitAction
{
public:
    ExitAction(std::function<QCoro::Task<void>()> step, const KyvLogger &logger, QString what)
        : _step(std::move(step)), _logger(logger), _what(std::move(what))
    {}
    ExitAction(const ExitAction &) = delete;
    ExitAction &operator=(const ExitAction &) = delete;

    ~ExitAction()
    {
        if (_step)
            startDetached(std::exchange(_step, nullptr)(), _logger, _what);
    }

    // Runs the step now; later calls and the destructor do nothing.
    QCoro::Task<void> run()
    {
        if (auto step = std::exchange(_step, nullptr))
            co_await step();
    }

    // The step is not needed any more.
    void dismiss() { _step = nullptr; }

private:
    std::function<QCoro::Task<void>()> _step;
    KyvLogger _logger;
    QString _what;
};
