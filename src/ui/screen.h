#pragma once

#include "ui/route.h"

// A full page of the navigation stack. A screen ends by closing with a value (`close(result)`) or
// without one (`closeWithoutResult()`, the back action by default).
class Screen : public Route
{
    Q_OBJECT

public:
    explicit Screen(QWidget *parent = nullptr);

protected:
    // Runs once, from the event loop, after the screen was shown for the first time.
    virtual void afterFirstShow() {}

    void showEvent(QShowEvent *event) override;

private:
    bool _shown = false;
};
