#include "platform/absent_camera.h"

QCoro::Task<bool> AbsentCamera::open(QWidget *)
{
    co_return false;
}

QCoro::Task<Camera::Picture> AbsentCamera::takePicture()
{
    co_return Picture{.outcome = Picture::Outcome::Failed, .bytes = {}};
}
