#pragma once

#include "platform/previous_application.h"

// No way back to another application (every desktop): nothing happens.
class AbsentPreviousApplication : public PreviousApplication
{
public:
    QCoro::Task<bool> returnTo() override;
};
