#include "platform/camera.h"

#include "platform/absent_camera.h"

namespace {
Camera *installedCamera = nullptr;
} // namespace

Camera &Camera::current()
{
    static AbsentCamera absent;
    return installedCamera ? *installedCamera : absent;
}

void Camera::install(Camera *camera)
{
    installedCamera = camera;
}
