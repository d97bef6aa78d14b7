#include "ui/styles/kyv_fonts.h"

#include "utils/helpers/kyv_logger.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <future>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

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

LoadedFonts loadFonts()
{
    LoadedFonts fonts;
    fonts.ok = true;
    fonts.regular = loadFont(KyvFonts::regularResource, fonts.ok);
    fonts.medium = loadFont(KyvFonts::mediumResource, fonts.ok);
    return fonts;
}

// The loading started by preload(); the font database may be used from any thread.
std::future<LoadedFonts> &preloading()
{
    static std::future<LoadedFonts> future;
    return future;
}

bool &attempted()
{
    static bool value = false;
    return value;
}

// Loaded on the first use after the application object exists (or taken from the preloading then); the
// UI runs on one thread.
const LoadedFonts &loaded()
{
    static LoadedFonts fonts;
    if (attempted() || !QGuiApplication::instance())
        return fonts;
    attempted() = true;
    fonts = preloading().valid() ? preloading().get() : loadFonts();
    QFont base(fonts.regular);
    base.setPixelSize(15);
    base.setWeight(QFont::Normal);
    QGuiApplication::setFont(base);
    return fonts;
}

} // namespace

void KyvFonts::preload()
{
    if (attempted() || preloading().valid() || !QGuiApplication::instance())
        return;
    preloading() = std::async(std::launch::async, [] {
#ifdef Q_OS_LINUX
        // Behind all of the start-up's own work: the threads the request waits for (engine, database) take
        // the processor from this one as soon as they wake. The first text waits for the fonts only once the
        // request's first screen is being built.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
        return loadFonts();
    });
}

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

QFont KyvFonts::font(int pixelSize, int weight)
{
    const LoadedFonts &fonts = loaded();
    QFont font(weight >= 500 ? fonts.medium : fonts.regular);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyle(QFont::StyleNormal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
