/*
 * Stores the parts of a client failure and builds its text once, in the constructor, so that
 * what() can return it without allocating.
 */
#include "model/exceptions/kyv_application_exception.h"

KyvApplicationException::KyvApplicationException(int code, QString errorName,
                                                 std::optional<QString> serviceName,
                                                 std::optional<QString> message)
    : _code(code)
    , _errorName(std::move(errorName))
    , _serviceName(std::move(serviceName))
    , _message(std::move(message))
    , _what(toString().toStdString())
{}

QString KyvApplicationException::toString() const
{
    QString text = _errorName + QStringLiteral(" (") + QString::number(_code) + QLatin1Char(')');
    // The service name is not part of the text; callers read it through serviceName().
    if (_message)
        text += QStringLiteral(": ") + *_message;
    return text;
}
