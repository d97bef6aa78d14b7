#include "model/pending_transaction.h"

#include "base/kyv_logger.h"
#include "model/request_parameter.h"
#include "model/row_reader.h"
#include "model/sdk/encoded_config.h"

#include <QUrl>

#include <exception>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"PendingTransaction"_s);
    return l;
}
} // namespace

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

std::optional<QString> PendingTransaction::getService(const std::optional<QString> &encodedConfig,
                                                      const QString &unknownService) const
{
    std::optional<QString> name;
    try {
        const QString serviceId =
            RequestParameter::serviceId(QUrl(pendingTransactionUri.trimmed(), QUrl::TolerantMode));
        if (!encodedConfig)
            return unknownService;
        name = EncodedConfig::serviceName(*encodedConfig, serviceId);
    } catch (const std::exception &) {
        // The link or its parameter cannot be read: no name.
    }
    if (!name)
        logger().warning(u"Could not get service name from uri: "_s + pendingTransactionUri);
    return name;
}
