#pragma once

#include "base/guarded_task.h"
#include "logic/request_ui.h"
#include "ui/screen.h"
#include "utils/localized_text.h"

#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>

class RequestHandler;
class KyvSdkException;
class KyvApplicationException;

// The screen every request opens: shows the waiting animation, runs the request handler, and turns every
// failure into one message dialog. Closes with true when the request ran to its end, false when it was
// cancelled, and without result after a failure dialog.
class RequestHandlerScreen : public Screen
{
    Q_OBJECT

public:
    // The request's screens and dialogs are shown through `ui`; by default (null) over this screen.
    explicit RequestHandlerScreen(QUrl uri, std::unique_ptr<RequestUi> ui = nullptr,
                                  QWidget *parent = nullptr);
    ~RequestHandlerScreen() override;

    const QUrl &uri() const { return _uri; }
    // The link's text as stored among the pending transactions, when the request is one of them; its row
    // is removed with the link's own text form once the request is over.
    void setPendingTransactionUri(QString text) { _pendingTransactionUri = std::move(text); }

    // Runs the request and closes the screen; started once the screen is shown.
    GuardedTask<void> handleRequest();

protected:
    void afterFirstShow() override;
    // The request is ended by its own screens and dialogs, not by the back action.
    void onBack() override {}

private:
    static QCoro::Task<void> _deletePendingTransaction(QStringList uris);
    GuardedTask<void> _showFailure(LocalizedText title, LocalizedText message);
    static QCoro::Task<void> _closeApi();
    bool _dialogDarkMode() const;

    QUrl _uri;
    QString _pendingTransactionUri;
    // Shared with the running request, which may outlive the screen (a window closed during a request):
    // it then ends by itself, its questions answered as if closed.
    std::shared_ptr<RequestUi> _ui;
    std::shared_ptr<RequestHandler> _handler;
};
