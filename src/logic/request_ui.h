#pragma once

#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/token.h"
#include "model/transaction_screen_data.h"
#include "model/user.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// What the transaction screen closes with when the user decides.
struct TransactionResult
{
    bool confirmed = false;
    std::optional<Token> selectedToken;
    std::optional<User> selectedUser;
    InputFieldList userInput;
    InputFieldList tokenInput;
};

// What the device lock warning closes with.
struct DeviceLockWarningResult
{
    bool isDeviceSecure = false;
    bool cancel = false;
};

// The screens and dialogs a request shows. The request screen provides the real ones; tests script them.
class RequestUi
{
public:
    virtual ~RequestUi() = default;

    // True when the user asks to try again.
    virtual QCoro::Task<bool> showNoConnectionDialog() = 0;
    // The user asked to try again and `lookup` runs the check once more: shows the waiting animation while
    // it runs and gives its answer.
    virtual QCoro::Task<bool> showWaitingWhileRetrying(QCoro::Task<bool> lookup) = 0;
    // True when the user wants to update now.
    virtual QCoro::Task<bool> showUpdateDialog(ClientCustomization clientCustomization) = 0;
    // Asks the user to insert a USB key; returns when the dialog is closed.
    virtual QCoro::Task<void> showHardwareTokenDialog(ClientCustomization clientCustomization,
                                                      bool forService) = 0;
    virtual QCoro::Task<DeviceLockWarningResult> showDeviceLockWarning(std::optional<QString> additionalNote,
                                                                       bool showCancelButton) = 0;
    // Empty when the screen closed without a result.
    virtual QCoro::Task<std::optional<TransactionResult>>
    showTransactionScreen(TransactionScreenData data) = 0;
    virtual QCoro::Task<void> showResultScreen(InputFieldList dataFields,
                                               ClientCustomization clientCustomization, bool darkMode) = 0;
};
