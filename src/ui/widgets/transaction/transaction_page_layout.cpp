/*
 * Paints the customization's background picture and stacks the body and the footer over it by
 * fixed shares of the height. A change of body, footer, keyboard height or size ends in
 * `_layoutChildren()`, which sets the geometries directly, without a Qt layout. Painting asks
 * `backgroundImage()` for the picture of the current orientation, which is decoded at its first
 * use and then kept.
 */
#include "ui/widgets/transaction/transaction_page_layout.h"

#include "ui/styles/kyv_colors.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The stored pictures come from the service; a broken or enormous one must not stop the screen.
QImage decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QImage image;
    // Bytes that cannot be decoded give a null image, and paintEvent() then leaves the plain page
    // background.
    if (!image.loadFromData(bytes))
        return {};
    return image;
}
} // namespace

TransactionPageLayout::TransactionPageLayout(const ClientCustomization &clientCustomization, bool darkMode,
                                             QWidget *parent)
    : QWidget(parent), _clientCustomization(clientCustomization), _darkMode(darkMode)
{
    setObjectName(u"transactionPageLayout"_s);
}

void TransactionPageLayout::setBody(QWidget *body)
{
    delete _body;
    _body = body;
    if (_body) {
        // Changing the parent hides a widget, so show() has to follow setParent().
        _body->setParent(this);
        _body->show();
    }
    _layoutChildren();
}

void TransactionPageLayout::setFooter(QWidget *footer)
{
    delete _footer;
    _footer = footer;
    if (_footer) {
        _footer->setParent(this);
        _footer->show();
    }
    _layoutChildren();
}

void TransactionPageLayout::setKeyboardHeight(int height)
{
    _keyboardHeight = std::max(0, height);
    _layoutChildren();
}

const QImage &TransactionPageLayout::backgroundImage() const
{
    // The dark-mode rule is the customization's; the flag passed in says which pictures exist.
    const bool landscape = isLandscape();
    const auto pick = [&]() -> QByteArray {
        if (_darkMode) {
            const std::optional<QByteArray> &dark = landscape
                                                        ? _clientCustomization.horizontalBackgroundDark()
                                                        : _clientCustomization.verticalBackgroundDark();
            // Without a dark picture the ordinary one of the same orientation is used.
            if (dark)
                return *dark;
        }
        return landscape ? _clientCustomization.horizontalBackground()
                         : _clientCustomization.verticalBackground();
    };
    if (landscape) {
        // The flag, not the image, marks the work as done: an undecodable picture stays null and
        // would otherwise be decoded again at every paint.
        if (!_landscapeDecoded) {
            _landscape = decodePicture(pick());
            _landscapeDecoded = true;
        }
        return _landscape;
    }
    if (!_portraitDecoded) {
        _portrait = decodePicture(pick());
        _portraitDecoded = true;
    }
    return _portrait;
}

QMargins TransactionPageLayout::displayPadding() const
{
    const int side = static_cast<int>(std::lround(width() * 0.05));
    return {side, 0, side, 0};
}

void TransactionPageLayout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KyvColors::pageBackground(_darkMode));
    const QImage &image = backgroundImage();
    if (image.isNull() || image.height() <= 0)
        return;
    // Scaled to the full height, centred horizontally.
    const double scale = static_cast<double>(height()) / image.height();
    const int scaledWidth = static_cast<int>(std::lround(image.width() * scale));
    // A picture 1000 by 2000 in a widget 800 by 1000 becomes 500 wide and starts at x = 150. One
    // wider than the widget starts at a negative x and is cut evenly on both sides.
    const QRect target((width() - scaledWidth) / 2, 0, scaledWidth, height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void TransactionPageLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutChildren();
    if (event->oldSize().width() != event->size().width())
        emit displayPaddingChanged(displayPadding());
}

void TransactionPageLayout::_layoutChildren()
{
    const int h = height();
    const int top = static_cast<int>(std::lround(h * topBandFraction));
    const int footerBand = static_cast<int>(std::lround(h * footerFraction));
    // With a height of 1000 and a keyboard of 300, the footer grows from 145 to 300 and the body
    // shrinks from 720 to 565, so it still ends at 135 + 565 = 700, where the footer starts.
    const int footerHeight = std::max(footerBand, _keyboardHeight);
    const int bodyHeight =
        std::max(0, static_cast<int>(std::lround(h * bodyFraction)) - (footerHeight - footerBand));
    if (_body)
        _body->setGeometry(0, top, width(), bodyHeight);
    if (_footer)
        _footer->setGeometry(0, h - footerHeight, width(), footerHeight);
}
