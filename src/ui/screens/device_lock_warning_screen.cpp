#include "ui/screens/device_lock_warning_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/button_pair_row.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/wrapped_label.h"
#include "utils/app_localizations.h"
#include "utils/utils_channel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantMap>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"DeviceLockWarningScreen"_s);
    return l;
}

constexpr auto lockIconAsset = "assets/icons/phonelink_lock.svg";
constexpr int iconSize = 48;
// A radius of 36 gives a circle 72 wide, which leaves 12 on each side of the 48 wide picture.
constexpr int circleRadius = 36;
constexpr int bottomMargin = 30;

// The picture of a phone with a lock, centred in a circle in the title bar's colour.
class LockIcon : public QWidget
{
public:
    LockIcon(const QColor &circle, const QColor &picture, QWidget *parent = nullptr)
        : QWidget(parent), _circle(circle), _picture(picture)
    {
        setMinimumSize(2 * circleRadius, 2 * circleRadius);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {2 * circleRadius, 2 * circleRadius}; }
    const QColor &circleColor() const { return _circle; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Floating point keeps the half pixel: a width of 101 has its centre at 50.5, so the
        // picture starts at qRound(26.5), which is 27.
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(_circle);
        painter.drawEllipse(centre, circleRadius, circleRadius);
        const QRect target(qRound(centre.x() - iconSize / 2.0), qRound(centre.y() - iconSize / 2.0), iconSize,
                           iconSize);
        painter.drawPixmap(target, KyvAssets::pixmap(QString::fromLatin1(lockIconAsset), target.size(),
                                                     _picture, devicePixelRatioF()));
    }

private:
    QColor _circle;
    QColor _picture;
};

} // namespace

DeviceLockWarningScreen::DeviceLockWarningScreen(std::optional<LocalizedText> additionalNote,
                                                 bool showCancelButton, bool dark, QWidget *parent)
    : Screen(parent)
    , _showCancelButton(showCancelButton)
    , _titleBar(new TitleBar(&AppLocalizations::missing_screen_lock, dark, TitleBar::Leading::None))
    , _upperArea(nullptr)
    , _icon(new LockIcon(KyvColors::titleBarBackground(dark), KyvColors::foreground(dark)))
    , _note(new WrappedLabel(&AppLocalizations::device_lock_note,
                             Styles::body(dark).withColor(KyvColors::color(KyvColors::errorRed)),
                             u"deviceLockWarningNote"_s))
    , _leave(new OutlinedTextButton(
          showCancelButton ? &AppLocalizations::cancel : &AppLocalizations::skip, [this] { _onLeave(); },
          std::nullopt, dark))
    , _configure(new FilledTextButton(
          &AppLocalizations::configure_now, [this] { _onConfigure(); }, dark))
{
    setObjectName(u"deviceLockWarningScreen"_s);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::missing_screen_lock);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KyvColors::pageBackground(dark));
    setPalette(pal);

    _titleBar->setObjectName(u"deviceLockWarningTitleBar"_s);
    _icon->setObjectName(u"deviceLockWarningIcon"_s);
    _leave->setObjectName(showCancelButton ? u"deviceLockWarningCancelButton"_s
                                           : u"deviceLockWarningSkipButton"_s);
    _configure->setObjectName(u"deviceLockWarningConfigureButton"_s);

    // The picture, an empty gap and the warning share the row's width as 3 : 1 : 9.
    auto *warningRow = new QHBoxLayout;
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(0);
    _note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    warningRow->addWidget(_icon, 3, Qt::AlignVCenter);
    warningRow->addStretch(1);
    warningRow->addWidget(_note, 9);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(Styles::pagePadding());
    contentLayout->setSpacing(20);
    contentLayout->addLayout(warningRow);
    if (additionalNote && !additionalNote->text().isEmpty()) {
        _additionalNote =
            new WrappedLabel(*additionalNote, Styles::body(dark), u"deviceLockWarningAdditionalNote"_s);
        contentLayout->addWidget(_additionalNote);
    }
    contentLayout->addStretch(1);
    _upperArea = new ScrollViewWithIndicators(content);
    _upperArea->setObjectName(u"deviceLockWarningUpperArea"_s);

    _buttonRow = new ButtonPairRow(
        _leave, _configure,
        QMargins(Styles::pagePadding().left(), 0, Styles::pagePadding().right(), bottomMargin));

    // Placed by _layoutParts, not by a layout: the upper area's share of the height must not become the
    // window's minimum height.
    _titleBar->setParent(this);
    _upperArea->setParent(this);
    _buttonRow->setParent(this);
    _layoutParts();
}

