#pragma once

#include "support/sim_engine.h"

#include <QDir>
#include <QFile>

#include <sys/file.h>

// Holds the stand-in engine's own lock: its calls wait until this is gone.
class EngineLock
{
public:
    EngineLock() : _file(QDir(SimEngine::home()).filePath(QStringLiteral(".lock")))
    {
        if (_file.open(QIODevice::ReadWrite))
            ::flock(_file.handle(), LOCK_EX);
    }
    ~EngineLock()
    {
        if (_file.isOpen())
            ::flock(_file.handle(), LOCK_UN);
    }
    EngineLock(const EngineLock &) = delete;
    EngineLock &operator=(const EngineLock &) = delete;

private:
    QFile _file;
};
