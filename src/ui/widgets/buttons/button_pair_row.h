#pragma once

#include <QMargins>
#include <QWidget>

class KyvButton;

// The two buttons at the foot of a full page (an outlined one on the left, a filled one on the right as a
// rule): each eight parts of the row's width wide, with one part of space between them.
class ButtonPairRow : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of both buttons.
    ButtonPairRow(KyvButton *left, KyvButton *right, const QMargins &margins, QWidget *parent = nullptr);

    KyvButton *leftButton() const { return _left; }
    KyvButton *rightButton() const { return _right; }

private:
    KyvButton *_left;
    KyvButton *_right;
};
