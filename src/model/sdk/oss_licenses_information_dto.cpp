#include "model/sdk/oss_licenses_information_dto.h"

#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/sdk/json_reader.h"

#include <nlohmann/json.hpp>

OssLicensesInformationDTO OssLicensesInformationDTO::fromMap(const nlohmann::ordered_json &map)
{
    JsonReader::requireObject(map, "a licence");
    // The first absent key in this order is the one named in the exception. Once the loop has
    // passed, requiredString can fail only on a value that is not a string, with a type error.
    for (const char *key : {"name", "version", "text"})
        if (JsonReader::isAbsent(map, key))
            throw InvalidSdkResponseException(std::nullopt,
                                              QStringLiteral("Invalid OssLicensesInformationDTO: ") +
                                                  QLatin1String(key) + QStringLiteral(" missing"));
    OssLicensesInformationDTO dto;
    dto.name = JsonReader::requiredString(map, "name");
    dto.version = JsonReader::requiredString(map, "version");
    dto.text = JsonReader::requiredString(map, "text");
    return dto;
}
