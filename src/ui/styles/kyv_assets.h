#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

// The pictures carried in the binary's resources, addressed by the names the screens use:
// "assets/icons/check.svg", "assets/images/tarvossa_logo.png".
class KyvAssets
{
public:
    // ":/assets/icons/check.svg" for "assets/icons/check.svg"; resource paths pass unchanged.
    static QString resourcePath(const QString &asset);
    static bool exists(const QString &asset);

    // The picture drawn into `size` (device-independent pixels) at the device pixel ratio `dpr`, keeping
    // its aspect ratio and centred; with a `tint`, every visible pixel takes that colour (the icons are
    // drawn in one colour). A missing or broken picture gives a transparent pixmap.
    static QPixmap pixmap(const QString &asset, const QSize &size, std::optional<QColor> tint = std::nullopt,
                          qreal dpr = 1.0);
    // An icon that renders the picture tinted in `tint` at any size.
    static QIcon icon(const QString &asset, const QColor &tint);
    // The Tarvossa logo for a dark or a light background.
    static QString logo(bool dark);
    // The picture's own size (SVG: its default size).
    static QSize naturalSize(const QString &asset);
};
