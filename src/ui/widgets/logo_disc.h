#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// A round disc with a vertical gradient (dark: panel grey to panel grey at 20 % opacity; light: light
// grey at 20 % opacity to light grey) and a picture centred in it: the home screen's logo.
class LogoDisc : public QWidget
{
    Q_OBJECT

public:
    // `tint`: the picture drawn in one colour (an icon); none: as it is (a photo or logo).
    LogoDisc(const QString &picture, bool dark, std::optional<QColor> tint = std::nullopt,
             QWidget *parent = nullptr);

    // The disc's diameter and the picture's height, in pixels.
    void setSizes(int diameter, int pictureHeight);
    int diameter() const { return _diameter; }
    int pictureHeight() const { return _pictureHeight; }
    const QString &picture() const { return _picture; }

    QSize sizeHint() const override { return {_diameter, _diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _picture;
    bool _dark;
    std::optional<QColor> _tint;
    int _diameter = 120;
    int _pictureHeight = 80;
};
