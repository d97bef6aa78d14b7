/*
 * Loads account links from database rows, where both columns may be missing, and writes them back
 * without the row number.
 */
#include "model/user.h"

#include "model/row_reader.h"

User::User(std::optional<qint64> userId_, std::optional<QString> accountId_)
    : userId(userId_), accountId(std::move(accountId_))
{}

User User::fromMap(const QVariantMap &row)
{
    return User(RowReader::optionalInt(row, QStringLiteral("userId")),
                RowReader::optionalString(row, QStringLiteral("accountId")));
}

QVariantMap User::toMap() const
{
    return {{QStringLiteral("accountId"), RowReader::nullable(accountId)}};
}
