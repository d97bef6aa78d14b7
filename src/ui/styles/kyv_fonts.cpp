#include "ui/styles/kyv_fonts.h"

#include "base/kyv_logger.h"

#include <QFontDatabase>
#include <QGuiApplication>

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
    QString bold = u"Roboto"_s;
};

QString loadFont(const char *resource, bool &ok)
{
    const QString path = QString::fromLatin1(resource);
    const int id = QFontDatabase::addApplicationFont(path);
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
    if (attempted || !QGuiApplication::instance())
        return fonts;
    attempted = true;
    fonts.ok = true;
    fonts.regular = loadFont(KyvFonts::regularResource, fonts.ok);
    fonts.medium = loadFont(KyvFonts::mediumResource, fonts.ok);
    fonts.bold = loadFont(KyvFonts::boldResource, fonts.ok);
    QFont base(fonts.regular);
    base.setPixelSize(15);
    base.setWeight(QFont::Normal);
    QGuiApplication::setFont(base);
    return fonts;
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
    return loaded().bold;
}

QFont KyvFonts::font(int pixelSize, int weight)
{
    const LoadedFonts &fonts = loaded();
    QFont font(weight >= 700 ? fonts.bold : weight >= 500 ? fonts.medium : fonts.regular);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyle(QFont::StyleNormal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
