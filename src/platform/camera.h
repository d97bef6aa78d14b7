#pragma once

#include <QByteArray>
#include <qcoro/qcorotask.h>

class QWidget;

// The device's camera for still pictures: the first camera the device lists, opened at its highest
// resolution without audio, its live picture drawn into an area of the camera screen, and a still picture
// taken from it as JPEG bytes. Desktops have none (AbsentCamera); a phone's camera code, or a test,
// installs its own.
class Camera
{
public:
    // What taking a picture gave. The bytes are the user's data: they are never logged.
    struct Picture
    {
        enum class Outcome
        {
            Taken,
            Cancelled,
            Failed,
        };
        Outcome outcome = Outcome::Failed;
        QByteArray bytes; // the JPEG file as the camera wrote it, when Taken
    };

    virtual ~Camera() = default;

    // Whether the device lists at least one camera.
    virtual bool isAvailable() const = 0;
    // Opens the first camera and draws its live picture into `previewArea` (which may be destroyed while
    // it opens); false when there is no camera or it cannot be opened.
    virtual QCoro::Task<bool> open(QWidget *previewArea) = 0;
    // Takes one still picture with the opened camera.
    virtual QCoro::Task<Picture> takePicture() = 0;
    // Releases the camera; opening again is allowed.
    virtual void release() = 0;

    // The installed camera, else the desktop's AbsentCamera.
    static Camera &current();
    // Installs `camera` (not owned; nullptr removes it). UI thread only.
    static void install(Camera *camera);
};
