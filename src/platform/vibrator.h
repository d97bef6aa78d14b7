#pragma once

// The device's vibration motor. This base class is the desktop's, which has none. One instance is current
// for the process (`current()`); the phone platforms' code, and tests, install theirs.
class Vibrator
{
public:
    virtual ~Vibrator() = default;

    virtual bool hasVibrator() const { return false; }
    // Vibrates once for `milliseconds`; does nothing without a vibrator.
    virtual void vibrate(int milliseconds) { (void)milliseconds; }

    // The current vibrator: the installed one, else the desktop's.
    static Vibrator &current();
    // Installs `vibrator` (not owned; nullptr goes back to the desktop's). UI thread only.
    static void install(Vibrator *vibrator);
};
