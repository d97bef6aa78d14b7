#pragma once

#include "platform/camera.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// A phone camera for tests: opens when `available`, and answers each picture from `pictures` in turn
// (the last one again when they run out). Records what it was asked.
class FakeCamera : public Camera
{
public:
    bool available = true;
    QList<Picture> pictures;
    int opened = 0;
    int taken = 0;
    int released = 0;
    QPointer<QWidget> previewArea;

    bool isAvailable() const override { return available; }
    QCoro::Task<bool> open(QWidget *area) override
    {
        ++opened;
        previewArea = area;
        co_return available;
    }
    QCoro::Task<Picture> takePicture() override
    {
        const int index = taken++;
        if (pictures.isEmpty())
            co_return Picture{};
        co_return pictures.at(qMin(index, int(pictures.size()) - 1));
    }
    void release() override { ++released; }

    static Picture picture(QByteArray bytes) { return {Picture::Outcome::Taken, std::move(bytes)}; }
};
