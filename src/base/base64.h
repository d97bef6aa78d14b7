#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The client's one Base64 decoder, for request parameters, service pictures and image data fields.
class Base64
{
public:
    // Decodes text in the standard or the URL-safe alphabet, also mixed. Padding may be left out, but
    // padding that is there is complete. Anything else (blanks and line ends too) fails: the result is
    // empty and `error`, when given, tells why and where.
    static std::optional<QByteArray> decode(QByteArrayView text, QString *error = nullptr);
};
