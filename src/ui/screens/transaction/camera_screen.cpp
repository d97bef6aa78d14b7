#include "ui/screens/transaction/camera_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "platform/camera.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/image_preview.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"

#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"_CameraScreenState"_s);
    return l;
}
} // namespace

CameraScreen::CameraScreen(bool darkModeOn, const QColor &baseColor, QWidget *parent)
    : FramedScreen(&AppLocalizations::take_picture, darkModeOn, TitleBar::Leading::Back, parent)
    , _baseColor(baseColor)
{
    setObjectName(u"cameraScreen"_s);
    // The camera draws its live picture here; until it does the area stays dark.
    _preview = new QWidget;
    _preview->setObjectName(u"cameraPreview"_s);
    LanguageBinding::setAccessibleName(_preview, &AppLocalizations::take_picture);
    _preview->setAutoFillBackground(true);
    QPalette palette = _preview->palette();
    palette.setColor(QPalette::Window, KyvColors::color(KyvColors::black));
    _preview->setPalette(palette);
    frame()->setContent(_preview);

    _capture = new KyvButton(
        QString(), [this] { startDetached(_takePicture(), logger(), u"Taking a picture"_s); }, _preview);
    _capture->setObjectName(u"takePictureButton"_s);
    LanguageBinding::setAccessibleName(_capture, &AppLocalizations::take_picture);
    _capture->setIconAsset(u"assets/icons/take_picture.svg"_s);
    _capture->setIconSize(captureIconSize);
    const QColor grey = KyvColors::color(KyvColors::lightGrey);
    _capture->setLook({grey, KyvColors::color(KyvColors::black), grey});
    _capture->setCornerRadius(captureButtonSize / 2.0);
    _capture->setContentPadding({});
    _capture->setStretch(false);
    _capture->setFixedSize(captureButtonSize, captureButtonSize);
    _capture->hide();
    _preview->installEventFilter(this);

    connect(this, &Route::closed, this, [this] { _release(); });
    connect(&AppLifecycle::current(), &AppLifecycle::stateChanged, this, &CameraScreen::_onLifecycleChanged);
}

CameraScreen::~CameraScreen()
{
    _release();
}

void CameraScreen::afterFirstShow()
{
    startDetached(_openCamera(), logger(), u"Opening the camera"_s);
}

GuardedTask<void> CameraScreen::_openCamera()
{
    // A camera that opens when the screen is gone already is released again.
    auto releaseWhenGone = qScopeGuard([] { Camera::current().release(); });
    const bool opened = co_await Camera::current().open(_preview);
    releaseWhenGone.dismiss();
    if (!opened) {
        logger().warning(u"No camera to take a picture with"_s);
        co_return;
    }
    if (isClosed()) {
        Camera::current().release();
        co_return;
    }
    _ready = true;
    _capture->show();
    _placeCaptureButton();
}

GuardedTask<void> CameraScreen::_takePicture()
{
    // One picture at a time, from the tap until its preview has closed.
    if (_taking || !_ready)
        co_return;
    _taking = true;
    const std::optional<QByteArray> confirmed = co_await _takeAndPreview();
    _taking = false;
    if (confirmed && !isClosed())
        close(QVariant(*confirmed));
}

GuardedTask<std::optional<QByteArray>> CameraScreen::_takeAndPreview()
{
    const Camera::Picture picture = co_await Camera::current().takePicture();
    if (picture.outcome == Camera::Picture::Outcome::Cancelled)
        co_return std::nullopt;
    // The picture itself is the user's data: only what went wrong is logged.
    if (picture.outcome == Camera::Picture::Outcome::Failed || picture.bytes.isEmpty()) {
        logger().error(u"The camera could not take a picture"_s);
        co_return std::nullopt;
    }
    if (QImage::fromData(picture.bytes).isNull()) {
        logger().error(u"The picture from the camera cannot be decoded"_s);
        co_return std::nullopt;
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator || isClosed())
        co_return std::nullopt;
    const std::optional<QVariant> confirmed =
        co_await navigator->push(new ImagePreview(picture.bytes, isDark(), _baseColor));
    if (!confirmed || !confirmed->toBool())
        co_return std::nullopt;
    co_return picture.bytes;
}

QByteArray CameraScreen::pictureOf(const std::optional<QVariant> &result)
{
    if (!result || result->typeId() != QMetaType::QByteArray)
        return {};
    return result->toByteArray();
}

bool CameraScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _preview && event->type() == QEvent::Resize)
        _placeCaptureButton();
    return FramedScreen::eventFilter(watched, event);
}

void CameraScreen::_placeCaptureButton()
{
    const int x = (_preview->width() - captureButtonSize) / 2;
    const int bottom = qRound(height() * captureButtonBottomFraction);
    _capture->move(x, _preview->height() - bottom - captureButtonSize);
    _capture->raise();
}

void CameraScreen::_release()
{
    if (_released)
        return;
    _released = true;
    if (!_suspended)
        Camera::current().release();
}

void CameraScreen::_onLifecycleChanged(AppLifecycle::State state)
{
    if (isClosed())
        return;
    if (state == AppLifecycle::State::Paused && _ready) {
        _ready = false;
        _suspended = true;
        _capture->hide();
        Camera::current().release();
    } else if (state == AppLifecycle::State::Resumed && _suspended) {
        _suspended = false;
        startDetached(_openCamera(), logger(), u"Opening the camera again"_s);
    }
}
