#pragma once

#include "platform/device_integrity.h"

// No integrity check on this system (every desktop): the answer is always Unknown.
class AbsentDeviceIntegrity : public DeviceIntegrity
{
public:
    QCoro::Task<Status> check() override;
};
