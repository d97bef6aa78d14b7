#include "ui/navigator.h"

#include "base/kyv_logger.h"
#include "ui/route.h"
#include "ui/screen.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/dialogs/modal_dialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"Navigator"_s);
    return l;
}

constexpr int dialogInset = 24;

// The veil behind a dialog. It takes every mouse event that does not hit the dialog; a press beside
// the dialog closes a dismissible one.
class ModalBarrier : public QWidget
{
public:
    ModalBarrier(QColor color, bool dismissible, QWidget *parent)
        : QWidget(parent), _color(std::move(color)), _dismissible(dismissible)
    {
        setObjectName(u"modalBarrier"_s);
        // Without a system background the page behind shows through the half-transparent colour.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Set by _show(); a press beside the dialog does nothing while it is empty.
    std::function<void()> onDismiss;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), _color);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // Qt passes a press that the dialog ignores on to its parent, this barrier, so the
        // position must be checked too, or a click on an empty spot of the dialog would close it.
        // Both the position and the children's geometry are in the barrier's coordinates.
        const bool onDialog = std::ranges::any_of(children(), [event](QObject *child) {
            auto *w = qobject_cast<QWidget *>(child);
            return w && w->isVisible() && w->geometry().contains(event->position().toPoint());
        });
        if (!onDialog && _dismissible && event->button() == Qt::LeftButton && onDismiss)
            onDismiss();
    }
    // Accepting these events stops Qt from handing them on to the navigator below.
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }

private:
    QColor _color;
    bool _dismissible;
};

// A plain widget shown as a dialog. The back action closes it only when a tap beside it would.
class ContentRoute : public Route
{
public:
    ContentRoute(QWidget *content, bool dismissible) : _dismissible(dismissible)
    {
        setObjectName(content->objectName() + u"Route"_s);
        AccessibleRole::set(this, QAccessible::Dialog);
        setAccessibleName(content->accessibleName());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void onBack() override
    {
        // Otherwise the back action is swallowed and the dialog stays open.
        if (_dismissible)
            closeWithoutResult();
    }

private:
    bool _dismissible;
};

} // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent), _pages(new QStackedLayout(this))
{
    setObjectName(u"navigator"_s);
    _pages->setContentsMargins(0, 0, 0, 0);
    _pages->setStackingMode(QStackedLayout::StackOne);
    // The signal is application-wide, so _onFocusChanged() has to sort out focus changes in other
    // windows.
    connect(qApp, &QApplication::focusChanged, this, &Navigator::_onFocusChanged);
}

Navigator::~Navigator()
{
    // Routes still open end without result; whoever awaits them resumes from the event loop and must
    // check that its widgets still exist.
    for (Entry &entry : _entries) {
        if (entry.route) {
            entry.route->_complete(std::nullopt, false);
            // The routes are child widgets, destroyed only after this body has run, so they must
            // not keep a pointer to a navigator that is already gone.
            entry.route->_navigator = nullptr;
        }
    }
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // The nearest route decides if it is on show; a route without a navigator is passed over
        // and the walk goes on through its parents.
        if (auto *route = qobject_cast<const Route *>(w); route && route->navigator())
            return route->navigator();
        if (auto *nav = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(nav);
    }
    return nullptr;
}

void Navigator::setRoot(QWidget *root)
{
    if (_root) {
        _pages->removeWidget(_root);
        // Deleted from the event loop, so a handler inside the old root that led here can still
        // return.
        _root->deleteLater();
    }
    _root = root;
    _pages->insertWidget(0, root);
    // With a screen open the new root stays hidden below it, since _sync() prefers the topmost
    // screen.
    _sync();
    _activateTop();
}

QCoro::Task<std::optional<QVariant>> Navigator::push(Screen *screen)
{
    // The result is fetched first and kept in the coroutine, as the route itself is deleted after
    // it closes. QCoro tasks start at once, so the screen is already shown when push() hands back
    // its task.
    const Route::Result result = screen->result();
    _show(screen, std::nullopt);
    co_return co_await result;
}

namespace {
void forget(QCoro::Task<std::optional<QVariant>> route)
{
    [](QCoro::Task<std::optional<QVariant>> shown) -> QCoro::Task<void> {
        co_await std::move(shown);
    }(std::move(route));
}
} // namespace

void Navigator::pushDetached(Screen *screen)
{
    forget(push(screen));
}

void Navigator::pushReplacementDetached(Screen *screen)
{
    forget(pushReplacement(screen));
}

QCoro::Task<std::optional<QVariant>> Navigator::pushReplacement(Screen *screen)
{
    const Route::Result result = screen->result();
    // Close dialogs above the topmost screen, then the screen itself.
    while (!_entries.empty()) {
        // Read before pop(), which removes the entry. With screen A, screen B and a dialog on the
        // stack, the dialog and B are closed and A stays; with no screen at all, the loop ends on
        // the empty stack.
        const bool isScreen = !_entries.back().barrier;
        pop();
        if (isScreen)
            break;
    }
    _show(screen, std::nullopt);
    co_return co_await result;
}

