#include "app/kyv_client_application.h"

#include "app/home_page.h"
#include "logic/kyv_sdk.h"
#include "ui/main_window.h"
#include "ui/styles/kyv_fonts.h"
#include "ui/window_buffer_prefault.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

KYVClientApplication::KYVClientApplication(QStringList arguments) : _window(std::make_unique<MainWindow>())
{
    // Loading the fonts (the system's font configuration first) runs beside the start-up and the
    // request's first engine calls; the first screen with text waits for it.
    KyvFonts::preload();
    // So is loading the engine, which the request's first call would otherwise wait for.
    if (const std::shared_ptr<EngineTransport> transport = KyvSdk::instance().transport())
        transport->preload();
    const QLocale locale = AppLocalizations::systemLocale();
    AppLocalizations::setCurrent(locale);
    KYVErrors::setCurrent(locale);
    _homePage = new HomePage(std::move(arguments));
    _window->setRootWidget(_homePage);
    QObject::connect(_homePage, &HomePage::requestFinished, _homePage,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
}

KYVClientApplication::~KYVClientApplication()
{
    // The font loading must not outlive the application object it registers fonts with.
    KyvFonts::ensureLoaded();
}

void KYVClientApplication::setApplicationNames()
{
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setApplicationName(u"Orvalis"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KYV_APP_VERSION));
}

void KYVClientApplication::run()
{
    _window->show();
    // The window's buffer is mapped in beside the start-up's first steps.
    _bufferPrefault = WindowBufferPrefault::start(_window.get());
    _homePage->initState();
}
