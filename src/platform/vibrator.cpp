#include "platform/vibrator.h"

namespace {
Vibrator *installedVibrator = nullptr;
} // namespace

Vibrator &Vibrator::current()
{
    static Vibrator desktop;
    return installedVibrator ? *installedVibrator : desktop;
}

void Vibrator::install(Vibrator *vibrator)
{
    installedVibrator = vibrator;
}
