#pragma once

#include "platform/device_integrity.h"

// The simulated phone's integrity check: answers what the script says (intact when it says nothing).
class ScriptedDeviceIntegrity : public DeviceIntegrity
{
public:
    Status status = Status::Intact;

    QCoro::Task<Status> check() override { co_return status; }
};
