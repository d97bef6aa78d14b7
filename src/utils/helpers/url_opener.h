#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Opens web, telephone and mail links with the platform's handler, and the client's store page.
// Never throws: failures are logged.
class UrlOpener
{
public:
    // The product's web site, opened by the desktop update dialog.
    static constexpr auto productWebSite = "https://www.morvane.example/orvalis";

    static QCoro::Task<void> open(QString url);
    static QCoro::Task<void> openAppStore();
};
