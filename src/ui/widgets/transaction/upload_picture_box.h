#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

// The box of an attached picture: white (dark blue-grey when dark) with a thin border and corners of
// radius 5; the picture fills the box's width above the footer (the text and delete row), its top corners
// clipped to the box.
class UploadPictureBox : public QWidget
{
    Q_OBJECT

public:
    UploadPictureBox(const QImage &picture, bool dark, QWidget *footer, QWidget *parent = nullptr);

    const QImage &picture() const { return _picture; }
    // The whole box's height (0.7 of the window's width).
    void setBoxHeight(int height);
    // Where the picture is drawn.
    QRect pictureArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage _picture;
    QImage _scaled;
    bool _dark;
    QPointer<QWidget> _footer;
};
