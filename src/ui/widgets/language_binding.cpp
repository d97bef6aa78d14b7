#include "ui/widgets/language_binding.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

LanguageBinding::LanguageBinding(QWidget *owner, std::function<void()> apply)
    : QObject(owner), _apply(std::move(apply))
{}

void LanguageBinding::follow(QWidget *owner, std::function<void()> apply)
{
    apply();
    new LanguageBinding(owner, std::move(apply));
}

void LanguageBinding::onChange(QWidget *owner, std::function<void()> apply)
{
    new LanguageBinding(owner, std::move(apply));
}

void LanguageBinding::setText(QLabel *label, const LocalizedText &text)
{
    if (text.isFixed()) {
        label->setText(text.text());
        return;
    }
    follow(label, [label, text] { label->setText(text.text()); });
}

void LanguageBinding::setAccessibleName(QWidget *widget, const LocalizedText &name)
{
    if (name.isFixed()) {
        widget->setAccessibleName(name.text());
        return;
    }
    follow(widget, [widget, name] { widget->setAccessibleName(name.text()); });
}

void LanguageBinding::setAccessibleDescription(QWidget *widget, const LocalizedText &description)
{
    if (description.isFixed()) {
        widget->setAccessibleDescription(description.text());
        return;
    }
    follow(widget, [widget, description] { widget->setAccessibleDescription(description.text()); });
}

bool LanguageBinding::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _apply();
    return QObject::event(event);
}
