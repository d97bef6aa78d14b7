#pragma once

#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

// A picture button without a box (the title bar's back arrow and menu button, the delete and refresh
// symbols): the picture tinted in one colour, centred in a tap area, with a round highlight while
// pressed and a ring in the picture's colour while it has the keyboard focus. Enter, Return or Space
// press it. Its accessible name is the given label.
class KyvIconButton : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    KyvIconButton(const QString &iconAsset, const LocalizedText &accessibleLabel, const QColor &color,
                  std::function<void()> action = {}, QWidget *parent = nullptr);

    void setIconAsset(const QString &asset);
    const QString &iconAsset() const { return _asset; }
    void setColor(const QColor &color);
    const QColor &color() const { return _color; }
    // Size of the picture; the tap area is `areaSize`.
    void setPictureSize(int size);
    void setAreaSize(const QSize &size);

    QSize sizeHint() const override { return _area; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _asset;
    QColor _color;
    int _pictureSize = 24;
    QSize _area{48, 48};
};
