/*
 * Parses the answer and keeps its "data" member twice, as JSON text and as a value. _beginParse
 * has to run first, because both the lookup and _readSuccess work on the map it returns.
 */
#include "model/sdk/encoded_config.h"

#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

EncodedConfig EncodedConfig::fromString(const QString &text)
{
    EncodedConfig response;
    const Json map = _beginParse(text, response);
    const auto it = map.find("data");
    response.data = it == map.end() ? QStringLiteral("null") : JsonReader::dump(*it);
    if (it != map.end())
        response.value = *it;
    response._readSuccess(map);
    return response;
}

QString EncodedConfig::toString() const
{
    return LogTextForm()
        .add("success", LogTextForm::boolean(success))
        .add("error", LogTextForm::optional(error, [](const ResponseError &e) { return e.toString(); }))
        .add("data", data)
        .toString();
}
