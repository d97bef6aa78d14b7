#include "ui/widgets/page_frame.h"

#include "ui/route.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/scroll_view_with_indicators.h"

#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageFrame::PageFrame(const LocalizedText &title, bool dark, TitleBar::Leading leading, QWidget *parent)
    : QWidget(parent)
    , _dark(dark)
    , _titleBar(new TitleBar(title, dark, leading))
    , _body(new QWidget)
    , _bodyLayout(new QVBoxLayout(_body))
{
    setObjectName(u"pageFrame"_s);
    _body->setObjectName(u"pageBody"_s);
    _body->setAutoFillBackground(true);
    QPalette palette = _body->palette();
    palette.setColor(QPalette::Window, KyvColors::pageBackground(dark));
    _body->setPalette(palette);
    _bodyLayout->setContentsMargins(0, 0, 0, 0);
    _bodyLayout->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_titleBar);
    layout->addWidget(_body, 1);

    if (leading == TitleBar::Leading::Menu) {
        // The menu opens from the keyboard too, wherever the focus is on the page.
        auto *menuShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
        menuShortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(menuShortcut, &QShortcut::activated, this, &PageFrame::menuRequested);
    }
    connect(_titleBar, &TitleBar::leadingPressed, this, [this] {
        if (_titleBar->leading() == TitleBar::Leading::Menu) {
            emit menuRequested();
            return;
        }
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *route = qobject_cast<Route *>(w)) {
                route->onBack();
                return;
            }
        }
    });
}

void PageFrame::setContent(QWidget *content)
{
    if (_content) {
        _bodyLayout->removeWidget(_content);
        // Deferred, because the replacement may be started by a signal from inside the old
        // content. The new content must be a different widget, or it would be deleted too.
        _content->deleteLater();
    }
    _content = content;
    _bodyLayout->addWidget(content);
}

void PageFrame::setScrollableContent(QWidget *content, const QMargins &padding)
{
    auto *padded = new QWidget;
    auto *layout = new QVBoxLayout(padded);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(content);
    // The stretch takes spare height, so short content stays at the top at its own height.
    layout->addStretch(1);
    setContent(new ScrollViewWithIndicators(padded));
}

void PageFrame::setScrollableContent(QWidget *content)
{
    setScrollableContent(content, Styles::pagePadding());
}
