/*
 * Keeps an optional ResponseError with a service name and builds the text from it at construction.
 */
#include "model/exceptions/kyv_sdk_exception.h"

KyvSdkException::KyvSdkException(std::optional<ResponseError> error, std::optional<QString> serviceName)
    : _error(std::move(error)), _serviceName(std::move(serviceName)), _what(toString().toStdString())
{}

QString KyvSdkException::toString() const
{
    QString text = QStringLiteral("KyvSdkException: {errorCode: ") + QString::number(code());
    // Without an error or a message the text holds only the code.
    if (_error && _error->errorMessage)
        text += QStringLiteral(", errorMessage: ") + *_error->errorMessage;
    return text + QLatin1Char('}');
}
