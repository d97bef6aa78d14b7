#include "model/sdk/token_info.h"

#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

#include <nlohmann/json.hpp>

TokenInfo TokenInfo::fromMap(const nlohmann::ordered_json &map)
{
    // Needed because the optional readers treat a non-object as having no keys, so a number or
    // list would otherwise pass as an empty token.
    JsonReader::requireObject(map, "a token");
    TokenInfo info;
    // The conversion runs only for a present number, so an absent type is not mistaken for an
    // unknown one.
    if (const std::optional<qint64> type = JsonReader::optionalInt(map, "tokenType"))
        info.tokenType = tokenTypeFromInt(*type);
    info.tokenId = JsonReader::optionalString(map, "tokenId");
    info.commonName = JsonReader::optionalString(map, "commonName");
    info.readerName = JsonReader::optionalString(map, "readerName");
    if (const std::optional<qint64> state = JsonReader::optionalInt(map, "tokenState"))
        info.tokenState = tokenStateFromInt(*state);
    // Kept as the plain number, with no check against known values.
    info.comInterfaceType = JsonReader::optionalInt(map, "comInterfaceType");
    return info;
}

QString TokenInfo::toString() const
{
    const auto typeText = [](TokenType t) {
        return tokenTypeText(t);
    };
    const auto stateText = [](TokenState s) {
        return tokenStateText(s);
    };
    const auto number = [](qint64 n) {
        return QString::number(n);
    };
    // Every field is written, with null for the unset ones, so the log line has the same keys for
    // each token.
    return LogTextForm()
        .add("tokenType", LogTextForm::optional(tokenType, typeText))
        .add("tokenId", LogTextForm::text(tokenId))
        .add("commonName", LogTextForm::text(commonName))
        .add("readerName", LogTextForm::text(readerName))
        .add("tokenState", LogTextForm::optional(tokenState, stateText))
        .add("comInterfaceType", LogTextForm::optional(comInterfaceType, number))
        .toString();
}
