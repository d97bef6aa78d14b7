#include "model/sdk/get_token_list_response.h"

#include "base/kyv_logger.h"
#include "model/exceptions/unknown_token_type_exception.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("GetTokenListResponse"));
    return l;
}

} // namespace

GetTokenListResponse GetTokenListResponse::fromString(const QString &text)
{
    GetTokenListResponse response;
    const Json map = _beginParse(text, response);
    if (!JsonReader::isAbsent(map, "tokenList")) {
        const Json &items = map.at("tokenList");
        JsonReader::requireArray(items, "'tokenList'");
        for (std::size_t position = 0; position < items.size(); ++position) {
            try {
                response.tokenList.append(TokenInfo::fromMap(items[position]));
            } catch (const UnknownTokenTypeException &e) {
                logger().error(QStringLiteral("Ignore unknown token: ") + e.toString());
            } catch (const Json::type_error &e) {
                // One entry the engine wrote wrongly costs only that key. The type error names the JSON
                // types involved, never a value.
                ++response.malformedEntries;
                logger().warning(QStringLiteral("Ignore malformed token at position ") +
                                 QString::number(position) + QStringLiteral(": ") +
                                 QString::fromUtf8(e.what()));
            }
        }
    }
    response._readSuccess(map);
    return response;
}

QString GetTokenListResponse::toString() const
{
    return LogTextForm()
        .add("success", LogTextForm::boolean(success))
        .add("error", LogTextForm::optional(error, [](const ResponseError &e) { return e.toString(); }))
        .add("tokenList", LogTextForm::list(tokenList, [](const TokenInfo &t) { return t.toString(); }))
        .toString();
}
