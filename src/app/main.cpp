#include "app/kyv_client.h"
#include "app/kyv_client_application.h"
#include "app/startup_prefetch.h"
#include "platform/desktop_color_scheme.h"
#include "utils/helpers/kyv_logger.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <qcoro/qcorotask.h>

#include <future>

int main(int argc, char *argv[])
{
    // The names locate the preferences and the database, which are read ahead while the application object
    // is built.
    KYVClientApplication::setApplicationNames();
    const StartupPrefetch prefetch;
    QApplication app(argc, argv);

    // Decided once, when the first screen is built; a change of the system theme is seen at the next start.
    // The desktop portal is asked on a thread of its own meanwhile.
    std::shared_future<int> portalScheme;
    if (KyvClient::isWindows()) {
        setDarkModeOn(QCoro::waitFor(UtilsChannel::instance().getDarkModeEnabled()));
    } else {
        portalScheme = std::async(std::launch::async, &DesktopColorScheme::portalColorScheme).share();
        setDarkModeDeferred([portalScheme] { return DesktopColorScheme::prefersDark(portalScheme.get()); });
    }

    int exitCode = 0;
    {
        KYVClientApplication client(app.arguments().mid(1));
        client.run();
        exitCode = app.exec();
    }
    // The portal question ends while the application object it was asked through still exists.
    if (portalScheme.valid())
        portalScheme.wait();
    KyvLogger::flush();
    return exitCode;
}
