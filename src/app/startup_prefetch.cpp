#include "app/startup_prefetch.h"

#include "model/database/kyv_database.h"
#include "utils/helpers/connectivity_checker.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"

#include <QUrl>

#include <system_error>

StartupPrefetch::StartupPrefetch(const QStringList &arguments)
{
    KyvDatabase::openInBackground();

    std::shared_ptr<QPromise<ConnectivityChecker::Lookahead>> lookahead;
    QUrl uri;
    if (!arguments.isEmpty()) {
        uri = QUrl(arguments.first(), QUrl::StrictMode);
        if (uri.isValid())
            lookahead = ConnectivityChecker::expectLookahead(uri);
    }
    const auto work = [lookahead, uri] {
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
