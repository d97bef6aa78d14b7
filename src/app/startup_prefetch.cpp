#include "app/startup_prefetch.h"

#include "logic/connectivity_checker.h"
#include "model/database/kyv_database.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"

#include <QThread>

#include <system_error>

StartupPrefetch::StartupPrefetch(const QStringList &arguments)
{
    // Qt takes the first thread that creates a Qt object for the application's main thread, and the
    // thread below creates some (the preferences are read through QSettings) while this one goes on to
    // build the application object. Should it come first, Qt would count the application object as
    // built on a foreign thread, and its window would ignore the keyboard. Asking for the current
    // thread registers this one first.
    QThread::currentThread();
    // Only what the start-up must find in place is done here; the rest, reading the link included, is the
    // thread's, beside the application object being built.
    std::shared_ptr<QPromise<ConnectivityChecker::Lookahead>> lookahead;
    QString uri;
    if (!arguments.isEmpty()) {
        uri = arguments.first();
        lookahead = ConnectivityChecker::expectLookahead();
    }
    const auto work = [lookahead, uri] {
        // The database's own worker runs the opening; whichever of this and the start-up's own opening
        // comes first opens the file, the other finds it open.
        try {
            KyvDatabase::openInBackground();
        } catch (const std::exception &) {
            // No worker to be had now: the start-up's own opening reports it.
        }
        ConnectivityChecker::Lookahead findings;
        try {
            // The preferences are read first in any case; the lookup only when the check is on.
            const bool checkEnabled =
                SettingsHelper::peekBool(QString::fromLatin1(AppSettings::keyConnectivityCheck))
                    .value_or(true);
            if (lookahead && checkEnabled)
                findings = ConnectivityChecker::lookAhead(uri);
        } catch (const std::exception &) {
            findings = ConnectivityChecker::Lookahead();
        }
        // Always fulfilled: the check waits for it.
        if (lookahead) {
            lookahead->addResult(findings);
            lookahead->finish();
        }
    };
    try {
        _thread = std::thread(work);
    } catch (const std::system_error &) {
        // No thread to be had: the start-up does all of it itself.
        if (lookahead) {
            lookahead->addResult(ConnectivityChecker::Lookahead());
            lookahead->finish();
        }
    }
}

StartupPrefetch::~StartupPrefetch()
{
    if (_thread.joinable())
        _thread.join();
}
