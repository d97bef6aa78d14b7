#pragma once

#include "base/guarded_task.h"
#include "platform/app_lifecycle.h"
#include "ui/screens/framed_screen.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <qcoro/qcorotask.h>

class KyvButton;

// Phones: the live picture of the device's first camera under the title "Take picture", with a round
// button that takes a still picture and shows it for confirmation (ImagePreview). It closes with the
// confirmed picture's JPEG bytes (a QByteArray), or without result through the back action. The camera is
// released when the screen closes.
//
// Without a camera (or until it is ready) the preview stays dark and there is no button to take a
// picture; the back arrow leaves.
//
// The camera belongs to the application in front: it is released when the application goes to the
// background and opened again when it comes back while the screen is still shown.
class CameraScreen : public FramedScreen
{
    Q_OBJECT

public:
    static constexpr int captureButtonSize = 80;
    static constexpr int captureIconSize = 40;
    static constexpr qreal captureButtonBottomFraction = 0.05;

    CameraScreen(bool darkModeOn, const QColor &baseColor, QWidget *parent = nullptr);
    ~CameraScreen() override;

    bool isCameraReady() const { return _ready; }
    // A picture is being taken or shown in its preview.
    bool isTakingPicture() const { return _taking; }
    QWidget *previewArea() const { return _preview; }
    KyvButton *captureButton() const { return _capture; }

    // Takes a picture and shows it for confirmation; does nothing while a picture is being taken.
    GuardedTask<void> _takePicture();

    static QByteArray pictureOf(const std::optional<QVariant> &result);

protected:
    void afterFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GuardedTask<void> _openCamera();
    // The picture taken and confirmed in its preview; nothing otherwise.
    GuardedTask<std::optional<QByteArray>> _takeAndPreview();
    void _placeCaptureButton();
    void _release();
    void _onLifecycleChanged(AppLifecycle::State state);

    QColor _baseColor;
    QWidget *_preview;
    KyvButton *_capture;
    bool _ready = false;
    bool _taking = false;
    bool _released = false;
    // Released because the application went to the background.
    bool _suspended = false;
};
