#include "ui/screens/transaction/screen_request_ui.h"

#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/dialogs/hardware_token_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/dialogs/update_dialog.h"

#include <QElapsedTimer>
#include <qcoro/qcorotimer.h>

#include <chrono>

QCoro::Task<bool> ScreenRequestUi::showNoConnectionDialog()
{
    QWidget *context = _context.data();
    // With the widget gone, the answer is false and no dialog appears.
    if (!context)
        co_return false;
    co_return co_await NoConnectionDialog::show(context);
}

QCoro::Task<bool> ScreenRequestUi::showWaitingWhileRetrying(QCoro::Task<bool> lookup)
{
    QElapsedTimer retrying;
    retrying.start();
    const bool found = co_await std::move(lookup);
    // A timer may fire a little early: it is waited for again until the moment has passed.
    for (qint64 rest = minimumRetryWaitMs - retrying.elapsed(); !found && rest > 0 && _context;
         rest = minimumRetryWaitMs - retrying.elapsed()) {
        const std::chrono::milliseconds wait(rest);
        QCoro::Task<> waiting = QCoro::sleepFor(wait);
        co_await std::move(waiting);
    }
    co_return found;
}

QCoro::Task<bool> ScreenRequestUi::showUpdateDialog(ClientCustomization clientCustomization)
{
    QWidget *context = _context.data();
    if (!context)
        co_return false;
    co_return co_await UpdateDialog::show(context, clientCustomization);
}

QCoro::Task<void> ScreenRequestUi::showHardwareTokenDialog(ClientCustomization clientCustomization,
                                                           bool forService)
{
    QWidget *context = _context.data();
    if (context)
        co_await HardwareTokenDialog::show(context, clientCustomization, forService);
}

QCoro::Task<DeviceLockWarningResult>
ScreenRequestUi::showDeviceLockWarning(std::optional<QString> additionalNote, bool showCancelButton)
{
    QWidget *context = _context.data();
    // A default-constructed result takes the place of the user's answer.
    if (!context)
        co_return DeviceLockWarningResult{};
    co_return co_await DeviceLockWarningScreen::show(context, additionalNote, showCancelButton);
}

QCoro::Task<std::optional<TransactionResult>>
ScreenRequestUi::showTransactionScreen(TransactionScreenData data)
{
    // A missing widget and a widget without a navigator are treated alike: both leave the pointer
    // null and end in an empty result.
    Navigator *navigator = _context ? Navigator::of(_context.data()) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    // The wait lasts until the pushed screen is closed, and gives the value it closed with, if
    // there was one. `data` is this coroutine's own copy, so it can be moved into the screen.
    const std::optional<QVariant> closedWith =
        co_await navigator->push(new TransactionScreen(std::move(data)));
    // The screen class itself unpacks the value, which keeps the QVariant format out of this
    // class.
    co_return TransactionScreen::resultOf(closedWith);
}

QCoro::Task<void> ScreenRequestUi::showResultScreen(InputFieldList dataFields,
                                                    ClientCustomization clientCustomization, bool darkMode)
{
    Navigator *navigator = _context ? Navigator::of(_context.data()) : nullptr;
    if (!navigator)
        co_return;
    // The closing value is dropped, since this screen only informs; the caller merely learns that
    // it was closed.
    co_await navigator->push(
        new ResultNotificationScreen(std::move(dataFields), std::move(clientCustomization), darkMode));
}
