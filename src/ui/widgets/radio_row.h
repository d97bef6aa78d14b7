#pragma once

#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QColor>
#include <QRadioButton>

// A row of a settings page that chooses one of several values: a round radio mark and the text in the
// body style (wrapped when long). Rows with the same parent exclude each other. A tap anywhere on the row,
// Space, Enter or Return selects it; the arrow keys move to the row above or below and select it. With
// the keyboard focus it shows a ring. Screen readers read it as a radio button named by its text.
class RadioRow : public KeyboardButton<QRadioButton>
{
    Q_OBJECT

public:
    RadioRow(const LocalizedText &text, bool dark, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    // The text's place in a row `width` wide.
    QRect _textRect(int width) const;

    bool _dark;
    QColor _foreground;
};
