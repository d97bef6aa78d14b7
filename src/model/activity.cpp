/*
 * Converts history entries to and from database rows. Reading and writing use the same seven
 * column names, so a name changed in one direction must change in the other and in the table.
 */
#include "model/activity.h"

#include "model/row_reader.h"

// The four optional texts stand side by side with the same type, so swapped arguments would still
// compile; fromMap has to pass them in exactly this order.
Activity::Activity(qint64 activityDate_, std::optional<QString> serviceId_, std::optional<QString> useCase_,
                   std::optional<QString> accountId_, std::optional<QString> tokenInfo_, QString sdkLog_,
                   int exitCode_)
    : activityDate(activityDate_)
    , serviceId(std::move(serviceId_))
    , useCase(std::move(useCase_))
    , accountId(std::move(accountId_))
    , tokenInfo(std::move(tokenInfo_))
    , sdkLog(std::move(sdkLog_))
    , exitCode(exitCode_)
{}

Activity Activity::fromMap(const QVariantMap &row)
{
    return Activity(RowReader::requiredInt(row, QStringLiteral("activityDate")),
                    RowReader::optionalString(row, QStringLiteral("serviceId")),
                    RowReader::optionalString(row, QStringLiteral("useCase")),
                    RowReader::optionalString(row, QStringLiteral("accountId")),
                    RowReader::optionalString(row, QStringLiteral("tokenInfo")),
                    RowReader::requiredString(row, QStringLiteral("sdkLog")),
                    static_cast<int>(RowReader::requiredInt(row, QStringLiteral("exitCode"))));
}

QVariantMap Activity::toMap() const
{
    // Absent texts still get an entry, passed through RowReader::nullable, so the map has the same
    // keys for every activity.
    return {
        {QStringLiteral("activityDate"), activityDate},
        {QStringLiteral("serviceId"), RowReader::nullable(serviceId)},
        {QStringLiteral("useCase"), RowReader::nullable(useCase)},
        {QStringLiteral("accountId"), RowReader::nullable(accountId)},
        {QStringLiteral("tokenInfo"), RowReader::nullable(tokenInfo)},
        {QStringLiteral("sdkLog"), sdkLog},
        {QStringLiteral("exitCode"), exitCode},
    };
}
