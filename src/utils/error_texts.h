#pragma once

#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "utils/localized_text.h"

#include <QString>

#include <optional>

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

    // The same texts, read again in the language of the moment: a shown failure dialog follows a change
    // of the language.
    template <class Exception>
    static LocalizedText errorTitle(const Exception &exception)
    {
        return [exception] {
            return getErrorTitle(exception);
        };
    }
    template <class Exception>
    static LocalizedText errorMessage(const Exception &exception)
    {
        return [exception] {
            return getErrorMessage(exception);
        };
    }

    // Fills the catalogue's service place "%s" with a blank and the service name, or with nothing.
    static QString fillServiceName(QString text, const std::optional<QString> &serviceName);
};
