#include "utils/error_texts.h"

#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "platform/kyv_client.h"
#include "utils/kyv_errors.h"

using namespace Qt::StringLiterals;

namespace {
bool hasOwnEntry(int code)
{
    return KYVErrors::codes().contains(code);
}

QString withCode(const QString &message, int code)
{
    return message + u' ' + QString::number(code);
}
} // namespace

QString ErrorTexts::fillServiceName(QString text, const std::optional<QString> &serviceName)
{
    // The blank belongs to the filling, so a text such as "Login%s failed" becomes "Login Bank
    // failed" for "Bank" and "Login failed" for a missing or empty name.
    const QString filling = serviceName && !serviceName->isEmpty() ? u' ' + *serviceName : QString();
    return text.replace(u"%s"_s, filling);
}

QString ErrorTexts::getErrorTitle(const KyvApplicationException &exception)
{
    const int code = exception.code();
    const QString title = KYVErrors::of().getTitle(code);
    if (code == 700001 || code == 700004)
        return fillServiceName(title, exception.serviceName());
    return title;
}

QString ErrorTexts::getErrorMessage(const KyvApplicationException &exception)
{
    static const QList<int> filled{700002, 700003, 700006, 700007, 700008, 700010, 799999};
    const int code = exception.code();
    QString message = KYVErrors::of().getMessage(code);
    if (filled.contains(code) || !hasOwnEntry(code))
        message = fillServiceName(message, exception.serviceName());
    return withCode(message, code);
}

QString ErrorTexts::getErrorTitle(const KyvSdkException &exception)
{
    static const QList<int> filled{611006, 630000, 640001, 640002, 640016};
    const int code = exception.code();
    const KYVErrors &errors = KYVErrors::of();
    // Without an error object or the named parameter, control falls through to the plain catalogue
    // title.
    if (exception.error()) {
        if (code == 640004) {
            if (const std::optional<qint64> retries = exception.error()->intParameter("remainingRetries"))
                return errors.parameterTitle_640004(*retries);
        } else if (code == 640011) {
            if (const std::optional<qint64> wait = exception.error()->intParameter("waitTimeInMillis"))
                return errors.parameterTitle_640011(*wait);
        }
    }
    const QString title = errors.getTitle(code);
    return filled.contains(code) ? fillServiceName(title, exception.serviceName()) : title;
}

QString ErrorTexts::getErrorMessage(const KyvSdkException &exception)
{
    const int code = exception.code();
    const KYVErrors &errors = KYVErrors::of();
    // Must come before the 640016 test below: the desktop text carries the code, the other one
    // does not.
    if (code == 640016 && KyvClient::isDesktopClient())
        return withCode(errors.getDesktopMessage_640016(), code);
    if (code == 611031)
        return withCode(errors.getMessage(code), code);
    const QString message = fillServiceName(errors.getMessage(code), exception.serviceName());
    if (code == 640012 || code == 640013 || code == 640016)
        return message;
    return withCode(message, code);
}
