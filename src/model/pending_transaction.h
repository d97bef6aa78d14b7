#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

// A request URI that arrived by push message and has not been handled yet (table "pendingTransactions").
class PendingTransaction
{
public:
    PendingTransaction(QString pendingTransactionUri, qint64 pendingTransactionDate);

    static PendingTransaction fromMap(const QVariantMap &row);
    // "pendingTransactionUri" and "pendingTransactionDate".
    QVariantMap toMap() const;

    // The request URI exactly as received; the row's key.
    QString pendingTransactionUri;
    // Milliseconds since the epoch when it was received.
    qint64 pendingTransactionDate;
};
