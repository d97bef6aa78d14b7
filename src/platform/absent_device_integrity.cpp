#include "platform/absent_device_integrity.h"

QCoro::Task<DeviceIntegrity::Status> AbsentDeviceIntegrity::check()
{
    co_return Status::Unknown;
}
