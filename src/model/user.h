#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// An account link: the account name at a service, tied to one access key (table "users").
class User
{
public:
    explicit User(std::optional<qint64> userId = std::nullopt,
                  std::optional<QString> accountId = std::nullopt);

    static User fromMap(const QVariantMap &row);
    // "accountId" only: the row number is assigned by the database.
    QVariantMap toMap() const;

    // The row number; absent until the user is stored.
    std::optional<qint64> userId;
    // The account name at the service; absent when the service did not tell it.
    std::optional<QString> accountId;
};
