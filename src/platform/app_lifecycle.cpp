#include "platform/app_lifecycle.h"

AppLifecycle &AppLifecycle::current()
{
    static AppLifecycle lifecycle;
    return lifecycle;
}

void AppLifecycle::setState(State state)
{
    if (state == _state)
        return;
    _state = state;
    emit stateChanged(state);
}
