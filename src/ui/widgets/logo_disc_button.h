#pragma once

#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class LogoDisc;

// A logo disc that acts as a button (the phone home screen's scanner disc): a tap, Space, Enter or
// Return runs the action; a ring around the disc shows the keyboard focus. Its accessible name is the
// given label.
class LogoDiscButton : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    LogoDiscButton(const QString &picture, const LocalizedText &accessibleLabel, bool dark,
                   std::optional<QColor> tint = std::nullopt, std::function<void()> action = {},
                   QWidget *parent = nullptr);

    LogoDisc *disc() const { return _disc; }
    // The disc's diameter and the picture's height, in pixels.
    void setSizes(int diameter, int pictureHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LogoDisc *_disc;
    QColor _ringColor;
};
