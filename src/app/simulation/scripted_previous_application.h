#pragma once

#include "platform/app_lifecycle.h"
#include "platform/kyv_client.h"
#include "platform/previous_application.h"

#include <cstdio>

// The simulated phone's way back to the calling application. Android's client goes to the background
// (the lifecycle becomes paused; a script step "resumed" brings it back); iOS cannot return and says so.
class ScriptedPreviousApplication : public PreviousApplication
{
public:
    QCoro::Task<bool> returnTo() override
    {
        if (!KyvClient::isAndroid())
            co_return false;
        std::fputs("simulated phone: back to the previous application (the client is paused)\n", stderr);
        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        co_return true;
    }
};
