#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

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

    // Shows the user a link that could not be opened; resumes when the user is done with it.
    using UnopenedLinkHandler = std::function<QCoro::Task<void>(QString url)>;

    static QCoro::Task<void> open(QString url);
    // A link that a service sends as a data field: only a web address (https, http) is opened; any other
    // scheme (file, smb, a custom handler) is refused with a log line. The log names the link's scheme and
    // host only, never the whole address.
    static QCoro::Task<void> openServiceLink(QString url);
    static QCoro::Task<void> openAppStore();

    // Installed by the user interface (the application at start-up, or a test); an empty handler removes
    // it, after which an unopened link is only logged. UI thread only.
    static void setUnopenedLinkHandler(UnopenedLinkHandler handler);
};
