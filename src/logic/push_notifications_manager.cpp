#include "logic/push_notifications_manager.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "base/time_limit.h"
#include "logic/push_request_ui.h"
#include "logic/request_link.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "model/pending_transaction.h"
#include "platform/push_messaging.h"
#include "platform/vibrator.h"
#include "utils/error_texts.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"PushNotificationsManager"_s);
    return l;
}

const auto dataKey = u"data"_s;

// The message's request link; nothing when the message has no text "data".
std::optional<QString> dataOf(const QVariantMap &message)
{
    const QVariant data = message.value(dataKey);
    if (!data.isValid() || !data.canConvert<QString>())
        return std::nullopt;
    return data.toString();
}
} // namespace

PushNotificationsManager &PushNotificationsManager::instance()
{
    static PushNotificationsManager manager;
    return manager;
}

QString PushNotificationsManager::describe(const QVariantMap &message)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact));
}

QCoro::Task<void> PushNotificationsManager::init(std::shared_ptr<PushRequestUi> ui)
{
    PushMessaging &messaging = PushMessaging::current();
    messaging.requestPermission(PushMessaging::Permissions{});
    messaging.setForegroundPresentationOptions(PushMessaging::PresentationOptions{});

    for (const QMetaObject::Connection &connection : std::as_const(_connections))
        disconnect(connection);
    _connections.clear();
    _ui = std::move(ui);
    _connections << connect(&messaging, &PushMessaging::foregroundMessage, this, [this](QVariantMap message) {
        startDetached(_onForegroundMessage(std::move(message)), logger(), u"Handling a push message"_s);
    });
    messaging.setBackgroundMessageHandler(&PushNotificationsManager::_onBackgroundMessageHandler);
    _connections << connect(&messaging, &PushMessaging::notificationOpened, this,
                            [this](QVariantMap message) {
                                startDetached(_onNotificationOpened(std::move(message)), logger(),
                                              u"Handling a tapped notification"_s);
                            });
    co_return;
}

QCoro::Task<void> PushNotificationsManager::_onForegroundMessage(QVariantMap message)
{
    logger().debug(u"Got a message whilst in the foreground: "_s + describe(message));
    const std::optional<QString> uri = dataOf(message);
    if (!uri) {
        logger().warning(u"Push message without request link"_s);
        co_return;
    }
    co_await _savePendingTransaction(*uri);
    // While one message's request is open, a further one is only kept as pending.
    if (_isHandlingMessage)
        co_return;
    _isHandlingMessage = true;
    Vibrator &vibrator = Vibrator::current();
    if (vibrator.hasVibrator())
        vibrator.vibrate(vibrationMs);
    try {
        co_await _handleRequest(message, _ui);
    } catch (...) {
        _isHandlingMessage = false;
        throw;
    }
    _isHandlingMessage = false;
}

void PushNotificationsManager::_onBackgroundMessageHandler(QVariantMap message)
{
    logger().debug(u"Handling a background message: "_s + describe(message));
    const std::optional<QString> uri = dataOf(message);
    if (!uri) {
        logger().warning(u"Push message without request link"_s);
        return;
    }
    startDetached(_savePendingTransaction(*uri), logger(), u"Saving a pending transaction"_s);
}

QCoro::Task<void> PushNotificationsManager::_onNotificationOpened(QVariantMap message)
{
    logger().debug(u"Application opened from a notification: "_s + describe(message));
    co_await _handleRequest(std::move(message), _ui);
}

QCoro::Task<void> PushNotificationsManager::_savePendingTransaction(QString uri)
{
    logger().debug(u"Saving pending transaction..."_s);
    const PendingTransaction pending(uri, QDateTime::currentMSecsSinceEpoch());
    try {
        co_await KyvDatabase::initDatabase();
        co_await KyvDatabase::instance().insertPendingTransaction(pending);
    } catch (const std::exception &e) {
        // Most often the same link came a second time: the first one stays.
        logger().warning(u"Could not save pending transaction: "_s + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> PushNotificationsManager::_handleRequest(QVariantMap message,
                                                           std::shared_ptr<PushRequestUi> ui)
{
    const QString data = dataOf(message).value_or(QString());
    const QUrl uri = RequestLink::parse(data);
    if (!uri.isValid()) {
        logger().error(u"Error while reading QR-Code. Invalid uri: "_s + data, StackTrace::current());
        const InvalidQrCodeException exception;
        logger().error(exception.toString());
        if (ui)
            ui->showMessage(ErrorTexts::getErrorTitle(exception), ErrorTexts::getErrorMessage(exception));
        co_return;
    }
    if (!ui) {
        logger().warning(u"No screen to open the request in"_s);
        co_return;
    }
    co_await ui->openRequest(uri, data);
}

QCoro::Task<std::optional<QString>> PushNotificationsManager::getPushId()
{
    return _askService(&PushMessaging::getToken, u"get push id"_s);
}

QCoro::Task<std::optional<QVariantMap>> PushNotificationsManager::getInitialMessage()
{
    return _askService(&PushMessaging::getInitialMessage, u"get the launching push message"_s);
}

template <typename T>
QCoro::Task<std::optional<T>>
PushNotificationsManager::_askService(QCoro::Task<std::optional<T>> (PushMessaging::*question)(),
                                      QString what)
{
    try {
        const std::optional<std::optional<T>> answer =
            co_await withTimeLimit((PushMessaging::current().*question)(), _answerTimeLimit);
        if (answer)
            co_return *answer;
        logger().error(u"Could not "_s + what + u": no answer within %1 ms"_s.arg(_answerTimeLimit.count()));
    } catch (const std::exception &e) {
        logger().error(u"Could not "_s + what + u": "_s + QString::fromUtf8(e.what()));
    } catch (...) {
        logger().error(u"Could not "_s + what);
    }
    co_return std::nullopt;
}
