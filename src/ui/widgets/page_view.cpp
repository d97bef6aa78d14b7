#include "ui/widgets/page_view.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {
// A swipe longer than this share of the width goes on to the neighbour.
constexpr qreal swipeShare = 0.2;
// The time a swipe's own movement to its page takes for a whole page's distance.
constexpr int settleMsPerPage = 500;
} // namespace

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    _animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _setPosition(value.toReal()); });
    // The last frame lands exactly on the page, whatever the easing curve's arithmetic gave.
    connect(&_animation, &QVariantAnimation::finished, this, [this] { _setPosition(_animationTarget); });
}

void PageView::addPage(QWidget *page)
{
    page->setParent(this);
    _pages.append(page);
    _layoutPages();
}

int PageView::targetPage() const
{
    if (isAnimating())
        return _animationTarget;
    return static_cast<int>(std::lround(_position));
}

void PageView::animateToPage(int index, int durationMs)
{
    if (_pages.isEmpty())
        return;
    index = std::clamp(index, 0, count() - 1);
    _animation.stop();
    if (_position == index)
        return;
    _animationTarget = index;
    {
        // A stopped animation gives a new value for its old time at each of these; the pager would jump.
        const QSignalBlocker quiet(&_animation);
        _animation.setStartValue(_position);
        _animation.setEndValue(qreal(index));
        _animation.setDuration(std::max(1, durationMs));
    }
    _animation.start();
}

void PageView::jumpToPage(int index)
{
    if (_pages.isEmpty())
        return;
    _animation.stop();
    _setPosition(std::clamp(index, 0, count() - 1));
}

qreal PageView::_clamped(qreal position) const
{
    return std::clamp(position, qreal(0), qreal(std::max(0, count() - 1)));
}

void PageView::_setPosition(qreal position)
{
    position = _clamped(position);
    if (position == _position)
        return;
    _position = position;
    _layoutPages();
    emit positionChanged(_position);
}

void PageView::_layoutPages()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        QWidget *page = _pages[i];
        const qreal offset = (i - _position) * w;
        page->setGeometry(static_cast<int>(std::lround(offset)), 0, w, height());
        page->setVisible(std::abs(i - _position) < 1);
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutPages();
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || width() <= 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    _animation.stop();
    _dragging = true;
    _dragStartX = event->position().x();
    _dragStartPosition = _position;
    event->accept();
}

void PageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    _setPosition(_dragStartPosition - (event->position().x() - _dragStartX) / width());
    event->accept();
}

void PageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _dragging = false;
    const qreal moved = _position - _dragStartPosition;
    const int from = static_cast<int>(std::lround(_dragStartPosition));
    int target = static_cast<int>(std::lround(_position));
    if (moved > swipeShare)
        target = std::max(target, from + 1);
    else if (moved < -swipeShare)
        target = std::min(target, from - 1);
    target = std::clamp(target, 0, std::max(0, count() - 1));
    animateToPage(target, static_cast<int>(std::lround(std::abs(target - _position) * settleMsPerPage)));
    event->accept();
}
