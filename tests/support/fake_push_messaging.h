#pragma once

#include "platform/push_messaging.h"

#include <QString>
#include <QVariantMap>

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// A push messaging service for tests: installed while it lives, it remembers what the client asked of it,
// answers the identifier and the launching message it is given, and delivers messages when told to.
class FakePushMessaging : public PushMessaging
{
public:
    FakePushMessaging() { PushMessaging::install(this); }
    ~FakePushMessaging() override
    {
        PushMessaging::install(nullptr);
        // Questions left unanswered end now, with nothing, so that no waiting step outlives the test.
        for (std::coroutine_handle<> waiting : std::exchange(held, {}))
            waiting.resume();
    }

    void requestPermission(Permissions permissions) override { requestedPermissions = permissions; }
    void setForegroundPresentationOptions(PresentationOptions options) override { presentation = options; }
    QCoro::Task<std::optional<QString>> getToken() override
    {
        ++tokenRequests;
        if (neverAnswers) {
            co_await Hold{this};
            co_return std::nullopt;
        }
        if (tokenFailure)
            throw std::runtime_error(tokenFailure->toStdString());
        co_return token;
    }
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage() override
    {
        if (neverAnswers) {
            co_await Hold{this};
            co_return std::nullopt;
        }
        co_return initialMessage;
    }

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
    // When set, getToken and getInitialMessage never answer while the service lives.
    bool neverAnswers = false;

private:
    struct Hold
    {
        FakePushMessaging *service;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { service->held.push_back(waiting); }
        void await_resume() const noexcept {}
    };
    std::vector<std::coroutine_handle<>> held;
};
