#pragma once

#include <QObject>

// The application's lifecycle as the host reports it: in front of the user (resumed) or not (in the
// background, paused). Phones report changes; a desktop client is resumed for as long as it runs.
//
// One process-wide instance (`current()`). The phone platforms' code plugs in by calling
// `setState` from the platform's lifecycle notifications; tests and simulated phone runs do the same.
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Resumed,
        Inactive,
        Paused,
    };
    Q_ENUM(State)

    static AppLifecycle &current();

    State state() const { return _state; }

    // The host's report; emits stateChanged when the state is a new one.
    void setState(State state);

signals:
    void stateChanged(AppLifecycle::State state);

private:
    AppLifecycle() = default;

    State _state = State::Resumed;
};
