#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// A request URI that arrived by push message and has not been handled yet (table "pendingTransactions").
class PendingTransaction
{
public:
    PendingTransaction(QString pendingTransactionUri, qint64 pendingTransactionDate);

    static PendingTransaction fromMap(const QVariantMap &row);
    // "pendingTransactionUri" and "pendingTransactionDate".
    QVariantMap toMap() const;

    // The name of the service that sent the request: the link's service identifier looked up in
    // `encodedConfig` (the engine's configuration as stored), or `unknownService` when none is stored.
    // Nothing (logged) when the link, its parameter or the configuration cannot be read, or the
    // configuration does not name the service.
    std::optional<QString> getService(const std::optional<QString> &encodedConfig,
                                      const QString &unknownService) const;

    // The request URI exactly as received; the row's key.
    QString pendingTransactionUri;
    // Milliseconds since the epoch when it was received.
    qint64 pendingTransactionDate;
};
