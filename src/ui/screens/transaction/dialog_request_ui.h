#pragma once

#include "logic/request_ui.h"

#include <QPointer>
#include <QWidget>

// The request dialogs shown over `context` for steps that run outside the request screen (the token
// choice's reload asks for a USB key through it). It has no transaction or result screen.
class DialogRequestUi : public RequestUi
{
public:
    explicit DialogRequestUi(QWidget *context) : _context(context) {}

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
