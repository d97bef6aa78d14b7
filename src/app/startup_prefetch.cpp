#include "app/startup_prefetch.h"

#include "model/database/kyv_database.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"

#include <QThread>

#include <system_error>

StartupPrefetch::StartupPrefetch()
{
    // Qt takes the first thread that creates a Qt object for the application's main thread, and the
    // thread below creates some (the preferences are read through QSettings) while this one goes on to
    // build the application object. Should it come first, Qt would count the application object as
    // built on a foreign thread, and its window would ignore the keyboard. Asking for the current
    // thread registers this one first.
    QThread::currentThread();
    const auto work = [] {
        // The database's own worker runs the opening; whichever of this and the start-up's own opening
        // comes first opens the file, the other finds it open.
        try {
            KyvDatabase::openInBackground();
        } catch (const std::exception &) {
            // No worker to be had now: the start-up's own opening reports it.
        }
        // Reading any key parses the preferences file into the process's cache of such files, where the
        // start-up's own store finds it already read.
        try {
            static_cast<void>(
                SettingsHelper::peekBool(QString::fromLatin1(AppSettings::keyConnectivityCheck)));
        } catch (const std::exception &) {
            // The start-up's own reading reports it.
        }
    };
    try {
        _thread = std::thread(work);
    } catch (const std::system_error &) {
        // No thread to be had: the start-up does all of it itself.
    }
}

StartupPrefetch::~StartupPrefetch()
{
    if (_thread.joinable())
        _thread.join();
}
