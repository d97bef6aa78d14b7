#include "ui/widgets/transaction/selected_token_row.h"

#include "ui/widgets/accessible_role.h"
#include "ui/widgets/keyboard_focus.h"

#include <QKeyEvent>
#include <QPainter>

SelectedTokenRow::SelectedTokenRow(bool changeable, bool dark, QWidget *parent)
    : KeyboardButton(parent), _changeable(changeable), _dark(dark)
{
    setFocusPolicy(_changeable ? Qt::StrongFocus : Qt::NoFocus);
    if (_changeable)
        setCursor(Qt::PointingHandCursor);
    else
        // Nothing to press: screen readers hear the key's texts as a group.
        AccessibleRole::set(this, QAccessible::Grouping);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SelectedTokenRow::paintEvent(QPaintEvent *)
{
    if (!hasFocus() || !_focusVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KeyboardFocus::paintRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), _dark);
}

void SelectedTokenRow::keyPressEvent(QKeyEvent *event)
{
    // A row that cannot change leaves Enter to the plain button, which does not press it.
    if (!_changeable) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    KeyboardButton::keyPressEvent(event);
}

bool SelectedTokenRow::hitButton(const QPoint &pos) const
{
    return _changeable && QAbstractButton::hitButton(pos);
}
