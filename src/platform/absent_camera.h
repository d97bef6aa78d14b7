#pragma once

#include "platform/camera.h"

// A device without camera (every desktop): nothing to open, no picture to take.
class AbsentCamera : public Camera
{
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<bool> open(QWidget *previewArea) override;
    QCoro::Task<Picture> takePicture() override;
    void release() override {}
};
