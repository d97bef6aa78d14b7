#include "platform/push_messaging.h"

namespace {
PushMessaging *installedMessaging = nullptr;
} // namespace

void PushMessaging::requestPermission(Permissions) {}

void PushMessaging::setForegroundPresentationOptions(PresentationOptions) {}

QCoro::Task<std::optional<QString>> PushMessaging::getToken()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QVariantMap>> PushMessaging::getInitialMessage()
{
    co_return std::nullopt;
}

void PushMessaging::deliverBackgroundMessage(const QVariantMap &data)
{
    if (_backgroundHandler)
        _backgroundHandler(data);
}

PushMessaging &PushMessaging::current()
{
    static PushMessaging desktop;
    return installedMessaging ? *installedMessaging : desktop;
}

void PushMessaging::install(PushMessaging *messaging)
{
    installedMessaging = messaging;
}
