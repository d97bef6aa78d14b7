#pragma once

#include "model/sdk/oss_licenses_information_dto.h"
#include "utils/licenses/oss_package.h"

#include <QList>
#include <QString>

// One open-source licence as the open-source page lists it: the package's name, its version and the
// licence text.
class License
{
public:
    License(QString name, QString version, QString license);

    QString name;
    QString version;
    QString license;

    // An entry of the client's own package list.
    static License fromPackage(const OssPackage &package);
    // An entry of the engine's licence answer.
    static License fromOssLicensesInformationDTO(const OssLicensesInformationDTO &information);

    // Sorted by name compared in lower case; names equal but for their case keep their order.
    static QList<License> sortedByName(QList<License> licenses);

    // "{name: <name>, version: <version>, license: <license>}".
    QString toString() const;
};