QCoro::Task<std::optional<QVariant>> Navigator::showDialog(Route *dialog,
                                                           std::optional<DialogOptions> options)
{
    if (!options) {
        auto *modal = qobject_cast<ModalDialog *>(dialog);
        options = modal ? modal->dialogOptions() : DialogOptions{};
    }
    const Route::Result result = dialog->result();
    _show(dialog, options);
    co_return co_await result;
}

QCoro::Task<std::optional<QVariant>> Navigator::showDialog(QWidget *content, DialogOptions options)
{
    // A route passed as a plain widget is shown directly; wrapped in a second route, its own close
    // would not end the wrapper that is awaited.
    if (auto *route = qobject_cast<Route *>(content))
        co_return co_await showDialog(route, std::optional<DialogOptions>(options));
    auto *wrapper = new ContentRoute(content, options.barrierDismissible);
    const Route::Result result = wrapper->result();
    _show(wrapper, options);
    co_return co_await result;
}

void Navigator::_show(Route *route, std::optional<DialogOptions> dialogOptions)
{
    // Remember where the keyboard was in the route about to be covered, before the new one takes
    // the focus; _activateTop() returns there once that route is on top again.
    if (!_entries.empty() && _entries.back().route) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && _entries.back().route->isAncestorOf(focus))
            _entries.back().savedFocus = focus;
    }
    route->_navigator = this;
    Entry entry;
    entry.route = route;
    if (dialogOptions) {
        entry.options = *dialogOptions;
        auto *barrier =
            new ModalBarrier(dialogOptions->barrierColor, dialogOptions->barrierDismissible, this);
        // The barrier may outlive the dialog, so the callback must not hold a plain pointer.
        QPointer<Route> guarded(route);
        barrier->onDismiss = [guarded] {
            if (guarded)
                guarded->closeWithoutResult();
        };
        route->setParent(barrier);
        // Lets eventFilter() see when the dialog's layout asks for a new size.
        route->installEventFilter(this);
        // Barriers are not in the stacked layout, so their size is set here and in resizeEvent().
        barrier->setGeometry(rect());
        entry.barrier = barrier;
        _entries.push_back(entry);
        _layoutDialog(entry);
        // Needed because setParent() hides a widget.
        route->show();
    } else {
        _pages->addWidget(route);
        _entries.push_back(entry);
    }
    _sync();
    _activateTop();
    // Once it takes input: what a test driving the real binary waits for.
    logger().debug(u"Shown and focused: "_s + route->objectName());
    emit routesChanged();
}

// Takes `route` off the stack wherever it stands and delivers its result. The entry is erased
// before the result is delivered, so slots of closed() already see the stack without it.
void Navigator::_finish(Route *route, std::optional<QVariant> result)
{
    const auto it = std::ranges::find_if(_entries, [route](const Entry &e) { return e.route == route; });
    if (it == _entries.end()) {
        // A route that is not on the stack still gets its result, so that its waiters do not hang.
        route->_complete(std::move(result), true);
        return;
    }
    const bool wasTop = std::next(it) == _entries.end();
    // A copy, because erasing destroys the entry while its barrier is still needed.
    const Entry entry = *it;
    _entries.erase(it);
    route->removeEventFilter(this);
    route->_navigator = nullptr;
    if (entry.barrier) {
        // Deletes the dialog with it.
        entry.barrier->hide();
        // Not deleted at once: the close may have come from the barrier's own mouse handler or
        // from a button in the dialog, which are still running.
        entry.barrier->deleteLater();
    } else {
        _pages->removeWidget(route);
        route->hide();
        route->deleteLater();
    }
    _sync();
    route->_complete(std::move(result), true);
    // Closing a route further down leaves the focus where it is.
    if (wasTop) {
        _activateTop();
        // What a test driving the real binary waits for once a route closed.
        const QWidget *uncovered = topRoute() ? topRoute() : _root.data();
        logger().debug(u"Closed: "_s + route->objectName() + u", back on: "_s +
                       (uncovered ? uncovered->objectName() : QString()));
    }
    emit routesChanged();
}

bool Navigator::pop(const std::optional<QVariant> &result)
{
    // Entries whose route was destroyed elsewhere are dropped first, so that the result goes to a
    // living route.
    while (!_entries.empty() && !_entries.back().route)
        _entries.pop_back();
    if (_entries.empty())
        return false;
    _finish(_entries.back().route, result);
    return true;
}

void Navigator::popUntilRoot()
{
    while (pop()) {
    }
}

bool Navigator::back()
{
    Route *top = topRoute();
    if (!top)
        return false;
    // True means only that the route was asked: its onBack() may decide to stay open, whereas
    // pop() closes it regardless.
    top->onBack();
    return true;
}

QList<Route *> Navigator::routes() const
{
    QList<Route *> list;
    for (const Entry &e : _entries) {
        if (e.route)
            list.append(e.route);
    }
    return list;
}

Route *Navigator::topRoute() const
{
    // Skips entries whose route has been destroyed, as routes() does.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->route)
            return it->route;
    }
    return nullptr;
}

