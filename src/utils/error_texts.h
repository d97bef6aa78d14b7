#pragma once

#include <QString>

#include <optional>

class KyvApplicationException;
class KyvSdkException;

// The dialog title and message for a failure, from the error catalogue in the current language.
class ErrorTexts
{
public:
    static QString getErrorTitle(const KyvApplicationException &exception);
    // The message, a blank and the code.
    static QString getErrorMessage(const KyvApplicationException &exception);
    static QString getErrorTitle(const KyvSdkException &exception);
    // The message and, for most codes, a blank and the code.
    static QString getErrorMessage(const KyvSdkException &exception);

    // Fills the catalogue's service place "%s" with a blank and the service name, or with nothing.
    static QString fillServiceName(QString text, const std::optional<QString> &serviceName);
};
