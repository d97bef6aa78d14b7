#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// The screen-reader interface of a widget given a role of its own (AccessibleRole): a label or button
// without an accessible name is named by its text, and a button can be pressed through it.
class AccessibleRoleInterface : public QAccessibleWidget
{
public:
    AccessibleRoleInterface(QWidget *widget, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *_button() const;
};
