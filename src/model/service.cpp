/*
 * Builds a service from a database row and turns it back into one; both directions use the same
 * two column names, which must stay in step.
 */
#include "model/service.h"

#include "model/row_reader.h"

Service::Service(QString serviceId_, QString serviceName_)
    : serviceId(std::move(serviceId_)), serviceName(std::move(serviceName_))
{}

Service Service::fromMap(const QVariantMap &row)
{
    return Service(RowReader::requiredString(row, QStringLiteral("serviceId")),
                   RowReader::requiredString(row, QStringLiteral("serviceName")));
}

QVariantMap Service::toMap() const
{
    return {{QStringLiteral("serviceId"), serviceId}, {QStringLiteral("serviceName"), serviceName}};
}
