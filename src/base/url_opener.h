#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

// Opens web, telephone and mail links with the platform's handler, and the client's store page.
// Never throws: failures are logged. A link that nothing on the device opens is handed to the installed
// unopened-link handler, through which the user interface shows the address for copying, so that such a
// link never ends in silence.
class UrlOpener
{
public:
    // The product's web site, opened by the desktop update dialog.
    static constexpr auto productWebSite = "https://www.morvane.example/orvalis";
    // The Android store's page of an application, named by its package in the query parameter "id".
    static constexpr auto androidStorePage = "https://play.google.com/store/apps/details";
    // Apple's lookup service, which answers a "bundleId" with the application's store entry, and the
    // address of an application's App Store page without its "trackId".
    static constexpr auto appleLookupService = "https://itunes.apple.com/lookup";
    static constexpr auto appleAppPage = "https://apps.apple.com/app/id";
    // How long the update dialog's App Store lookup may take before it is given up.
    static constexpr std::chrono::milliseconds appleLookupTimeLimit = std::chrono::seconds(10);

    // Shows the user a link that could not be opened; resumes when the user is done with it.
    using UnopenedLinkHandler = std::function<QCoro::Task<void>(QString url)>;

    static QCoro::Task<void> open(QString url);
    // A link that a service sends as a data field: only a web address (https, http) is opened; any other
    // scheme (file, smb, a custom handler) is refused with a log line. The log names the link's scheme and
    // host only, never the whole address.
    static QCoro::Task<void> openServiceLink(QString url);
    // The client's page in the platform's store: on Android the store's page for the phone package, on
    // iOS the App Store page that the lookup gives for it, on desktops the product's web site.
    static QCoro::Task<void> openAppStore();
    // iOS: asks `lookupService` for the phone package's entry (within `timeLimit`) and opens the App Store
    // page of the first result's "trackId". An error status, no answer in time, or an answer that names no
    // application is logged, and nothing is opened. Public for tests, which give a local service.
    static QCoro::Task<void> _openAppleAppStore(QUrl lookupService, std::chrono::milliseconds timeLimit);

    // Installed by the user interface (the application at start-up, or a test); an empty handler removes
    // it, after which an unopened link is only logged. UI thread only.
    static void setUnopenedLinkHandler(UnopenedLinkHandler handler);
};
