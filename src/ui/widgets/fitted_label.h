#pragma once

#include "ui/styles/text_style.h"

#include <QWidget>

// One line of text that shrinks, keeping its proportions, when it is wider than its space (a page title
// that is too long), instead of being cut.
class FittedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit FittedLabel(const QString &text = {}, QWidget *parent = nullptr);

    const QString &text() const { return _text; }
    void setText(const QString &text);
    void setTextStyle(const TextStyle &style);
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    // The factor by which the text is shrunk at the current width (1: not shrunk).
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    QColor _color;
    Qt::Alignment _alignment = Qt::AlignCenter;
};
