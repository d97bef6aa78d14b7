#pragma once

#include "ui/styles/text_style.h"
#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

// The flat button all button kinds share: a box with corners rounded by 5, an optional picture tinted in
// the foreground colour and the text, centred together; background and outline in their colours.
// It stretches to the width it is given; a text too long for that width wraps.
//
// Keyboard: Space, Enter and Return press it. The `action` runs on every click. The text is read again
// when the language changes.
class KyvButton : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    struct Look
    {
        QColor background;
        QColor foreground;
        QColor outline;
    };

    explicit KyvButton(const LocalizedText &text, std::function<void()> action = {},
                       QWidget *parent = nullptr);

    // Sets the text and the name read to screen readers (the text without surrounding blanks).
    void setButtonText(const LocalizedText &text);

    const Look &look() const { return _look; }
    void setLook(const Look &look);
    // The picture in front of the text ("assets/icons/check.svg"); empty: none.
    const QString &iconAsset() const { return _iconAsset; }
    void setIconAsset(const QString &asset);
    void setIconSize(int size);
    void setTextStyle(const TextStyle &style);
    // Space between the box and its content; by default 15 above and below.
    void setContentPadding(const QMargins &padding);
    void setCornerRadius(qreal radius);
    // Drawn at 20 % opacity, for a button that cannot act now; it still takes clicks.
    void setFaded(bool faded);
    bool isFaded() const { return _faded; }
    // false: the button keeps its size hint instead of stretching.
    void setStretch(bool stretch);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _showText();
    int _iconExtent() const;
    QRect _textRect(int width, const QString &text, int &iconX) const;
    int _textWidth() const;

    LocalizedText _text;
    Look _look;
    QString _iconAsset;
    int _iconSize = 20;
    TextStyle _textStyle;
    QMargins _padding;
    qreal _radius = 5;
    bool _faded = false;
};
