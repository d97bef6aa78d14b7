#include "model/sdk/transaction_data.h"

#include "base/kyv_logger.h"
#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/exceptions/unknown_token_type_exception.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

#include <nlohmann/json.hpp>

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("TransactionData"));
    return l;
}

} // namespace

TransactionData TransactionData::fromMap(const nlohmann::ordered_json &map)
{
    JsonReader::requireObject(map, "'transactionData'");
    if (JsonReader::isAbsent(map, "dataFields"))
        throw InvalidSdkResponseException(std::nullopt,
                                          QStringLiteral("Mandatory parameter 'dataFields' is null"));
    if (JsonReader::isAbsent(map, "useCase"))
        throw InvalidSdkResponseException(std::nullopt,
                                          QStringLiteral("Mandatory parameter 'useCase' is null"));

    TransactionData data;
    data.dataFields = InputField::fromMaps(map.at("dataFields"));
    data.useCase = useCaseFromString(JsonReader::toQString(map.at("useCase")));

    if (!JsonReader::isAbsent(map, "allowedTokenTypes")) {
        const nlohmann::ordered_json &items = map.at("allowedTokenTypes");
        JsonReader::requireArray(items, "'allowedTokenTypes'");
        QList<TokenType> types;
        for (const nlohmann::ordered_json &item : items) {
            // The number is read outside the try block, so only an unknown type is forgiven; an
            // exception from the reading itself leaves fromMap.
            const qint64 number = JsonReader::toInt(item);
            try {
                // With [10000002, 99999999] the first number is kept as TT_10000002, the second is
                // logged, and the loop goes on.
                types.append(tokenTypeFromInt(number));
            } catch (const UnknownTokenTypeException &e) {
                logger().error(QStringLiteral("Ignore unknown token type: ") + e.toString());
            }
        }
        // An empty array and an array of unknown numbers only, such as [99999999], both leave the
        // member absent, so callers cannot tell them from an answer without "allowedTokenTypes".
        if (!types.isEmpty())
            data.allowedTokenTypes = types;
    }

    if (!JsonReader::isAbsent(map, "allowedToken")) {
        const nlohmann::ordered_json &token = map.at("allowedToken");
        JsonReader::requireObject(token, "'allowedToken'");
        data.allowedToken = TokenIdentifier::fromMap(token);
    }
    // The name is not compared with the data fields; one that matches no field is kept as it is.
    data.secretDataFieldName = JsonReader::optionalString(map, "secretDataFieldName");
    return data;
}

QString TransactionData::toString() const
{
    const auto typeText = [](TokenType t) {
        return tokenTypeText(t);
    };
    // typeText is captured by reference, so this lambda must not outlive the function; it is used
    // only in the expression below.
    const auto typesText = [&typeText](const QList<TokenType> &types) {
        return LogTextForm::list(types, typeText);
    };
    const auto tokenText = [](const TokenIdentifier &token) {
        return token.toString();
    };
    return LogTextForm()
        .add("allowedTokenTypes", LogTextForm::optional(allowedTokenTypes, typesText))
        .add("allowedToken", LogTextForm::optional(allowedToken, tokenText))
        .add("dataFields", QStringLiteral("[...]"))
        .add("secretDataFieldName", LogTextForm::text(secretDataFieldName))
        .add("useCase", useCaseText(useCase))
        .toString();
}
