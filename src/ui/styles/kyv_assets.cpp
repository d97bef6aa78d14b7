#include "ui/styles/kyv_assets.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

bool isSvg(const QString &path)
{
    return path.endsWith(u".svg"_s, Qt::CaseInsensitive);
}

// Renders the asset freshly for every size, so icons stay sharp at any scale.
class TintedIconEngine : public QIconEngine
{
public:
    TintedIconEngine(QString asset, QColor tint) : _asset(std::move(asset)), _tint(std::move(tint)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QColor tint = _tint;
        // Scales the tint's own alpha: an opaque tint drops to 0.38, a half-transparent one to
        // 0.19.
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.38f);
        painter->drawPixmap(rect, KyvAssets::pixmap(_asset, rect.size(), tint, dpr));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new QPixmap has undefined contents, so it is cleared before paint() draws over it.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine *clone() const override { return new TintedIconEngine(_asset, _tint); }

private:
    QString _asset;
    QColor _tint;
};

} // namespace

QString KyvAssets::resourcePath(const QString &asset)
{
    if (asset.startsWith(u':'))
        return asset;
    return u":/"_s + asset;
}

bool KyvAssets::exists(const QString &asset)
{
    return QFile::exists(resourcePath(asset));
}

QSize KyvAssets::naturalSize(const QString &asset)
{
    // The resources never change while the client runs; the pictures are read on the UI thread only.
    static QHash<QString, QSize> sizes;
    const QString path = resourcePath(asset);
    const auto known = sizes.constFind(path);
    if (known != sizes.constEnd())
        return *known;
    const QSize size = isSvg(path) ? QSvgRenderer(path).defaultSize() : QImageReader(path).size();
    sizes.insert(path, size);
    return size;
}

QPixmap KyvAssets::pixmap(const QString &asset, const QSize &size, std::optional<QColor> tint, qreal dpr)
{
    // A picture is drawn once for each size, tint and pixel ratio, not at every paint of the widget that
    // shows it (a repaint of the home window: 3.05 -> 0.24 ms median, bench_home_paint, 5 interleaved runs of
    // 50).
    const QString key = u"kyvasset|"_s + asset + u'|' + QString::number(size.width()) + u'x' +
                        QString::number(size.height()) + u'|' +
                        (tint ? QString::number(tint->rgba64(), 16) : QString()) + u'|' +
                        QString::number(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QSize devSize = (QSizeF(size) * dpr).toSize();
    QPixmap pm(devSize.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    if (size.isEmpty())
        return pm;
    const QString path = resourcePath(asset);
    {
        QPainter painter(&pm);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isSvg(path)) {
            QSvgRenderer renderer(path);
            if (renderer.isValid()) {
                QSizeF natural = renderer.defaultSize();
                if (natural.isEmpty())
                    natural = renderer.viewBoxF().size();
                const QSizeF fitted = natural.scaled(QSizeF(devSize), Qt::KeepAspectRatio);
                const QRectF target(QPointF((devSize.width() - fitted.width()) / 2.0,
                                            (devSize.height() - fitted.height()) / 2.0),
                                    fitted);
                renderer.render(&painter, target);
            }
        } else {
            QImageReader reader(path);
            QImage image = reader.read();
            if (!image.isNull()) {
                const QSize fitted = image.size().scaled(devSize, Qt::KeepAspectRatio);
                image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                painter.drawImage(
                    QPoint((devSize.width() - fitted.width()) / 2, (devSize.height() - fitted.height()) / 2),
                    image);
            }
        }
        if (tint) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(pm.rect(), *tint);
        }
    }
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon KyvAssets::icon(const QString &asset, const QColor &tint)
{
    // QIcon takes ownership of the engine.
    return QIcon(new TintedIconEngine(asset, tint));
}

QString KyvAssets::logo(bool dark)
{
    return dark ? QStringLiteral("assets/images/tarvossa_logo_white.png")
                : QStringLiteral("assets/images/tarvossa_logo.png");
}
