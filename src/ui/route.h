#pragma once

#include <QVariant>
#include <QWidget>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class Navigator;

// A screen or a dialog that the navigator shows and that ends by closing with an optional value.
// Whoever pushed it awaits that value; a route that is destroyed without closing gives no value.
//
// Keys: Escape runs the back action (`onBack`); Enter or Return (also with Ctrl) that no child took runs
// `onAccept`.
// Closing the widget the Qt way (QWidget::close()) closes the route without result.
class Route : public QWidget
{
    Q_OBJECT

public:
    explicit Route(QWidget *parent = nullptr);
    ~Route() override;

    // Closes this route; whoever awaits it gets `result`. Only the first close counts.
    void close(const QVariant &result);
    void closeWithoutResult();
    bool isClosed() const { return _completion->value.has_value(); }

    // The navigator that shows this route, or nullptr.
    Navigator *navigator() const { return _navigator; }
    // The route that holds `widget` (or is it), or nullptr.
    static Route *of(const QWidget *widget);

    // The system back action. By default it closes the route without result.
    virtual void onBack();
    // Enter pressed and not handled by a focused child. By default nothing happens.
    virtual void onAccept() {}
    // The widget that gets the keyboard focus when the route is shown; by default the first child that
    // accepts focus by tab, else the route itself.
    virtual QWidget *initialFocusWidget();

    // Awaiting this gives the route's result once it is closed (at once when it already is).
    class Result
    {
    public:
        bool await_ready() const noexcept { return _state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) const { _state->waiters.push_back(handle); }
        std::optional<QVariant> await_resume() const { return *_state->value; }

    private:
        friend class Route;
        struct State
        {
            std::optional<std::optional<QVariant>> value;
            std::vector<std::coroutine_handle<>> waiters;
        };
        explicit Result(std::shared_ptr<State> state) : _state(std::move(state)) {}
        std::shared_ptr<State> _state;
    };
    Result result() const { return Result(_completion); }

signals:
    // Emitted once, when the route is closed, before whoever awaits it resumes.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class Navigator;
    void _complete(std::optional<QVariant> value, bool notify);

    Navigator *_navigator = nullptr;
    std::shared_ptr<Result::State> _completion;
};
