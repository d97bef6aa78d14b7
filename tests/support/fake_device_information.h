#pragma once

#include "platform/device_information.h"

#include <optional>
#include <stdexcept>
#include <string>

// Device information for tests: installed while it lives, it gives `description`, or throws `failure`
// when one is set.
class FakeDeviceInformation : public DeviceInformation
{
public:
    FakeDeviceInformation() { DeviceInformation::install(this); }
    ~FakeDeviceInformation() override { DeviceInformation::install(nullptr); }

    QString describe() const override
    {
        if (failure)
            throw std::runtime_error(*failure);
        return description;
    }

    QString description = QStringLiteral("{model: Test device}");
    std::optional<std::string> failure;
};
