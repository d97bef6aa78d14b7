#pragma once

#include "platform/device_integrity.h"

// A phone's integrity check for tests: answers `status` and counts the checks.
class FakeDeviceIntegrity : public DeviceIntegrity
{
public:
    Status status = Status::Intact;
    int checks = 0;

    QCoro::Task<Status> check() override
    {
        ++checks;
        co_return status;
    }
};
