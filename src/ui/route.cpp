#include "ui/route.h"

#include "ui/navigator.h"
#include "ui/widgets/accessible_role.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

Route::Route(QWidget *parent) : QWidget(parent), _completion(std::make_shared<Result::State>())
{
    setFocusPolicy(Qt::ClickFocus);
    // A page of its own for screen readers; dialogs say they are dialogs.
    AccessibleRole::set(this, QAccessible::Pane);
}

Route::~Route()
{
    // A route destroyed while open still releases its waiters, with an empty value and without the
    // closed() signal.
    _complete(std::nullopt, false);
}

void Route::close(const QVariant &result)
{
    // The first close wins; later results are dropped.
    if (isClosed())
        return;
    if (_navigator)
        _navigator->_finish(this, result);
    else
        _complete(result, true);
}

void Route::closeWithoutResult()
{
    if (isClosed())
        return;
    if (_navigator)
        _navigator->_finish(this, std::nullopt);
    else
        _complete(std::nullopt, true);
}

Route *Route::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<const Route *>(w))
            return const_cast<Route *>(route);
    }
    return nullptr;
}

void Route::onBack()
{
    closeWithoutResult();
}

QWidget *Route::initialFocusWidget()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        // isVisibleTo() also works before the route itself is on screen.
        if (child->isVisibleTo(this) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            return child;
    }
    return this;
}

void Route::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onBack();
        return;
    }
    // Ctrl+Enter too, which a multi-line entry leaves to the screen (Enter adds a line break there).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad's Enter carries a modifier of its own, which is masked out above.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
        onAccept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Route::closeEvent(QCloseEvent *event)
{
    // QWidget::close() on a route shown by a navigator takes it off the navigator.
    if (_navigator && !isClosed()) {
        // Ignored, so that QWidget does not hide the route itself; the navigator does that.
        event->ignore();
        closeWithoutResult();
        return;
    }
    QWidget::closeEvent(event);
}

void Route::_complete(std::optional<QVariant> value, bool notify)
{
    if (_completion->value)
        return;
    // Stored before the signal, so a slot that closes the route again changes nothing.
    _completion->value = std::move(value);
    if (notify)
        emit closed();
    // Waiters resume from the event loop, never inside the click or key handler that closed the route.
    std::vector<std::coroutine_handle<>> waiters;
    // Emptied before resuming, so that no coroutine is resumed twice.
    waiters.swap(_completion->waiters);
    for (const std::coroutine_handle<> handle : waiters) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}
