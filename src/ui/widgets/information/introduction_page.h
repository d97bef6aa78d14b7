#pragma once

#include "utils/localized_text.h"

#include <QString>
#include <QWidget>

class LogoDisc;
class QLabel;
class QVBoxLayout;
class ScrollViewWithIndicators;

// One page of the introduction, centred and scrollable, 10 in from every side: a picture disc as on the
// home screen (the picture for the light or the dark palette), the title in the large header style
// (announced to screen readers as a heading) and the text in the body style, centred, with a gap of twice
// the header's font size before and after the title.
class IntroductionPage : public QWidget
{
    Q_OBJECT

public:
    IntroductionPage(const QString &lightPicture, const QString &darkPicture, const LocalizedText &title,
                     const LocalizedText &text, bool dark, QWidget *parent = nullptr);

    const QString &lightPicture() const { return _lightPicture; }
    const QString &darkPicture() const { return _darkPicture; }
    QString title() const;
    QString text() const;
    LogoDisc *disc() const { return _disc; }
    QLabel *titleLabel() const { return _title; }
    QLabel *textLabel() const { return _text; }
    ScrollViewWithIndicators *scrollView() const { return _scroll; }

    // The disc follows the screen's height: 30 % of it across, the picture 20 % of it tall.
    void setScreenHeight(int height);

private:
    QString _lightPicture;
    QString _darkPicture;
    LogoDisc *_disc;
    QLabel *_title;
    QLabel *_text;
    ScrollViewWithIndicators *_scroll;
};
