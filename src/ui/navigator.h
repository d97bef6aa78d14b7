#pragma once

#include "ui/dialog_options.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QStackedLayout;
class Route;
class Screen;

// The stack of screens and dialogs inside the main window.
//
// Screens fill the window, one at a time, above the root. Dialogs are drawn over the window behind a
// modal barrier that takes every mouse click and keeps the keyboard focus inside the dialog. Every
// route is awaited: `co_await navigator.push(screen)` resumes when the screen closes, with its value
// or empty. The navigator owns the routes it shows and deletes them after they close. Overlays (the
// navigation drawer) are children of the navigator too, over the page, and outlive every route.
class Navigator : public QWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that shows `widget` (or one of its ancestors).
    static Navigator *of(const QWidget *widget);

    // The bottom page; it is never closed by the navigator. Replaces an earlier root.
    void setRoot(QWidget *root);
    QWidget *root() const { return _root; }

    // Shows `screen` above everything and resumes when it closes.
    QCoro::Task<std::optional<QVariant>> push(Screen *screen);
    // Closes the topmost screen (and any dialog above it) without result and shows `screen` in its place.
    QCoro::Task<std::optional<QVariant>> pushReplacement(Screen *screen);
    // Like push and pushReplacement for a screen that ends by its own logic, which nobody waits for.
    void pushDetached(Screen *screen);
    void pushReplacementDetached(Screen *screen);
    // Shows `dialog` over the window and resumes when it closes. Without options a ModalDialog brings its
    // own (ModalDialog::dialogOptions), any other route the defaults.
    QCoro::Task<std::optional<QVariant>> showDialog(Route *dialog,
                                                    std::optional<DialogOptions> options = std::nullopt);
    // Shows any widget as a dialog (the waiting animation, for one). It closes through
    // `Route::of(widget)->close...`, `pop()` or, when dismissible, a tap beside it or the back action.
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget *content, DialogOptions options = {});

    // Closes the topmost route with `result`; false when only the root is left.
    bool pop(const std::optional<QVariant> &result = std::nullopt);
    // Closes every route above the root without result.
    void popUntilRoot();
    // Runs the back action of the topmost route; false when only the root is left.
    bool back();

    // The routes above the root, bottom first.
    QList<Route *> routes() const;
    Route *topRoute() const;
    // The page currently shown below the dialogs: the topmost screen or the root.
    QWidget *currentPage() const;

signals:
    // A route was shown or closed.
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Route;
    struct Entry
    {
        QPointer<Route> route;
        QPointer<QWidget> barrier; // dialogs only
        DialogOptions options;
        QPointer<QWidget> savedFocus;
        bool ownsContent = false;
    };

    void _show(Route *route, std::optional<DialogOptions> dialogOptions);
    void _finish(Route *route, std::optional<QVariant> result);
    void _layoutDialog(const Entry &entry);
    void _sync();
    void _activateTop();
    void _onFocusChanged(QWidget *old, QWidget *now);
    // Whether `widget` is inside an overlay of the navigator: a child over the pages that is neither a
    // page nor a route nor a dialog's barrier (the navigation drawer). An overlay keeps the focus it takes.
    bool _isInOverlay(const QWidget *widget) const;
    Entry *_entryOf(const QObject *object);

    QStackedLayout *_pages;
    QPointer<QWidget> _root;
    std::vector<Entry> _entries;
};
