#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

// The screens the push message handling opens. The home page gives the real ones, shown in its window;
// tests may script them.
class PushRequestUi
{
public:
    virtual ~PushRequestUi() = default;

    // Opens the request screen for `uri` and resumes when it has closed. `pendingTransactionUri` is the
    // link's text as it is stored among the pending transactions.
    virtual QCoro::Task<void> openRequest(QUrl uri, QString pendingTransactionUri) = 0;
    // Shows the standard message dialog and returns without waiting for it.
    virtual void showMessage(QString title, QString message) = 0;
};
