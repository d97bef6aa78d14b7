#include "model/sdk/token_identifier.h"

#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

#include <nlohmann/json.hpp>

TokenIdentifier TokenIdentifier::fromMap(const nlohmann::ordered_json &map)
{
    // Also taken when the map is not an object, since isAbsent then reports every key as absent.
    if (JsonReader::isAbsent(map, "tokenType"))
        throw InvalidSdkResponseException(std::nullopt,
                                          QStringLiteral("Mandatory parameter 'tokenType' is null"));
    TokenIdentifier identifier;
    identifier.tokenId = JsonReader::optionalString(map, "tokenId");
    // A type that is not an integer raises a type error before the conversion to the enumeration
    // is tried.
    identifier.tokenType = tokenTypeFromInt(JsonReader::toInt(map.at("tokenType")));
    return identifier;
}

QString TokenIdentifier::toString() const
{
    return LogTextForm()
        .add("tokenId", LogTextForm::text(tokenId))
        .add("tokenType", tokenTypeText(tokenType))
        .toString();
}