QWidget *Navigator::currentPage() const
{
    return _pages->currentWidget();
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    // The layout resizes the pages; barriers and dialogs, hidden ones included, have to follow by
    // hand.
    QWidget::resizeEvent(event);
    for (const Entry &entry : _entries) {
        if (entry.barrier) {
            entry.barrier->setGeometry(rect());
            _layoutDialog(entry);
        }
    }
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // A dialog whose content has grown or shrunk is measured and placed again; the event then
        // still reaches the dialog.
        if (Entry *entry = _entryOf(watched); entry && entry->barrier)
            _layoutDialog(*entry);
    }
    return QWidget::eventFilter(watched, event);
}

// The pointer is good only until _entries next changes, since the vector may move its elements.
Navigator::Entry *Navigator::_entryOf(const QObject *object)
{
    for (Entry &e : _entries) {
        if (e.route == object)
            return &e;
    }
    return nullptr;
}

// Computes the dialog's rectangle within the window. In a 550 by 700 window with the default
// options, a dialog with a height of 200 gets a width of 440 and is placed at x 55, y 250; its
// height could reach 652 at most.
void Navigator::_layoutDialog(const Entry &entry)
{
    Route *route = entry.route;
    if (!route || !entry.barrier)
        return;
    const QSize area = size();
    const DialogOptions &o = entry.options;
    const QSize hint = route->sizeHint().expandedTo(route->minimumSizeHint());
    int w = o.widthFraction > 0 ? qRound(area.width() * o.widthFraction) : hint.width();
    w = std::clamp(w, 0, area.width());
    int h = 0;
    if (o.heightFraction) {
        h = std::clamp(qRound(area.height() * *o.heightFraction), 0, area.height());
    } else {
        // The height is asked for the width just chosen, because wrapped text gets taller as it
        // gets narrower. A negative answer means no preference, and the size hint is used.
        h = route->hasHeightForWidth() ? route->heightForWidth(w) : hint.height();
        if (h < 0)
            h = hint.height();
        // A dialog taller than the window keeps a margin above and below and scrolls its content.
        h = std::clamp(h, 0, qMax(0, area.height() - 2 * dialogInset));
    }
    // Centred unless a side is named.
    int x = (area.width() - w) / 2;
    if (o.alignment & Qt::AlignLeft)
        x = 0;
    else if (o.alignment & Qt::AlignRight)
        x = area.width() - w;
    int y = (area.height() - h) / 2;
    if (o.alignment & Qt::AlignTop)
        y = 0;
    else if (o.alignment & Qt::AlignBottom)
        y = area.height() - h;
    const QRect target(x, y, w, h);
    if (route->geometry() != target)
        route->setGeometry(target);
}

void Navigator::_sync()
{
    // The page: the topmost screen, else the root. Visible dialogs: those opened above that screen.
    qsizetype topScreen = -1;
    // With screen, dialog, screen, dialog on the stack, the topmost screen is at index 2: the
    // dialog at 1 is hidden and the one at 3 is shown.
    for (qsizetype i = 0; i < qsizetype(_entries.size()); ++i) {
        if (_entries[i].route && !_entries[i].barrier)
            topScreen = i;
    }
    QWidget *page = topScreen >= 0 ? _entries[topScreen].route.data() : _root.data();
    if (page && _pages->currentWidget() != page)
        _pages->setCurrentWidget(page);
    for (qsizetype i = 0; i < qsizetype(_entries.size()); ++i) {
        if (QWidget *barrier = _entries[i].barrier) {
            barrier->setVisible(i > topScreen);
            // Raised from the bottom up, so the dialog opened last ends in front, and all of them
            // above the page.
            barrier->raise();
        }
    }
}

void Navigator::_activateTop()
{
    Route *top = topRoute();
    QWidget *target = nullptr;
    if (top) {
        const Entry *entry = _entryOf(top);
        // The saved widget may have been destroyed, which clears its pointer, or moved out of the
        // route; then the route's own first choice is used.
        target = entry && entry->savedFocus && top->isAncestorOf(entry->savedFocus)
                     ? entry->savedFocus.data()
                     : top->initialFocusWidget();
    } else if (_root) {
        // The root remembers its last focused child itself.
        target = _root->focusWidget() ? _root->focusWidget() : _root.data();
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

bool Navigator::_isInOverlay(const QWidget *widget) const
{
    const QWidget *child = widget;
    while (child && child->parentWidget() != this)
        child = child->parentWidget();
    if (!child || _pages->indexOf(const_cast<QWidget *>(child)) >= 0)
        return false;
    for (const Entry &entry : _entries) {
        if (entry.route == child || entry.barrier == child)
            return false;
    }
    return true;
}

void Navigator::_onFocusChanged(QWidget *, QWidget *now)
{
    // Keep the keyboard focus inside the topmost route: tabbing must not reach a page behind a dialog.
    Route *top = topRoute();
    if (!top || !now || !isAncestorOf(now) || top == now || top->isAncestorOf(now) || _isInOverlay(now))
        return;
    QWidget *target = top->initialFocusWidget();
    if (target && target != now)
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWidget>(target)] {
                if (target)
                    target->setFocus(Qt::TabFocusReason);
            },
            Qt::QueuedConnection);
}
