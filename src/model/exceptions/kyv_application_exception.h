#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

// A failure the client detects itself. Each member of the family fixes its code and name; the texts shown
// to the user come from the error catalogue by code.
class KyvApplicationException : public std::exception
{
public:
    KyvApplicationException(int code, QString errorName, std::optional<QString> serviceName = std::nullopt,
                            std::optional<QString> message = std::nullopt);

    int code() const { return _code; }
    const QString &errorName() const { return _errorName; }
    const std::optional<QString> &serviceName() const { return _serviceName; }
    const std::optional<QString> &message() const { return _message; }

    // "NAME (code)" and, with a detail, ": " and the detail.
    QString toString() const;
    const char *what() const noexcept override { return _what.c_str(); }

private:
    int _code;
    QString _errorName;
    std::optional<QString> _serviceName;
    std::optional<QString> _message;
    std::string _what;
};
