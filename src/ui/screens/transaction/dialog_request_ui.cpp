/*
 * Answers a request's questions with dialogs over one widget, which is held weakly because it may
 * be destroyed while the request still runs. Each dialog method first checks that widget and, if
 * it is gone, returns a neutral answer without showing a dialog. The two methods for full screens
 * finish at once and ignore their arguments.
 */
#include "ui/screens/transaction/dialog_request_ui.h"

#include "ui/screens/device_lock_warning_screen.h"
#include "ui/widgets/dialogs/hardware_token_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/dialogs/update_dialog.h"

QCoro::Task<bool> DialogRequestUi::showNoConnectionDialog()
{
    QWidget *context = _context.data();
    if (!context)
        co_return false;
    co_return co_await NoConnectionDialog::show(context);
}

QCoro::Task<bool> DialogRequestUi::showUpdateDialog(ClientCustomization clientCustomization)
{
    QWidget *context = _context.data();
    // Without a widget the answer is false, the same as in showNoConnectionDialog.
    if (!context)
        co_return false;
    co_return co_await UpdateDialog::show(context, clientCustomization);
}

QCoro::Task<void> DialogRequestUi::showHardwareTokenDialog(ClientCustomization clientCustomization,
                                                           bool forService)
{
    QWidget *context = _context.data();
    if (context)
        co_await HardwareTokenDialog::show(context, clientCustomization, forService);
}

QCoro::Task<DeviceLockWarningResult>
DialogRequestUi::showDeviceLockWarning(std::optional<QString> additionalNote, bool showCancelButton)
{
    QWidget *context = _context.data();
    // The default-constructed result stands in for the user's answer when there is nothing to show
    // the warning over.
    if (!context)
        co_return DeviceLockWarningResult{};
    co_return co_await DeviceLockWarningScreen::show(context, additionalNote, showCancelButton);
}

QCoro::Task<std::optional<TransactionResult>> DialogRequestUi::showTransactionScreen(TransactionScreenData)
{
    // The empty optional tells the caller that no transaction result was obtained; the coroutine
    // ends without suspending.
    co_return std::nullopt;
}

QCoro::Task<void> DialogRequestUi::showResultScreen(InputFieldList, ClientCustomization, bool)
{
    co_return;
}
