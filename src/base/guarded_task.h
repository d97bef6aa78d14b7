#pragma once

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <concepts>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

// Ends a guarded coroutine (GuardedTask) whose object is gone. It is thrown at the co_await after which
// the object no longer exists, unwinds the coroutine, so that the destructors of its locals run (the
// clean-up that must happen on every way out lives there), and reaches whoever awaits the coroutine.
// It is no std::exception: a coroutine's handler of failures never takes it for one.
struct ObjectGone
{};

template <typename T = void>
class GuardedTask;

namespace guarded_task_detail {

// What `co_await awaitable` waits on: the awaiter its operator co_await gives, QCoro's awaiter for the Qt
// types it knows (QFuture, ...), or the awaitable itself.
template <typename A>
decltype(auto) awaiterOf(A &&awaitable)
{
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); })
        return operator co_await(std::forward<A>(awaitable));
    else if constexpr (requires { typename QCoro::detail::awaiter_type<std::remove_cvref_t<A>>::type; })
        return typename QCoro::detail::awaiter_type<std::remove_cvref_t<A>>::type{awaitable};
    else
        return std::forward<A>(awaitable);
}

// Awaits `inner` and, when the coroutine resumes, ends it if its object is gone meanwhile.
template <typename Inner>
struct GuardedAwaiter
{
    Inner inner;
    const QPointer<QObject> &object;

    bool await_ready() { return inner.await_ready(); }
    template <typename Promise>
    auto await_suspend(std::coroutine_handle<Promise> handle)
    {
        return inner.await_suspend(handle);
    }
    decltype(auto) await_resume()
    {
        if (object.isNull())
            throw ObjectGone{};
        return inner.await_resume();
    }
};

class GuardedPromiseBase
{
public:
    // A member coroutine of a QObject is guarded by its object; any other coroutine returning a GuardedTask
    // names its object as its first parameter.
    template <typename Object, typename... Arguments>
    requires std::derived_from<std::remove_cvref_t<Object>, QObject>
    explicit GuardedPromiseBase(Object &object, Arguments &&...)
        : _object(const_cast<std::remove_cvref_t<Object> *>(&object))
    {}
    template <typename Object, typename... Arguments>
    requires std::derived_from<Object, QObject>
    explicit GuardedPromiseBase(Object *object, Arguments &&...) : _object(object) {}

    std::suspend_never initial_suspend() const noexcept { return {}; }

    auto final_suspend() noexcept
    {
        struct FinalAwaiter
        {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> finished) noexcept
            {
                GuardedPromiseBase &promise = *self;
                const std::coroutine_handle<> next =
                    promise._awaiting ? promise._awaiting : std::noop_coroutine();
                // Nobody holds the task any more: the coroutine ran on by itself and ends here.
                if (promise._abandoned)
                    finished.destroy();
                return next;
            }
            void await_resume() const noexcept {}
            GuardedPromiseBase *self;
        };
        return FinalAwaiter{this};
    }

    template <typename A>
    auto await_transform(A &&awaitable)
    {
        using Inner = decltype(awaiterOf(std::forward<A>(awaitable)));
        return GuardedAwaiter<Inner>{awaiterOf(std::forward<A>(awaitable)), _object};
    }

    void unhandled_exception() noexcept { _exception = std::current_exception(); }

protected:
    template <typename>
    friend class ::GuardedTask;

    void rethrowFailure() const
    {
        if (_exception)
            std::rethrow_exception(_exception);
    }

    QPointer<QObject> _object;
    std::exception_ptr _exception;
    std::coroutine_handle<> _awaiting;
    bool _abandoned = false;
};

template <typename T>
class GuardedPromise final : public GuardedPromiseBase
{
public:
    using GuardedPromiseBase::GuardedPromiseBase;

    GuardedTask<T> get_return_object() noexcept;

    template <typename U>
    requires std::constructible_from<T, U>
    void return_value(U &&value) { _value.template emplace<T>(std::forward<U>(value)); }

    T takeResult()
    {
        rethrowFailure();
        return std::move(*std::get_if<T>(&_value));
    }

private:
    std::variant<std::monostate, T> _value;
};

template <>
class GuardedPromise<void> final : public GuardedPromiseBase
{
public:
    using GuardedPromiseBase::GuardedPromiseBase;

    GuardedTask<void> get_return_object() noexcept;

    void return_void() noexcept {}

    void takeResult() { rethrowFailure(); }
};

} // namespace guarded_task_detail

// A coroutine of a QObject (a screen, a dialog, a widget) that never touches its object after the
// object is gone. Written like a QCoro::Task, it starts at once and is awaited once, or runs on by itself
// when the task is dropped; but at every co_await after which its object (the `this` of a member
// coroutine, or the first parameter of any other) no longer exists, it ends with ObjectGone instead of
// resuming. What must happen however the coroutine ends is done by destructors of its locals.
//
//     GuardedTask<void> TokenScreen::_rename()
//     {
//         const QString name = co_await _askForName();  // the screen may be closed while the dialog shows
//         _title->setText(name);                         // not reached once it is gone
//     }
//
// Keep what a co_await gives in a local before testing it (`const bool kept = co_await save(); if (kept)`):
// GCC 12 miscompiled `if (co_await save()) co_return;` in such a coroutine, whose frame then ended the
// process (an illegal instruction) when it was destroyed after completing at once.
template <typename T>
class [[nodiscard]] GuardedTask
{
public:
    using promise_type = guarded_task_detail::GuardedPromise<T>;
    using value_type = T;

    explicit GuardedTask(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}
    GuardedTask(GuardedTask &&other) noexcept : _coroutine(std::exchange(other._coroutine, nullptr)) {}
    GuardedTask(const GuardedTask &) = delete;
    GuardedTask &operator=(const GuardedTask &) = delete;
    GuardedTask &operator=(GuardedTask &&) = delete;

    ~GuardedTask()
    {
        if (!_coroutine)
            return;
        if (_coroutine.done())
            _coroutine.destroy();
        else
            _coroutine.promise()._abandoned = true;
    }

    bool isReady() const { return !_coroutine || _coroutine.done(); }

    auto operator co_await() const noexcept
    {
        struct Awaiter
        {
            std::coroutine_handle<promise_type> coroutine;
            bool await_ready() const noexcept { return coroutine.done(); }
            void await_suspend(std::coroutine_handle<> awaiting) noexcept
            {
                coroutine.promise()._awaiting = awaiting;
            }
            T await_resume() { return coroutine.promise().takeResult(); }
        };
        return Awaiter{_coroutine};
    }

private:
    std::coroutine_handle<promise_type> _coroutine;
};

namespace guarded_task_detail {
template <typename T>
GuardedTask<T> GuardedPromise<T>::get_return_object() noexcept
{
    return GuardedTask<T>{std::coroutine_handle<GuardedPromise>::from_promise(*this)};
}

inline GuardedTask<void> GuardedPromise<void>::get_return_object() noexcept
{
    return GuardedTask<void>{std::coroutine_handle<GuardedPromise>::from_promise(*this)};
}
} // namespace guarded_task_detail
