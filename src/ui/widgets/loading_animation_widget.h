#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The waiting animation: centred in its space, a row of three rotating square outlines in the standard
// grey on a transparent fill, 30, 40 and 50 wide and 20 apart, each turning once in 1500 ms. It runs only
// while visible.
class LoadingAnimationWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cycleMs = 1500;

    explicit LoadingAnimationWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }
    // The animation's progress in its cycle, 0..1.
    qreal progress() const { return _progress; }
    // Draws the frame at `progress` (0..1) and stops running; for pictures of a fixed frame.
    void freezeAt(qreal progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRect _rowRect() const;

    QVariantAnimation _animation;
    qreal _progress = 0;
    bool _frozen = false;
};
