#pragma once

#include "platform/push_messaging.h"

// The simulated phone's push messaging: the script's identifier and launching message; its steps send
// messages in the foreground or the background and tap notifications.
class ScriptedPushMessaging : public PushMessaging
{
public:
    std::optional<QString> pushId;
    std::optional<QVariantMap> launchingMessage;

    QCoro::Task<std::optional<QString>> getToken() override { co_return pushId; }
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage() override { co_return launchingMessage; }

    void receive(const QVariantMap &data, bool foreground)
    {
        if (foreground)
            emit foregroundMessage(data);
        else
            deliverBackgroundMessage(data);
    }
    void tapNotification(const QVariantMap &data) { emit notificationOpened(data); }
};
