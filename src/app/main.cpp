#include "app/home_page.h"
#include "app/kyv_client.h"
#include "platform/desktop_color_scheme.h"
#include "ui/main_window.h"
#include "utils/helpers/detached_task.h"
#include "utils/helpers/kyv_logger.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // These names decide the per-user data directories.
    QApplication::setOrganizationName(u"Morvane"_s);
    QApplication::setApplicationName(u"Orvalis"_s);
    QApplication::setApplicationVersion(QStringLiteral(KYV_APP_VERSION));

    if (KyvClient::isWindows())
        setDarkModeOn(QCoro::waitFor(UtilsChannel::instance().getDarkModeEnabled()));
    else
        setDarkModeOn(DesktopColorScheme::prefersDark());

    const KyvLogger logger = KyvLogger::getLogger(u"main"_s);
    MainWindow window;
    auto *home = new HomePage(app.arguments().mid(1));
    window.setRootWidget(home);
    window.show();
    startDetached(home->_initApplication(), logger, u"Start-up"_s);

    const int exitCode = app.exec();
    KyvLogger::flush();
    return exitCode;
}
