#pragma once

#include "ui/widgets/title_bar.h"

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

// The standard frame of the secondary pages: the title bar above a body in the page background
// (dark blue-grey when dark, white when light). The back arrow runs the back action of the screen that
// holds the frame; the menu button (and Ctrl+M anywhere in the frame) only emits `menuRequested`.
class PageFrame : public QWidget
{
    Q_OBJECT

public:
    PageFrame(const LocalizedText &title, bool dark, TitleBar::Leading leading = TitleBar::Leading::Back,
              QWidget *parent = nullptr);

    TitleBar *titleBar() const { return _titleBar; }
    QWidget *body() const { return _body; }
    bool isDark() const { return _dark; }

    // Puts `content` into the body, replacing earlier content.
    void setContent(QWidget *content);
    // Puts `content` into the body inside a ScrollViewWithIndicators, padded by `padding`
    // (by default 20 left and right, 30 above and below).
    void setScrollableContent(QWidget *content, const QMargins &padding);
    void setScrollableContent(QWidget *content);

signals:
    void menuRequested();

private:
    bool _dark;
    TitleBar *_titleBar;
    QWidget *_body;
    QVBoxLayout *_bodyLayout;
    QWidget *_content = nullptr;
};
