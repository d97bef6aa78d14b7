#include "ui/widgets/divider.h"

Divider::Divider(const QColor &color, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    QPalette linePalette = palette();
    linePalette.setColor(QPalette::Window, color);
    setPalette(linePalette);
}
