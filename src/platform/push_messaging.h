#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The phone's push messaging service: the permission to notify, how a message is presented while the
// application is in front, the device's registration identifier, and the messages themselves. A message
// is its data map (text keys; the request link is in "data"); nothing else of a message is used.
//
// This base class is the desktop's service, which has no messages and no identifier. One instance is
// current for the process (`current()`); the phone platforms' code, and tests, install theirs.
class PushMessaging : public QObject
{
    Q_OBJECT

public:
    // What a notification may do; the permission request asks for those set.
    struct Permissions
    {
        bool alert = true;
        bool badge = true;
        bool sound = true;
        bool announcement = false;
        bool carPlay = false;
        bool criticalAlert = false;
        bool provisional = false;
    };

    // What the system shows for a message that arrives while the application is in front (Apple systems
    // only; elsewhere nothing is shown then anyway).
    struct PresentationOptions
    {
        bool alert = false;
        bool badge = false;
        bool sound = false;
    };

    // Runs for a message that arrives while the application is in the background or not running. It may
    // run before any screen exists.
    using BackgroundHandler = std::function<void(QVariantMap data)>;

    explicit PushMessaging(QObject *parent = nullptr) : QObject(parent) {}

    // Asks the user for the permission to notify; the answer is not reported.
    virtual void requestPermission(Permissions permissions);
    virtual void setForegroundPresentationOptions(PresentationOptions options);
    // The device's registration identifier; nothing when the service has none. May raise when the
    // service cannot be reached.
    virtual QCoro::Task<std::optional<QString>> getToken();
    // The message whose notification started the application, if it was started by one.
    virtual QCoro::Task<std::optional<QVariantMap>> getInitialMessage();

    // The handler for messages in the background; one at a time, a later one replaces it.
    void setBackgroundMessageHandler(BackgroundHandler handler) { _backgroundHandler = std::move(handler); }
    // The platform's report of a message in the background: hands it to the handler, if one is set.
    void deliverBackgroundMessage(const QVariantMap &data);

    // The current service: the installed one, else the desktop's.
    static PushMessaging &current();
    // Installs `messaging` (not owned; nullptr goes back to the desktop's). UI thread only.
    static void install(PushMessaging *messaging);

signals:
    // A message arrived while the application is in front.
    void foregroundMessage(QVariantMap data);
    // The user tapped a message's notification and so brought the application from the background.
    void notificationOpened(QVariantMap data);

private:
    BackgroundHandler _backgroundHandler;
};