QCoro::Task<DeviceLockWarningResult>
DeviceLockWarningScreen::show(QWidget *context, std::optional<LocalizedText> additionalNote,
                              bool showCancelButton)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        logger().warning(u"No window to show the screen in"_s);
        co_return resultOf(std::nullopt);
    }
    auto *screen = new DeviceLockWarningScreen(std::move(additionalNote), showCancelButton);
    QCoro::Task<std::optional<QVariant>> pushed = navigator->push(screen);
    const std::optional<QVariant> result = co_await std::move(pushed);
    co_return resultOf(result);
}

// No result means cancelled. A map that lacks a key reads as false for it, so an empty map gives
// not secure and not cancelled.
DeviceLockWarningResult DeviceLockWarningScreen::resultOf(const std::optional<QVariant> &result)
{
    if (!result)
        return {.isDeviceSecure = false, .cancel = true};
    const QVariantMap map = result->toMap();
    return {.isDeviceSecure = map.value(u"isDeviceSecure"_s).toBool(),
            .cancel = map.value(u"cancel"_s).toBool()};
}

void DeviceLockWarningScreen::onAccept()
{
    // Goes through the same guard as the button, so Enter is ignored while a step runs.
    _onConfigure();
}

QWidget *DeviceLockWarningScreen::initialFocusWidget()
{
    return _configure;
}

void DeviceLockWarningScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    _layoutParts();
}

// With a bar of 56 and a button row of 70, a height of 800 gives an upper area of 560 and buttons
// at 730. At 400 the upper area shrinks from 280 to 274 and ends where the buttons start, at 330.
// At 100 it is 0 high, and the buttons start right below the bar instead of covering it.
void DeviceLockWarningScreen::_layoutParts()
{
    const int w = width();
    const int h = height();
    const int barHeight = _titleBar->sizeHint().height();
    _titleBar->setGeometry(0, 0, w, barHeight);
    const int rowHeight =
        _buttonRow->hasHeightForWidth() ? _buttonRow->heightForWidth(w) : _buttonRow->sizeHint().height();
    _buttonRow->setGeometry(0, qMax(barHeight, h - rowHeight), w, rowHeight);
    // 70 % of the height, less when the window is too low to keep the buttons below it.
    const int upper = qMax(0, qMin(qRound(h * upperAreaFraction), h - barHeight - rowHeight));
    _upperArea->setGeometry(0, barHeight, w, upper);
}

// `_busy` is not cleared on this path, because it ends in closing the screen even when the
// question throws a std::exception.
void DeviceLockWarningScreen::_onLeave()
{
    if (_busy || isClosed())
        return;
    _busy = true;
    startDetached(_closeWith(_showCancelButton), logger(), u"Leaving the device lock warning"_s);
}

void DeviceLockWarningScreen::_onConfigure()
{
    if (_busy || isClosed())
        return;
    _busy = true;
    startDetached(_configureNow(), logger(), u"Opening the lock screen settings"_s);
}

GuardedTask<void> DeviceLockWarningScreen::_closeWith(bool cancel)
{
    bool secure = false;
    try {
        const bool answer = co_await UtilsChannel::instance().isDeviceSecure();
        secure = answer;
    } catch (const std::exception &e) {
        // Without an answer the device counts as not secured.
        logger().error(u"Could not ask whether the device is secure: "_s + QString::fromUtf8(e.what()));
    }
    close(QVariantMap{{u"isDeviceSecure"_s, secure}, {u"cancel"_s, cancel}});
}

GuardedTask<void> DeviceLockWarningScreen::_configureNow()
{
    bool opened = false;
    try {
        const bool answer = co_await UtilsChannel::instance().openLockscreenSettings();
        opened = answer;
    } catch (const std::exception &e) {
        logger().error(u"Could not open the lock screen settings: "_s + QString::fromUtf8(e.what()));
    }
    if (!opened) {
        logger().debug(u"Lock screen settings not opened"_s);
        _busy = false;
        co_return;
    }
    co_await _closeWith(false);
}
