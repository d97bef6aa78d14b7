#pragma once

#include "utils/localized_text.h"

#include <QObject>

#include <functional>

class QLabel;
class QWidget;

// How a widget follows a change of the language while it is shown: `follow(owner, apply)` runs `apply`
// now and again whenever the active language changes (ActiveLanguage), for as long as `owner` lives.
// `apply` sets the texts that `owner` and its children show or read to screen readers, from the text
// tables as they are then.
//
// The binding is a child object of `owner`: a widget passes QEvent::LanguageChange on to all its
// children, so it hears of every change that reaches `owner`, and it ends with it.
class LanguageBinding : public QObject
{
    Q_OBJECT

public:
    static void follow(QWidget *owner, std::function<void()> apply);
    // Runs `apply` after every change of the language only, for texts that `owner` has already set.
    static void onChange(QWidget *owner, std::function<void()> apply);

    // The common cases: a label's text, a widget's accessible name or description.
    static void setText(QLabel *label, const LocalizedText &text);
    static void setAccessibleName(QWidget *widget, const LocalizedText &name);
    static void setAccessibleDescription(QWidget *widget, const LocalizedText &description);

protected:
    bool event(QEvent *event) override;

private:
    LanguageBinding(QWidget *owner, std::function<void()> apply);

    std::function<void()> _apply;
};
