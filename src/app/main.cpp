#include "app/kyv_client.h"
#include "app/kyv_client_application.h"
#include "app/startup_prefetch.h"
#include "platform/desktop_color_scheme.h"
#include "utils/helpers/kyv_logger.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <qcoro/qcorotask.h>

int main(int argc, char *argv[])
{
    // The names locate the preferences and the database, which are read ahead while the application object
    // is built.
    KYVClientApplication::setApplicationNames();
    const StartupPrefetch prefetch;
    QApplication app(argc, argv);

    // Set once, before the first screen is built; a change of the system theme is seen at the next start.
    if (KyvClient::isWindows())
        setDarkModeOn(QCoro::waitFor(UtilsChannel::instance().getDarkModeEnabled()));
    else
        setDarkModeOn(DesktopColorScheme::prefersDark());

    int exitCode = 0;
    {
        KYVClientApplication client(app.arguments().mid(1));
        client.run();
        exitCode = app.exec();
    }
    KyvLogger::flush();
    return exitCode;
}
