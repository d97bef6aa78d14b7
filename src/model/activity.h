#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// One entry of the activity history (table "activities").
class Activity
{
public:
    Activity(qint64 activityDate, std::optional<QString> serviceId, std::optional<QString> useCase,
             std::optional<QString> accountId, std::optional<QString> tokenInfo, QString sdkLog,
             int exitCode);

    // Reads a row of "activities": "activityDate" and "exitCode" must be integers and "sdkLog" a text.
    static Activity fromMap(const QVariantMap &row);
    // All seven columns; absent values as NULL.
    QVariantMap toMap() const;

    // Milliseconds since the epoch when the entry was recorded; unique, the row's key.
    qint64 activityDate;
    std::optional<QString> serviceId;
    std::optional<QString> useCase;
    std::optional<QString> accountId;
    std::optional<QString> tokenInfo;
    // The engine's log text when the entry was recorded.
    QString sdkLog;
    // 0 for success, else the error code.
    int exitCode;
};
