#include "model/request_parameter.h"

#include "base/base64.h"

#include <QByteArray>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace Qt::StringLiterals;

bool RequestParameter::hasParameter(const QUrl &uri)
{
    return QUrlQuery(uri).hasQueryItem(u"p"_s);
}

bool RequestParameter::isEmpty(const QUrl &uri)
{
    const QUrlQuery query(uri);
    return query.hasQueryItem(u"p"_s) && query.queryItemValue(u"p"_s, QUrl::FullyDecoded).trimmed().isEmpty();
}

nlohmann::ordered_json RequestParameter::decode(const QUrl &uri)
{
    const QUrlQuery query(uri);
    if (!query.hasQueryItem(u"p"_s))
        throw std::runtime_error("The request link has no parameter p");
    const std::optional<QByteArray> decoded =
        Base64::decode(query.queryItemValue(u"p"_s, QUrl::FullyDecoded).toLatin1().trimmed());
    if (!decoded)
        throw std::runtime_error("The parameter p is not Base64");
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(decoded->toStdString(), nullptr, false);
    if (json.is_discarded())
        throw std::runtime_error("The parameter p is not JSON");
    if (!json.is_object())
        throw std::runtime_error("The parameter p is not a JSON object");
    return json;
}

QString RequestParameter::serviceId(const QUrl &uri)
{
    const nlohmann::ordered_json json = decode(uri);
    const auto s = json.find("s");
    if (s == json.end() || !s->is_string())
        throw std::runtime_error("The parameter p has no text \"s\"");
    return QString::fromStdString(s->get<std::string>());
}

QString RequestParameter::serverHost(const QUrl &uri)
{
    const nlohmann::ordered_json json = decode(uri);
    const auto r = json.find("r");
    if (r == json.end() || !r->is_object())
        throw std::runtime_error("The parameter p has no object \"r\"");
    const auto b = r->find("b");
    if (b == r->end() || !b->is_string())
        throw std::runtime_error("The parameter p has no text \"r\".\"b\"");
    const QUrl server(QString::fromStdString(b->get<std::string>()), QUrl::StrictMode);
    if (!server.isValid())
        throw std::runtime_error("The server address is not a URI");
    return server.host();
}
