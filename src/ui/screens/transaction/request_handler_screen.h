#pragma once

#include "logic/request_ui.h"
#include "ui/screen.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class RequestHandler;
class KyvSdkException;
class KyvApplicationException;

// The screen every request opens: shows the waiting animation, runs the request handler, and turns every
// failure into one message dialog. Closes with true when the request ran to its end, false when it was
// cancelled, and without result after a failure dialog.
class RequestHandlerScreen : public Screen, public RequestUi
{
    Q_OBJECT

public:
    // How the transaction screen and the result screen are shown over `context`.
    using TransactionScreenPresenter = std::function<QCoro::Task<std::optional<TransactionResult>>(
        QWidget *context, TransactionScreenData data)>;
    using ResultScreenPresenter = std::function<QCoro::Task<void>(
        QWidget *context, InputFieldList dataFields, ClientCustomization clientCustomization, bool darkMode)>;

    explicit RequestHandlerScreen(QUrl uri, QWidget *parent = nullptr);
    ~RequestHandlerScreen() override;

    const QUrl &uri() const { return _uri; }

    static void setTransactionScreenPresenter(TransactionScreenPresenter presenter);
    static void setResultScreenPresenter(ResultScreenPresenter presenter);

    QCoro::Task<bool> showNoConnectionDialog() override;
    QCoro::Task<bool> showUpdateDialog(ClientCustomization clientCustomization) override;
    QCoro::Task<void> showHardwareTokenDialog(ClientCustomization clientCustomization,
                                              bool forService) override;
    QCoro::Task<DeviceLockWarningResult> showDeviceLockWarning(std::optional<QString> additionalNote,
                                                               bool showCancelButton) override;
    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData data) override;
    QCoro::Task<void> showResultScreen(InputFieldList dataFields, ClientCustomization clientCustomization,
                                       bool darkMode) override;

    // Runs the request and closes the screen; started once the screen is shown.
    QCoro::Task<void> handleRequest();

protected:
    void afterFirstShow() override;
    // The request is ended by its own screens and dialogs, not by the back action.
    void onBack() override {}

private:
    QCoro::Task<void> _deletePendingTransaction();
    QCoro::Task<void> _showFailure(QString title, QString message);
    QCoro::Task<void> _closeApi();
    bool _dialogDarkMode() const;

    QUrl _uri;
    std::unique_ptr<RequestHandler> _handler;
};
