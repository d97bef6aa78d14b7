#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One open-source licence of the engine.
class OssLicensesInformationDTO
{
public:
    QString name;
    QString version;
    QString text;

    // Requires "name", "version" and "text", in this order (InvalidSdkResponseException otherwise).
    static OssLicensesInformationDTO fromMap(const nlohmann::ordered_json &map);
};
