#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QScrollArea;
class ScrollHint;

// A vertical scroll area around any content, with a round hint at the top while content lies above the
// visible part and one at the bottom while content lies below. The area is transparent: the content
// shows on whatever background its parent paints. It asks for its content's height, so a dialog
// around it sizes itself to the content and scrolls only when the window is too small.
//
// The area itself never takes the keyboard focus: Tab goes from control to control, and the one that
// gets the focus is scrolled into view. Up, Down, Page Up and Page Down that no control takes scroll the
// area, also while the focus is outside it on the same page (a title bar button, the page itself).
//
// It can also hold a scroll area of its own kind, such as a list view: the hints then follow that area,
// which keeps its own keyboard handling.
class ScrollViewWithIndicators : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollViewWithIndicators(QWidget *child, QWidget *parent = nullptr);
    // Around a scroll area of its own (a list view, say), which is then also the child.
    explicit ScrollViewWithIndicators(QAbstractScrollArea *area, QWidget *parent = nullptr);
    ~ScrollViewWithIndicators() override;

    QWidget *child() const { return _child; }
    // The scroll area around the child; nullptr when the child is a scroll area of its own.
    QScrollArea *scrollArea() const;
    QAbstractScrollArea *area() const { return _area; }
    // Content lies above / below the visible part.
    bool onTop() const { return _onTop; }
    bool onBottom() const { return _onBottom; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The scroll bar's look, the hints, and following the scroll bar.
    void _setUp();
    void _updateOnTopOnBottom();
    void _placeHints();
    // Scrolls to `now` when the focus moved to a widget inside the content.
    void _followFocus(QWidget *now);

    QWidget *_child;
    QAbstractScrollArea *_area;
    ScrollHint *_topHint;
    ScrollHint *_bottomHint;
    bool _onTop = false;
    bool _onBottom = false;
    // The page whose unhandled scroll keys this area takes (its route, else its window).
    QPointer<QWidget> _keyScope;
    QMetaObject::Connection _focusConnection;
};
