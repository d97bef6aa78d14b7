#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class PushMessaging;
class PushRequestUi;

// The push messages of a phone: every request link a message brings is stored as a pending transaction;
// a message that arrives while the application is in front and no other message's request is open
// vibrates once and opens its request at once; a tapped notification opens its request. Also the
// device's push identifier, which each request hands to the engine.
//
// One process-wide instance that lives until the process ends; it uses the push messaging service that
// is current when `init` runs.
class PushNotificationsManager : public QObject
{
public:
    static constexpr int vibrationMs = 500;

    static PushNotificationsManager &instance();

    // Asks for the permission to notify, keeps the system from presenting messages while the application
    // is in front, and starts listening to messages. Requests are opened through `ui`. A second call
    // replaces the first one's listening and `ui`.
    QCoro::Task<void> init(std::shared_ptr<PushRequestUi> ui);

    // The device's push registration identifier, or nothing when the service has none, fails or has not
    // answered within the answer time limit (logged).
    QCoro::Task<std::optional<QString>> getPushId();
    // The message whose notification started the application, or nothing when there is none, or the
    // service fails or has not answered within the answer time limit (logged).
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage();

    // How long the push service may take to answer the two questions above; shorter in tests.
    static constexpr std::chrono::milliseconds defaultAnswerTimeLimit{10000};
    void setAnswerTimeLimit(std::chrono::milliseconds limit) { _answerTimeLimit = limit; }

    // Opens the request of a message's "data" through `ui`, or shows the invalid-code dialog without
    // waiting for it when that cannot be read as a link. Resumes when the request screen has closed.
    static QCoro::Task<void> _handleRequest(QVariantMap message, std::shared_ptr<PushRequestUi> ui);
    // Stores `uri` as a pending transaction received now; opens the database itself, since it may run
    // before the start-up has. A failure (the link is stored already) is logged.
    static QCoro::Task<void> _savePendingTransaction(QString uri);
    // For a message that arrives while the application is in the background or not running.
    static void _onBackgroundMessageHandler(QVariantMap message);

    bool isHandlingMessage() const { return _isHandlingMessage; }

    // The data map's text form for a log line.
    static QString describe(const QVariantMap &message);

private:
    PushNotificationsManager() = default;

    QCoro::Task<void> _onForegroundMessage(QVariantMap message);
    QCoro::Task<void> _onNotificationOpened(QVariantMap message);
    // Asks the current push service `question` and awaits its answer within the answer time limit; nothing
    // when the service fails or has not answered by then, logged as "Could not <what>".
    template <typename T>
    QCoro::Task<std::optional<T>> _askService(QCoro::Task<std::optional<T>> (PushMessaging::*question)(),
                                              QString what);

    std::shared_ptr<PushRequestUi> _ui;
    bool _isHandlingMessage = false;
    std::chrono::milliseconds _answerTimeLimit = defaultAnswerTimeLimit;
    QList<QMetaObject::Connection> _connections;
};
