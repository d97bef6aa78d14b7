#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;
class Route;

// The waiting animation shown as a dialog while something runs: drawn at its own size over the window,
// and the user cannot dismiss it. It shows from construction until close(), or until it is destroyed
// without that (the flow that showed it ended before: a failure, or its screen gone).
class LoadingDialog
{
public:
    // `name` becomes the animation's objectName.
    LoadingDialog(Navigator *navigator, const QString &name);
    LoadingDialog(const LoadingDialog &) = delete;
    LoadingDialog &operator=(const LoadingDialog &) = delete;
    ~LoadingDialog();

    // Closes the animation and resumes once it is gone (at once when the window went first).
    QCoro::Task<void> close();

private:
    QPointer<Route> _route;
    QCoro::Task<std::optional<QVariant>> _shown;
};
