#pragma once

#include <QString>
#include <QVariantMap>

// A service that a request came from, as stored in the table "services".
class Service
{
public:
    Service(QString serviceId, QString serviceName);

    // Reads a row of "services"; both columns must hold text.
    static Service fromMap(const QVariantMap &row);
    // "serviceId" and "serviceName".
    QVariantMap toMap() const;

    bool hasSameId(const Service &other) const { return serviceId == other.serviceId; }

    QString serviceId;
    QString serviceName;
};
