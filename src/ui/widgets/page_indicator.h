#pragma once

#include <QWidget>

// A row of dots, one per page, 7 × 7 and 8 apart: the current page's dot white (dark) or accent blue
// (light), the others white or black at 7 % opacity. The mark jumps from dot to dot as the nearest page
// changes.
class PageIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dotSize = 7;
    static constexpr int dotSpacing = 8;

    PageIndicator(int count, bool dark, QWidget *parent = nullptr);

    int count() const { return _count; }
    int current() const { return _current; }
    // The dot of the page nearest to `position` (pages counted from 0) becomes the current one.
    void setPosition(qreal position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _count;
    bool _dark;
    int _current = 0;
};
