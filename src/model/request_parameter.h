#pragma once

#include <QString>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

// The request link's parameter "p": Base64 (standard or URL-safe alphabet, padding optional) of a
// UTF-8 JSON object with the service id "s" and the server address "r"."b".
class RequestParameter
{
public:
    // Each throws std::runtime_error with a description when the link does not carry the value.
    static nlohmann::ordered_json decode(const QUrl &uri);
    static QString serviceId(const QUrl &uri);
    static QString serverHost(const QUrl &uri);
    static bool hasParameter(const QUrl &uri);
    // True when the link has the parameter and it holds nothing but blanks.
    static bool isEmpty(const QUrl &uri);
};
