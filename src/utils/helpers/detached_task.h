#pragma once

#include "utils/helpers/kyv_logger.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

// Starts an asynchronous step that nobody awaits. A failure is logged at error level instead of
// being dropped.
inline void startDetached(QCoro::Task<void> task, const KyvLogger &logger, const QString &what)
{
    [](QCoro::Task<void> running, KyvLogger log, QString description) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (const std::exception &e) {
            log.error(description + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            log.error(description + QStringLiteral(" failed"));
        }
    }(std::move(task), logger, what);
}
