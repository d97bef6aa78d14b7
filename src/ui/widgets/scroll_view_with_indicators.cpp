#include "ui/widgets/scroll_view_with_indicators.h"

#include "ui/route.h"
#include "ui/widgets/scroll_hint.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int hintInset = 5;

const QString scrollBarStyle = uR"(
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 0px; }
QScrollBar::handle:vertical { background: rgba(128, 128, 128, 120); border-radius: 3px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: rgba(128, 128, 128, 180); }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)"_s;
} // namespace

ScrollViewWithIndicators::ScrollViewWithIndicators(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _area(new QScrollArea(this))
    , _topHint(new ScrollHint(true, this))
    , _bottomHint(new ScrollHint(false, this))
{
    // No layout: a layout would answer heightForWidth for this widget in place of the content.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(child->hasHeightForWidth());
    setSizePolicy(policy);

    auto *scrollArea = static_cast<QScrollArea *>(_area);
    scrollArea->setObjectName(u"scrollArea"_s);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setAutoFillBackground(false);
    scrollArea->viewport()->setAutoFillBackground(false);
    // Not a Tab stop of its own (it has no focus ring); the keys that scroll it reach it from the page
    // (eventFilter).
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->viewport()->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidget(child);
    // After setWidget, which turns it on.
    child->setAutoFillBackground(false);
    child->installEventFilter(this);
    _focusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget *, QWidget *now) { _followFocus(now); });
    _setUp();
}

ScrollViewWithIndicators::ScrollViewWithIndicators(QAbstractScrollArea *area, QWidget *parent)
    : QWidget(parent)
    , _child(area)
    , _area(area)
    , _topHint(new ScrollHint(true, this))
    , _bottomHint(new ScrollHint(false, this))
{
    area->setParent(this);
    _setUp();
}

ScrollViewWithIndicators::~ScrollViewWithIndicators()
{
    // The content goes after this part of the object; the focus may move while it does.
    disconnect(_focusConnection);
}

void ScrollViewWithIndicators::_setUp()
{
    setObjectName(u"scrollViewWithIndicators"_s);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _area->verticalScrollBar()->setStyleSheet(scrollBarStyle);
    QScrollBar *bar = _area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollViewWithIndicators::_updateOnTopOnBottom);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollViewWithIndicators::_updateOnTopOnBottom);
    _topHint->hide();
    _bottomHint->hide();
}

QScrollArea *ScrollViewWithIndicators::scrollArea() const
{
    return qobject_cast<QScrollArea *>(_area);
}

QSize ScrollViewWithIndicators::sizeHint() const
{
    return _child->sizeHint().expandedTo(_child->minimumSizeHint());
}

QSize ScrollViewWithIndicators::minimumSizeHint() const
{
    // Height 0 lets a parent squeeze the view as far as it likes, since the rest can be scrolled
    // to. The width cannot shrink below the child's minimum, as nothing scrolls sideways.
    return {_child->minimumSizeHint().width(), 0};
}

bool ScrollViewWithIndicators::hasHeightForWidth() const
{
    return _child->hasHeightForWidth();
}

int ScrollViewWithIndicators::heightForWidth(int width) const
{
    // A widget without height-for-width answers -1; its hinted height is used then.
    const int h = _child->heightForWidth(width);
    return h >= 0 ? h : _child->sizeHint().height();
}

void ScrollViewWithIndicators::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _area->setGeometry(rect());
    _placeHints();
    // After the view has been laid out.
    QTimer::singleShot(0, this, &ScrollViewWithIndicators::_updateOnTopOnBottom);
}

void ScrollViewWithIndicators::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!scrollArea())
        return;
    QWidget *scope = Route::of(this);
    if (!scope)
        scope = window();
    if (scope == _keyScope.data())
        return;
    if (_keyScope)
        _keyScope->removeEventFilter(this);
    _keyScope = scope;
    _keyScope->installEventFilter(this);
}

void ScrollViewWithIndicators::_followFocus(QWidget *now)
{
    if (now && _child->isAncestorOf(now) && isVisible())
        scrollArea()->ensureWidgetVisible(now);
}

bool ScrollViewWithIndicators::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _keyScope.data() && event->type() == QEvent::KeyPress && isVisible()) {
        // A key that no control on the page took, on its way to the page.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool scrollKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                               key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (scrollKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                                key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(_area, &forwarded);
            if (forwarded.isAccepted())
                return true;
        }
    }
    if (watched == _child && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        updateGeometry();
        QTimer::singleShot(0, this, &ScrollViewWithIndicators::_updateOnTopOnBottom);
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollViewWithIndicators::_placeHints()
{
    // Both hints have the same size, so one x serves both. In a 300 x 400 view it is (300 - 24) /
    // 2 = 138, with the top hint at y 5 and the bottom one at 400 - 5 - 24 = 371.
    const int x = (width() - _topHint->width()) / 2;
    _topHint->move(x, hintInset);
    _bottomHint->move(x, height() - hintInset - _bottomHint->height());
    _topHint->raise();
    _bottomHint->raise();
}

void ScrollViewWithIndicators::_updateOnTopOnBottom()
{
    const QScrollBar *bar = _area->verticalScrollBar();
    _onTop = bar->value() > bar->minimum();
    _onBottom = bar->value() < bar->maximum();
    _placeHints();
    _topHint->setVisible(_onTop);
    _bottomHint->setVisible(_onBottom);
}
