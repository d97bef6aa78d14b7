#pragma once

#include "platform/previous_application.h"

// The system's way back to the previous application, for tests: counts the calls.
class FakePreviousApplication : public PreviousApplication
{
public:
    int calls = 0;

    QCoro::Task<bool> returnTo() override
    {
        ++calls;
        co_return true;
    }
};
