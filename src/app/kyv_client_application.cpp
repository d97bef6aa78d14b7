/*
 * Sets the locale for ordinary and error texts before building the home page, whose constructor
 * already creates the home screen, then puts that page in the window and turns its requestFinished
 * signal into the event loop's exit code.
 */
#include "app/kyv_client_application.h"

#include "app/home_page.h"
#include "ui/main_window.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

KYVClientApplication::KYVClientApplication(QStringList arguments) : _window(std::make_unique<MainWindow>())
{
    const QLocale locale = AppLocalizations::systemLocale();
    AppLocalizations::setCurrent(locale);
    KYVErrors::setCurrent(locale);
    _homePage = new HomePage(std::move(arguments));
    _window->setRootWidget(_homePage);
    QObject::connect(_homePage, &HomePage::requestFinished, _homePage,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
}

// Defined here, where MainWindow is complete, because unique_ptr needs the full type to delete it.
KYVClientApplication::~KYVClientApplication() = default;

void KYVClientApplication::setApplicationNames()
{
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setApplicationName(u"Orvalis"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KYV_APP_VERSION));
}

void KYVClientApplication::run()
{
    _window->show();
    _homePage->initState();
}
