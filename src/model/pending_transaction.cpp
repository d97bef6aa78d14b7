/*
 * Converts a pending request between object and database row, using the same two column names both
 * ways, so that fromMap can read what toMap wrote.
 */
#include "model/pending_transaction.h"

#include "model/row_reader.h"

PendingTransaction::PendingTransaction(QString pendingTransactionUri_, qint64 pendingTransactionDate_)
    : pendingTransactionUri(std::move(pendingTransactionUri_))
    , pendingTransactionDate(pendingTransactionDate_)
{}

PendingTransaction PendingTransaction::fromMap(const QVariantMap &row)
{
    // A missing, NULL or wrongly typed column raises std::invalid_argument here, before any object
    // exists.
    return PendingTransaction(RowReader::requiredString(row, QStringLiteral("pendingTransactionUri")),
                              RowReader::requiredInt(row, QStringLiteral("pendingTransactionDate")));
}

QVariantMap PendingTransaction::toMap() const
{
    return {{QStringLiteral("pendingTransactionUri"), pendingTransactionUri},
            {QStringLiteral("pendingTransactionDate"), pendingTransactionDate}};
}
