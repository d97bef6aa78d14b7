#include "ui/widgets/accessible_heading.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr auto headingProperty = "kyvHeading";

QAccessibleInterface *headingFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && AccessibleHeading::isMarked(widget))
        return new QAccessibleWidget(widget, QAccessible::Heading);
    return nullptr;
}

} // namespace

void AccessibleHeading::mark(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(headingProperty, true);
    // An interface made before (when the widget got its text, say) would keep its old role.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && existing->role() != QAccessible::Heading)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

bool AccessibleHeading::isMarked(const QWidget *widget)
{
    return widget->property(headingProperty).toBool();
}
