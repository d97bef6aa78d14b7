#pragma once

#include "base/guarded_task.h"
#include "base/kyv_logger.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

// Starts an asynchronous step (a QCoro::Task<void> or a GuardedTask<void>) that nobody awaits. A failure
// is logged at error level instead of being dropped; a guarded step that ended with its object is no
// failure.
template <typename Task>
void startDetached(Task task, const KyvLogger &logger, const QString &what)
{
    [](Task running, KyvLogger log, QString description) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (const ObjectGone &) {
            log.debug(description + QStringLiteral(" ended: its screen is gone"));
        } catch (const std::exception &e) {
            log.error(description + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            log.error(description + QStringLiteral(" failed"));
        }
    }(std::move(task), logger, what);
}

// Starts an action of `owner` like startDetached unless `busy` is set, and keeps `busy` set while the action
// runs, so that a second press while the first one's dialog is open does nothing. `busy` is a member of
// `owner`; it is not touched once the owner is gone.
template <typename Task>
void startDetachedUnlessBusy(Task task, QObject *owner, bool &busy, const KyvLogger &logger,
                             const QString &what)
{
    if (busy)
        return;
    busy = true;
    startDetached(
        [](QPointer<QObject> guard, bool &flag, Task running) -> QCoro::Task<void> {
            try {
                co_await std::move(running);
            } catch (...) {
                if (guard)
                    flag = false;
                throw;
            }
            if (guard)
                flag = false;
        }(QPointer<QObject>(owner), busy, std::move(task)),
        logger, what);
}
