#include "ui/widgets/accessible_role.h"

#include "ui/widgets/accessible_role_interface.h"

#include <QWidget>

namespace {

constexpr auto roleProperty = "kyvAccessibleRole";

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QAccessible::Role role = AccessibleRole::of(widget);
    return role == QAccessible::NoRole ? nullptr : new AccessibleRoleInterface(widget, role);
}

} // namespace

void AccessibleRole::set(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(roleProperty, int(role));
    // An interface made before (when the widget got its text, say) would keep its old role.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && existing->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

QAccessible::Role AccessibleRole::of(const QWidget *widget)
{
    const QVariant role = widget->property(roleProperty);
    return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::NoRole;
}
