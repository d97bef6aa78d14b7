#pragma once

#include "platform/code_scanner.h"

// A phone camera's code scanner for tests: installed while it lives; `show` reports a code as detected.
// It has no camera picture.
class FakeCodeScanner : public CodeScanner
{
public:
    int starts = 0;
    int stops = 0;

    FakeCodeScanner() { install(this); }
    ~FakeCodeScanner() override { install(nullptr); }

    void start() override
    {
        ++starts;
        _running = true;
    }
    void stop() override
    {
        ++stops;
        _running = false;
    }
    bool isRunning() const override { return _running; }
    QWidget *createPreview(QWidget *) override { return nullptr; }

    // A code in front of the camera; a null text stands for a code without text.
    void show(const QString &text) { emit codeDetected(text); }

private:
    bool _running = false;
};
