#pragma once

#include "ui/screens/framed_screen.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

class ButtonPairRow;
class KyvButton;
class QLabel;

// Phones: the picture just taken, across the full width under the title "Foto bestätigen?", with Cancel
// (back to the live camera; closes without result, as the back action does) and Confirm (closes with
// true). The picture is the user's data and stays in memory.
class ImagePreview : public FramedScreen
{
    Q_OBJECT

public:
    static constexpr qreal buttonInsetFraction = 0.05;

    ImagePreview(QByteArray picture, bool darkModeOn, const QColor &baseColor, QWidget *parent = nullptr);

    const QByteArray &picture() const { return _bytes; }
    QLabel *pictureLabel() const { return _pictureLabel; }
    KyvButton *cancelButton() const;
    KyvButton *confirmButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layoutPicture();

    QByteArray _bytes;
    QImage _image;
    QLabel *_pictureLabel;
    ButtonPairRow *_buttons;
    QWidget *_buttonArea;
};
