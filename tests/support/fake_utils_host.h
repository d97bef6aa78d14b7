#pragma once

#include "platform/utils_host.h"

#include <QStringList>

// A phone host for tests: answers from its fields and records what it was asked.
class FakeUtilsHost : public UtilsHost
{
public:
    bool deviceSecure = false;
    bool darkMode = false;
    QString buildTime = QStringLiteral("01.01.2026 00:00:00");
    QString clientName = QStringLiteral("Test phone");
    int sdkLevel = 30;
    QString osVersion = QStringLiteral("17.4.1");
    QStringList calls;
    QStringList lastMail;

    QCoro::Task<bool> isDeviceSecure() override
    {
        calls << QStringLiteral("isDeviceSecure");
        co_return deviceSecure;
    }
    QCoro::Task<bool> openLockscreenSettings() override
    {
        calls << QStringLiteral("openLockscreenSettings");
        co_return true;
    }
    QCoro::Task<QString> getBuildTime() override
    {
        calls << QStringLiteral("getBuildTime");
        co_return QString(buildTime);
    }
    QCoro::Task<QString> getClientName() override
    {
        calls << QStringLiteral("getClientName");
        co_return QString(clientName);
    }
    QCoro::Task<bool> getDarkModeEnabled() override
    {
        calls << QStringLiteral("getDarkModeEnabled");
        co_return darkMode;
    }
    QCoro::Task<void> secureScreen() override
    {
        calls << QStringLiteral("secureScreen");
        co_return;
    }
    QCoro::Task<void> unsecureScreen() override
    {
        calls << QStringLiteral("unsecureScreen");
        co_return;
    }
    QCoro::Task<void> openEMailClient(QString recipient, QString subject, QString body,
                                      QStringList attachments) override
    {
        calls << QStringLiteral("openEMailClient");
        lastMail = QStringList{recipient, subject, body} + attachments;
        co_return;
    }
    int androidSdkLevel() const override { return sdkLevel; }
    QString systemVersion() const override { return osVersion; }
};
