#include "ui/widgets/accessible_role_interface.h"

#include <QAbstractButton>
#include <QLabel>

AccessibleRoleInterface::AccessibleRoleInterface(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{}

QString AccessibleRoleInterface::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !text.isEmpty())
        return text;
    if (const auto *label = qobject_cast<const QLabel *>(widget()))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
        return button->text();
    return text;
}

QStringList AccessibleRoleInterface::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (_button() && _button()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void AccessibleRoleInterface::doAction(const QString &actionName)
{
    if (actionName == pressAction() && _button() && _button()->isEnabled()) {
        _button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QAbstractButton *AccessibleRoleInterface::_button() const
{
    return qobject_cast<QAbstractButton *>(widget());
}
