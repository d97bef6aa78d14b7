#pragma once

#include "platform/vibrator.h"

#include <QList>

// A vibrator for tests: installed while it lives, it records each vibration's length.
class FakeVibrator : public Vibrator
{
public:
    FakeVibrator() { Vibrator::install(this); }
    ~FakeVibrator() override { Vibrator::install(nullptr); }

    bool hasVibrator() const override { return present; }
    void vibrate(int milliseconds) override { vibrations << milliseconds; }

    bool present = true;
    QList<int> vibrations;
};
