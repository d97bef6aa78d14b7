#include "ui/widgets/buttons/kyv_switch.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/keyboard_focus.h"

#include <QPainter>

namespace {
constexpr int trackWidth = 40;
constexpr int trackHeight = 22;
constexpr int knobInset = 3;
constexpr int ring = 4;
constexpr QRgb offTrack = 0xFF9E9E9E;
} // namespace

KyvSwitch::KyvSwitch(bool dark, QWidget *parent) : KeyboardButton(parent), _dark(dark)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KyvSwitch::sizeHint() const
{
    return {trackWidth + 2 * ring, trackHeight + 2 * ring};
}

void KyvSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    QColor trackColor = KyvColors::color(isChecked() ? KyvColors::accentBlue : offTrack);
    if (!isEnabled())
        trackColor.setAlphaF(0.4f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    const qreal knob = trackHeight - 2 * knobInset;
    const qreal x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setBrush(KyvColors::color(KyvColors::white));
    painter.drawEllipse(QRectF(x, track.top() + knobInset, knob, knob));
    if (hasFocus() && _focusVisible) {
        KeyboardFocus::paintRing(painter, track.adjusted(-ring + 1, -ring + 1, ring - 1, ring - 1), _dark,
                                 (trackHeight + 2 * ring - 2) / 2.0);
    }
}
