#include "app/kyv_client_application.h"

#include "app/home_page.h"
#include "base/url_opener.h"
#include "platform/device_screen.h"
#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/widgets/dialogs/support_mail_composer.h"
#include "ui/widgets/dialogs/unopened_link_dialog.h"
#include "utils/active_language.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

KYVClientApplication::KYVClientApplication(QStringList arguments)
{
    // A phone turns to every orientation but upside-down portrait, with the pages under a transparent
    // status bar, from the first page on.
    if (KyvClient::isMobileClient()) {
        DeviceScreen::current().setAllowedOrientations(DeviceScreen::clientOrientations);
        DeviceScreen::current().setStatusBarTransparent();
    }
    // The preferred language before the first widget is built, so that no widget reads its texts twice.
    ActiveLanguage::follow();
    _window = std::make_unique<MainWindow>();
    _homePage = new HomePage(std::move(arguments));
    _window->setRootWidget(_homePage);
    QObject::connect(_homePage, &HomePage::requestFinished, _homePage,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });

    UtilsChannel::instance().setDesktopMailComposer(std::make_shared<SupportMailComposer>());
    UrlOpener::setUnopenedLinkHandler([navigator = QPointer<Navigator>(_window->navigator())](QString url) {
        return UnopenedLinkDialog::show(navigator.data(), std::move(url));
    });
}

KYVClientApplication::~KYVClientApplication()
{
    UrlOpener::setUnopenedLinkHandler({});
    UtilsChannel::instance().setDesktopMailComposer(nullptr);
}

void KYVClientApplication::setApplicationNames()
{
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setApplicationName(u"Orvalis"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KYV_APP_VERSION));
    // The installed desktop entry: the desktop takes the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral(KYV_APP_ID));
}

void KYVClientApplication::run()
{
    _window->show();
    _homePage->initState();
}
