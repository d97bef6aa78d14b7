#pragma once

#include "utils/localized_text.h"

#include <QWidget>

class FittedLabel;
class KyvIconButton;
class QHBoxLayout;

// The title bar of the standard page frame: 56 high, panel grey (dark) or light grey (light), the page
// title in the large header style, shrunk to fit and centred unless told otherwise, an optional back
// arrow or menu button in front and optional action buttons at the end. Its texts follow the language.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    enum class Leading
    {
        None,
        Back,
        Menu
    };

    static constexpr int barHeight = 56;

    TitleBar(const LocalizedText &title, bool dark, Leading leading = Leading::Back,
             QWidget *parent = nullptr);

    void setTitle(const LocalizedText &title);
    QString title() const;
    void setCentred(bool centred);
    bool isCentred() const { return _centred; }
    void setLeading(Leading leading);
    Leading leading() const { return _leading; }
    KyvIconButton *leadingButton() const { return _leadingButton; }
    // Adds a widget (usually a KyvIconButton) at the end of the bar.
    void addAction(QWidget *action);
    // Colours other than the palette's (screens of a customized request).
    void setColors(const QColor &background, const QColor &foreground);
    const QColor &foregroundColor() const { return _foreground; }
    FittedLabel *titleLabel() const { return _title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {2 * barHeight, barHeight}; }

signals:
    // The back arrow or the menu button was pressed.
    void leadingPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layout();
    void _showTexts();

    LocalizedText _titleText;
    Leading _leading;
    bool _centred = true;
    QColor _background;
    QColor _foreground;
    KyvIconButton *_leadingButton;
    FittedLabel *_title;
    QList<QWidget *> _actions;
};
