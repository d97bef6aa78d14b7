#pragma once

#include <QString>

// The calling thread's current stack as text, one frame a line, for error records in the log.
class StackTrace
{
public:
    // At most `maxFrames` frames, starting with the caller of current(). Empty where the platform gives none.
    static QString current(int maxFrames = 32);
};
