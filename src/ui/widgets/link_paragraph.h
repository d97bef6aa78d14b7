#pragma once

#include "ui/styles/text_style.h"
#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QList>
#include <QMargins>
#include <QRectF>

class QTextLayout;

// A paragraph that ends in a link: the text wraps like any paragraph, and the link that follows it is
// drawn underlined in the link colour (accent blue when light, white when dark) with a hand cursor over
// it. Only the link takes clicks. Tab reaches the link, Enter, Return or Space follow it, and a ring shows
// around it while it has the keyboard focus. Screen readers hear a link with the link's text as its name
// and the whole paragraph as its description. Both texts are shown as they are, never read as markup, and
// follow the language.
class LinkParagraph : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    static constexpr int ringMargin = 2;

    LinkParagraph(const LocalizedText &text, const LocalizedText &linkText, const TextStyle &style, bool dark,
                  QWidget *parent = nullptr);

    const QString &linkText() const { return _linkText; }
    const QColor &linkColor() const { return _linkColor; }
    // The link in another colour than the accent.
    void setLinkColor(const QColor &color);
    // The room around the text that the focus ring takes.
    static QMargins ringRoom() { return {ringMargin, ringMargin, ringMargin, ringMargin}; }
    // Where the link is drawn, one rectangle per line it takes.
    QList<QRectF> linkRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Lays the paragraph out `width` wide into `layout`; gives its height.
    qreal _layOut(QTextLayout &layout, int width) const;

    QString _text;
    QString _linkText;
    QColor _textColor;
    QColor _linkColor;
};
