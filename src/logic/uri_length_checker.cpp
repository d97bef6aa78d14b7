#include "logic/uri_length_checker.h"

#include "base/kyv_logger.h"
#include "model/exceptions/max_uri_length_exceeded_exception.h"

using namespace Qt::StringLiterals;

void UriLengthChecker::checkMaxLength(const QUrl &uri)
{
    if (uri.toString().size() > maxLength) {
        static const KyvLogger logger = KyvLogger::getLogger(u"UriLengthChecker"_s);
        logger.error(u"Uri exceeds limit of 2083 characters."_s);
        throw MaxUriLengthExceededException();
    }
}
