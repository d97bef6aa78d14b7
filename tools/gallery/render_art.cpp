// Renders one SVG drawing to a square-or-proportional PNG picture with a transparent background:
//     render_art IN.svg OUT.png HEIGHT
// Used to turn the drawings in assets/art into the pictures the screens load from assets/images.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool ok = false;
    const int height = args.size() == 4 ? args[3].toInt(&ok) : 0;
    if (!ok || height <= 0 || height > 8192) {
        err << "usage: render_art IN.svg OUT.png HEIGHT\n";
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        err << "cannot read " << args[1] << '\n';
        return 1;
    }
    const QSizeF natural = renderer.defaultSize();
    const QSize size(qRound(natural.width() * height / natural.height()), height);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!image.save(args[2], "PNG")) {
        err << "cannot write " << args[2] << '\n';
        return 1;
    }
    return 0;
}
