#pragma once

#include "platform/app_lifecycle.h"
#include "platform/device_integrity.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A simulated phone's script: what the device services answer at start-up and the events they report
// while the client runs, one after the other, each a number of milliseconds after the one before.
//
//   {"launchingLink": "s-kyv://...", "launchingPushMessage": {"data": "s-kyv://..."},
//    "launchingQuickAction": "scan_qr_code", "pushId": "...", "integrity": "intact|compromised|unknown",
//    "cameraPicture": "picture.jpg", "systemProxy": {"host": "proxy.example", "port": "3128"},
//    "steps": [{"delay": 1000, "deepLink": "s-kyv://..."},
//              {"delay": 500, "pushMessage": {"data": "s-kyv://..."}, "foreground": true},
//              {"tappedNotification": {"data": "s-kyv://..."}}, {"quickAction": "scan_qr_code"},
//              {"scannedCode": "..."}, {"lifecycle": "paused|inactive|resumed"},
//              {"languages": ["de-DE", "en"]}]}
//
// A script that is only the list of steps is read as {"steps": [...]}.
class PhoneScript
{
public:
    struct Step
    {
        enum class Event
        {
            DeepLink,
            PushMessage,
            TappedNotification,
            QuickAction,
            ScannedCode,
            Lifecycle,
            Languages,
        };
        int delayMs = 0;
        Event event = Event::DeepLink;
        QString text;            // the link, the action's type or the code's text
        QVariantMap message;     // a push message's data map
        bool foreground = false; // a push message: arrives while the client is in front
        AppLifecycle::State state = AppLifecycle::State::Resumed;
        QStringList languages; // the user's preferred languages from now on, most preferred first
    };

    std::optional<QString> launchingLink;
    std::optional<QVariantMap> launchingPushMessage;
    std::optional<QString> launchingQuickAction;
    std::optional<QString> pushId;
    DeviceIntegrity::Status integrity = DeviceIntegrity::Status::Intact;
    QString cameraPicture; // the path of a JPEG file, as the script names it; empty: no camera
    // The device's proxy setting as the platform's query gives it: "host" and "port" (either may be left
    // out); none: the device names no proxy.
    std::optional<QMap<QString, QString>> systemProxy;
    QList<Step> steps;

    // Reads a script's text; on a fault `error` says what is wrong and where, and the script is empty.
    static PhoneScript parse(const QByteArray &text, QString *error);
};
