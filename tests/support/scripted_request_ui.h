#pragma once

#include "logic/request_ui.h"

#include <QList>

#include <functional>

// A request UI for tests: every screen and dialog answers from a script and is counted.
class ScriptedRequestUi : public RequestUi
{
public:
    using TransactionScript =
        std::function<QCoro::Task<std::optional<TransactionResult>>(TransactionScreenData)>;

    // Answers of the no-connection dialog in turn; false (give up) once they run out.
    QList<bool> retryAnswers;
    // What each retry's lookup finds in turn, in place of the real answer (the network coming back); the
    // real answer once they run out.
    QList<bool> retryLookupAnswers;
    bool updateAnswer = false;
    DeviceLockWarningResult lockWarningAnswer;
    // When unset, the transaction screen returns an empty result at once.
    TransactionScript onTransactionScreen;

    int noConnectionDialogs = 0;
    int retryWaits = 0;
    int updateDialogs = 0;
    // One entry for each dialog, so the size is also the count.
    QList<bool> hardwareTokenDialogs; // the "for this service" flag of each
    int lockWarnings = 0;
    std::optional<QString> lastLockWarningNote;
    bool lastLockWarningHadCancel = false;
    std::optional<TransactionScreenData> lastTransactionScreen;
    QList<InputFieldList> resultScreens;
    bool lastResultScreenDark = false;

    QCoro::Task<bool> showNoConnectionDialog() override
    {
        ++noConnectionDialogs;
        co_return retryAnswers.isEmpty() ? false : retryAnswers.takeFirst();
    }
    QCoro::Task<bool> showWaitingWhileRetrying(QCoro::Task<bool> lookup) override
    {
        ++retryWaits;
        const bool found = co_await std::move(lookup);
        co_return retryLookupAnswers.isEmpty() ? found : retryLookupAnswers.takeFirst();
    }
    QCoro::Task<bool> showUpdateDialog(ClientCustomization) override
    {
        ++updateDialogs;
        co_return bool(updateAnswer);
    }
    QCoro::Task<void> showHardwareTokenDialog(ClientCustomization, bool forService) override
    {
        hardwareTokenDialogs << forService;
        co_return;
    }
    QCoro::Task<DeviceLockWarningResult> showDeviceLockWarning(std::optional<QString> additionalNote,
                                                               bool showCancelButton) override
    {
        ++lockWarnings;
        lastLockWarningNote = additionalNote;
        lastLockWarningHadCancel = showCancelButton;
        co_return DeviceLockWarningResult(lockWarningAnswer);
    }
    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData data) override
    {
        lastTransactionScreen = data;
        if (!onTransactionScreen)
            co_return std::nullopt;
        co_return co_await onTransactionScreen(std::move(data));
    }
    QCoro::Task<void> showResultScreen(InputFieldList dataFields, ClientCustomization, bool darkMode) override
    {
        resultScreens << dataFields;
        lastResultScreenDark = darkMode;
        co_return;
    }
};
