/*
 * Measures the widgets of a laid-out window and describes those with too little room. Labels are
 * checked first, then buttons by height, then the position of both kinds against the window. The
 * passes share one list, so a widget can be reported twice. The numbers come from the live
 * geometry, so the window needs its final size and layout before the call.
 */
#include "gallery_checks.h"

#include "ui/widgets/buttons/kyv_button.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString describe(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

bool visibleIn(const QWidget *w, const QWidget *window)
{
    // isVisibleTo ignores whether the window itself is shown, but a hidden parent in between rules
    // the widget out.
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

} // namespace

QStringList findClippedText(QWidget *window)
{
    QStringList findings;
    const QRect windowRect = window->rect();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!visibleIn(label, window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->wordWrap()) {
            // One pixel of slack is allowed: at a height of 40, a need of 41 passes and 42 is
            // reported.
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + 1)
                findings << u"label %1 needs %2 px height, has %3: \"%4\""_s.arg(describe(label))
                                .arg(needed)
                                .arg(label->height())
                                .arg(label->text().left(40));
        } else if (label->sizeHint().width() > label->width() + 1) {
            findings << u"label %1 needs %2 px width, has %3: \"%4\""_s.arg(describe(label))
                            .arg(label->sizeHint().width())
                            .arg(label->width())
                            .arg(label->text().left(40));
        }
    }
    for (KyvButton *button : window->findChildren<KyvButton *>()) {
        if (!visibleIn(button, window))
            continue;
        const int needed = button->heightForWidth(button->width());
        if (needed > button->height() + 1)
            findings << u"button %1 needs %2 px height, has %3: \"%4\""_s.arg(describe(button))
                            .arg(needed)
                            .arg(button->height())
                            .arg(button->text());
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!visibleIn(w, window) || !(qobject_cast<QLabel *>(w) || qobject_cast<KyvButton *>(w)))
            continue;
        // Inside a scroll area the content may lie outside the window; what is visible is what counts.
        bool scrolled = false;
        // The walk goes through all ancestors below the window, since the viewport may be many
        // levels up.
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || p->objectName() == u"qt_scrollarea_viewport"_s;
        if (scrolled)
            continue;
        // The position is converted to window coordinates first, because geometry is relative to
        // the direct parent.
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!windowRect.contains(inWindow))
            findings << u"%1 reaches outside the window: %2,%3 %4x%5"_s.arg(describe(w))
                            .arg(inWindow.x())
                            .arg(inWindow.y())
                            .arg(inWindow.width())
                            .arg(inWindow.height());
    }
    return findings;
}
