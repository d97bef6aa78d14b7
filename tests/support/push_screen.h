#pragma once

#include "ui/navigator.h"
#include "ui/screen.h"

#include <QTest>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>

// The outcome of a pushed screen: empty while it is open, then what it closed with.
using ScreenOutcome = std::optional<std::optional<QVariant>>;

// Pushes `screen` onto `navigator` and writes what it closes with into `outcome`, which must outlive it.
inline void pushScreen(Navigator *navigator, Screen *screen, ScreenOutcome &outcome)
{
    outcome.reset();
    [](Navigator *nav, Screen *pushed, ScreenOutcome &out) -> QCoro::Task<void> {
        const std::optional<QVariant> closedWith = co_await nav->push(pushed);
        out = closedWith;
    }(navigator, screen, outcome);
}

// The topmost route once it is a T that is shown and still open; nullptr when none comes within
// `timeoutMs`. (A route shown anew may take the address of one closed before, so routes are told apart by
// their state, not by their address.)
template <typename T>
T *waitForTopRoute(Navigator *navigator, int timeoutMs = 5000)
{
    T *route = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            route = qobject_cast<T *>(navigator->topRoute());
            return route && !route->isClosed() && route->isVisible();
        },
        timeoutMs);
    return shown ? route : nullptr;
}
