#pragma once

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

// Pages side by side, one shown at a time, that the user swipes through horizontally (press, drag, let
// go: past a fifth of the width the view goes on to the neighbour, else back). The position counts pages:
// 0 on the first, 1 on the second, fractions between them. Pages out of sight are hidden, so that the
// keyboard focus never lands on them.
class PageView : public QWidget
{
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    // Takes ownership of `page` and puts it after the earlier ones.
    void addPage(QWidget *page);
    int count() const { return static_cast<int>(_pages.size()); }
    QWidget *page(int index) const { return _pages.value(index); }

    qreal position() const { return _position; }
    // The page a running movement ends on, else the nearest one.
    int targetPage() const;
    bool isAnimating() const { return _animation.state() == QAbstractAnimation::Running; }

    // Moves to `index` (kept within the pages) in an animation of `durationMs`.
    void animateToPage(int index, int durationMs);
    // Moves at once, without animation.
    void jumpToPage(int index);

signals:
    void positionChanged(qreal position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _setPosition(qreal position);
    void _layoutPages();
    qreal _clamped(qreal position) const;

    QList<QWidget *> _pages;
    qreal _position = 0;
    QVariantAnimation _animation;
    int _animationTarget = 0;
    // A swipe under way: where it began.
    bool _dragging = false;
    qreal _dragStartX = 0;
    qreal _dragStartPosition = 0;
};
