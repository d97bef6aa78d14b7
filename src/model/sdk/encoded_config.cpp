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

std::optional<QString> EncodedConfig::serviceName(const QString &configText, const QString &serviceId)
{
    try {
        const Json config = JsonReader::decode(configText);
        if (!config.is_object())
            return std::nullopt;
        const auto servers = config.find("server");
        if (servers == config.end() || !servers->is_object())
            return std::nullopt;
        const auto service = servers->find(serviceId.toStdString());
        if (service == servers->end() || !service->is_object())
            return std::nullopt;
        const auto name = service->find("name");
        if (name == service->end() || !name->is_string())
            return std::nullopt;
        return JsonReader::toQString(*name);
    } catch (const std::exception &) {
        // Not JSON, or nested too deeply to read.
        return std::nullopt;
    }
}
