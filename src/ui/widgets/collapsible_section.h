#pragma once

#include "ui/styles/text_style.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QWidget>

class QVBoxLayout;

// A section that opens and closes by a tap on its header (or Enter, Return or Space on it): optionally a
// round avatar with a picture, the title in the body style, optionally a second line below it, and an
// arrow (down while open, right while closed), no divider lines. The content lies below the header.
class CollapsibleSection : public QWidget
{
    Q_OBJECT

public:
    CollapsibleSection(const LocalizedText &title, bool initiallyExpanded, bool dark,
                       QWidget *parent = nullptr);

    // Takes ownership of `widget` and adds it below the earlier content.
    void addContent(QWidget *widget);
    QWidget *contentArea() const { return _content; }
    QAbstractButton *header() const { return _header; }
    QString title() const;
    // Changes the header's title (and its name for screen readers); it follows the language.
    void setTitle(const LocalizedText &title);
    // Shows `asset` (an icon, tinted in the text colour) in a round avatar in front of the title.
    void setAvatar(const QString &asset);
    // The avatar's picture; empty without one.
    QString avatar() const;
    // Gives the header a second line below the title (read to screen readers as its description); the
    // title then takes `titleStyle`, the second line `subtitleStyle`.
    void setHeaderLines(const TextStyle &titleStyle, const QString &subtitle, const TextStyle &subtitleStyle);
    QString subtitle() const;

    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);

signals:
    void expandedChanged(bool expanded);

private:
    void _showTitle();

    QAbstractButton *_header;
    LocalizedText _title;
    QWidget *_content;
    QVBoxLayout *_contentLayout;
    bool _expanded;
};
