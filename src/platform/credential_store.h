#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// The platform's protected credential store (the Secret Service keyring on Linux, the credential
// manager on Windows). Values are kept under the application's name as the service.
class CredentialStore
{
public:
    // The stored value; no value when there is none or the store cannot be reached.
    static QCoro::Task<std::optional<QString>> read(QString key);
    // True when the store has written the value.
    static QCoro::Task<bool> write(QString key, QString value);
    static QCoro::Task<bool> remove(QString key);
    // Runs the event loop until the writes and removals under way have ended, at most `limit`; true when
    // none is left. The application calls it on its way out, so that a value typed just before closing is
    // kept.
    static bool finishWrites(std::chrono::milliseconds limit);

    static QString serviceName();
    // Tests that run at the same time keep their values apart under their own service name.
    static void setServiceNameForTesting(const QString &name);
};
