#pragma once

#include <QWidget>

// The round hint laid over a scroll area: a circle of radius 12, black at 50 % opacity, with a white arrow
// pointing to where more content lies. It lets mouse events through.
class ScrollHint : public QWidget
{
    Q_OBJECT

public:
    static constexpr int radius = 12;

    ScrollHint(bool up, QWidget *parent = nullptr);
    bool pointsUp() const { return _up; }
    QSize sizeHint() const override { return {2 * radius, 2 * radius}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _up;
};
