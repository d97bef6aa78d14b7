#pragma once

#include "logic/request_ui.h"

#include <QPointer>
#include <QWidget>

// The screens and dialogs of a request, shown over `context` (inside its window): the request screen runs
// its request through it, and the token choice asks for a USB key through it. Once `context` is gone,
// nothing is shown and every question is answered as if closed.
class ScreenRequestUi : public RequestUi
{
public:
    explicit ScreenRequestUi(QWidget *context) : _context(context) {}

    QCoro::Task<bool> showNoConnectionDialog() override;
    // The request screen below shows its waiting animation while the check runs; a check that fails
    // sooner keeps it shown for minimumRetryWaitMs from the retry, so that the retry is seen before the
    // dialog comes back.
    QCoro::Task<bool> showWaitingWhileRetrying(QCoro::Task<bool> lookup) override;
    QCoro::Task<bool> showUpdateDialog(ClientCustomization clientCustomization) override;
    QCoro::Task<void> showHardwareTokenDialog(ClientCustomization clientCustomization,
                                              bool forService) override;
    QCoro::Task<DeviceLockWarningResult> showDeviceLockWarning(std::optional<QString> additionalNote,
                                                               bool showCancelButton) override;
    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData data) override;
    QCoro::Task<void> showResultScreen(InputFieldList dataFields, ClientCustomization clientCustomization,
                                       bool darkMode) override;

    static constexpr int minimumRetryWaitMs = 1000;

private:
    QPointer<QWidget> _context;
};
