#pragma once

#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

// One entry of the navigation drawer's menu: a flat row with a picture in front and the text after it;
// pressing it runs `onPressed`. While pressed it is overlaid with a light grey; with the keyboard focus it
// shows a ring. Space, Enter and Return press it.
class CustomDrawerButton : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    CustomDrawerButton(const QString &icon, const LocalizedText &text, std::function<void()> onPressed,
                       bool dark, QWidget *parent = nullptr);

    const QString &icon() const { return _icon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _icon;
    QColor _foreground;
};
