#pragma once

#include "platform/camera.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

// The simulated phone's camera: present when the script names a picture; its live picture is that
// picture, and every picture taken is that file's bytes.
class ScriptedCamera : public Camera
{
public:
    QByteArray picture; // the JPEG file's bytes; empty: no camera

    bool isAvailable() const override { return !picture.isEmpty(); }
    QCoro::Task<bool> open(QWidget *previewArea) override
    {
        if (picture.isEmpty() || !previewArea)
            co_return false;
        QPixmap pixmap;
        pixmap.loadFromData(picture);
        auto *view = new QLabel(previewArea);
        view->setObjectName(QStringLiteral("simulatedCameraPreview"));
        view->setAlignment(Qt::AlignCenter);
        view->setPixmap(pixmap.scaled(previewArea->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        view->setGeometry(previewArea->rect());
        view->show();
        _view = view;
        co_return true;
    }
    QCoro::Task<Picture> takePicture() override
    {
        if (picture.isEmpty())
            co_return Picture{};
        co_return Picture{Picture::Outcome::Taken, picture};
    }
    void release() override { delete _view.data(); }

private:
    QPointer<QLabel> _view;
};
