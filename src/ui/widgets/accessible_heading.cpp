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
}

bool AccessibleHeading::isMarked(const QWidget *widget)
{
    return widget->property(headingProperty).toBool();
}
