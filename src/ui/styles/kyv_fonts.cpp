#include "ui/styles/kyv_fonts.h"

#include "base/kyv_logger.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"KyvFonts"_s);
    return l;
}

struct LoadedFonts
{
    bool ok = false;
    QString regular = u"Roboto"_s;
    QString medium = u"Roboto"_s;
};

// The font file's bytes where they lie in the program's resources, which are stored uncompressed for this:
// the font database and the font engine then read them in place. Handing the database the resource's path
// instead makes it read the whole file into memory twice, once to register it and once more to draw with
// it (about 1.2 MB of the heap for the two cuts).
QByteArray fontBytes(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString loadFont(const char *resource, bool &ok)
{
    const QString path = QString::fromLatin1(resource);
    const QByteArray bytes = fontBytes(path);
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        logger().error(u"Could not load font: "_s + path);
        ok = false;
        return u"Roboto"_s;
    }
    return families.first();
}

// Loaded on the first use after the application object exists; the UI runs on one thread.
const LoadedFonts &loaded()
{
    static LoadedFonts fonts;
    static bool attempted = false;
    // Without an application object the defaults are returned and `attempted` stays false, so a
    // later call can still load.
    if (attempted || !QGuiApplication::instance())
        return fonts;
    // Set before loading, so a failed load is not retried.
    attempted = true;
    fonts.ok = true;
    fonts.regular = loadFont(KyvFonts::regularResource, fonts.ok);
    fonts.medium = loadFont(KyvFonts::mediumResource, fonts.ok);
    QFont base(fonts.regular);
    base.setPixelSize(15);
    base.setWeight(QFont::Normal);
    QGuiApplication::setFont(base);
    return fonts;
}

// The bold cut, which few texts use (none on the way to a request's first screen): registered at its first
// use.
const QString &loadedBold()
{
    static const QString fallback = u"Roboto"_s;
    static std::optional<QString> family;
    if (!family && QGuiApplication::instance()) {
        loaded();
        bool ok = true;
        family = loadFont(KyvFonts::boldResource, ok);
    }
    return family ? *family : fallback;
}

} // namespace

bool KyvFonts::ensureLoaded()
{
    return loaded().ok;
}

QString KyvFonts::regularFamily()
{
    return loaded().regular;
}

QString KyvFonts::mediumFamily()
{
    return loaded().medium;
}

QString KyvFonts::boldFamily()
{
    return loadedBold();
}

QFont KyvFonts::font(int pixelSize, int weight)
{
    const LoadedFonts &fonts = loaded();
    QFont font(weight >= 700 ? loadedBold() : weight >= 500 ? fonts.medium : fonts.regular);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyle(QFont::StyleNormal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
