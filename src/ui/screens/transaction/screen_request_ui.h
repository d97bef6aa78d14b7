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
    QCoro::Task<bool> showUpdateDialog(ClientCustomization clientCustomization) override;
    QCoro::Task<void> showHardwareTokenDialog(ClientCustomization clientCustomization,
                                              bool forService) override;
    QCoro::Task<DeviceLockWarningResult> showDeviceLockWarning(std::optional<QString> additionalNote,
                                                               bool showCancelButton) override;
    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData data) override;
    QCoro::Task<void> showResultScreen(InputFieldList dataFields, ClientCustomization clientCustomization,
                                       bool darkMode) override;

private:
    QPointer<QWidget> _context;
};
