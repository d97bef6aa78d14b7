#pragma once

#include "platform/vibrator.h"

#include <cstdio>

// The simulated phone's vibration motor: reports each vibration on standard error.
class ScriptedVibrator : public Vibrator
{
public:
    bool hasVibrator() const override { return true; }
    void vibrate(int milliseconds) override
    {
        std::fprintf(stderr, "simulated phone: vibrates for %d ms\n", milliseconds);
    }
};
