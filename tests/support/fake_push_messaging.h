#pragma once

#include "platform/push_messaging.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// A push messaging service for tests: installed while it lives, it remembers what the client asked of it,
// answers the identifier and the launching message it is given, and delivers messages when told to.
class FakePushMessaging : public PushMessaging
{
public:
    FakePushMessaging() { PushMessaging::install(this); }
    ~FakePushMessaging() override { PushMessaging::install(nullptr); }

    void requestPermission(Permissions permissions) override { requestedPermissions = permissions; }
    void setForegroundPresentationOptions(PresentationOptions options) override { presentation = options; }
    QCoro::Task<std::optional<QString>> getToken() override
    {
        ++tokenRequests;
        if (tokenFailure)
            throw std::runtime_error(tokenFailure->toStdString());
        co_return token;
    }
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage() override { co_return initialMessage; }

    // A message with the request link `uri` in "data".
    static QVariantMap message(const QString &uri) { return {{QStringLiteral("data"), uri}}; }
    void sendForeground(const QVariantMap &data) { emit foregroundMessage(data); }
    void sendBackground(const QVariantMap &data) { deliverBackgroundMessage(data); }
    void tapNotification(const QVariantMap &data) { emit notificationOpened(data); }

    std::optional<QString> token;
    // When set, getToken raises with this text.
    std::optional<QString> tokenFailure;
    std::optional<QVariantMap> initialMessage;
    std::optional<Permissions> requestedPermissions;
    std::optional<PresentationOptions> presentation;
    int tokenRequests = 0;
};
