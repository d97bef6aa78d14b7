/*
 * Holds the licence list on top of the common answer envelope.
 */
#pragma once

#include "model/sdk/oss_licenses_information_dto.h"
#include "model/sdk/sdk_response.h"

#include <QList>

// The answer of getOssLicenses.
class OssLicensesDTO : public SdkResponse
{
public:
    // Unset when the answer had no list, which differs from an empty one.
    std::optional<QList<OssLicensesInformationDTO>> ossLicenses;

    static OssLicensesDTO fromString(const QString &text);
    QString toString() const { return QStringLiteral("OssLicensesDTO"); }
};
